# The main window read through the accessibility bus, as a screen reader reads
# it: the frames by their captions, the lists by their entries (the pattern
# box's too), the menus by their captions.
APP=$1
PROBE=$2
source "$(dirname "$0")/e2e.sh"
start_desktop
start_accessibility_bus
# What a screen reader announces when it starts; the program's toolkit then
# puts its windows on the accessibility bus.
gdbus call --session --dest org.a11y.Bus --object-path /org/a11y/bus \
    --method org.freedesktop.DBus.Properties.Set org.a11y.Status ScreenReaderEnabled '<true>' \
    >/dev/null || fail "could not announce a screen reader"

PICTURES="$WORK/Fotos"
mkdir "$PICTURES"
"$PROBE" fixtures "$PICTURES" || fail "could not write the pictures"
start_program "$PICTURES"
pass_start_window
wait_window '^Tarvola$' >/dev/null || fail "the main window did not appear"

# The folder list: the root, each folder down to Fotos (which has no subfolders).
folders="/"
IFS=/ read -r -a parts <<<"${PICTURES#/}"
for part in "${parts[@]}"; do folders="$folders,$part"; done

# The frames by their captions; the menus, each item by its path from the menu
# bar; the three lists and the pattern box's list by their entries.
checks=(--frame "Menu:" --frame "Visualização:" --frame "Nome do Arquivo")
for item in "Arquivo/Sair" "Produtos Velmor/Trelvo" "Produtos Velmor/Dornet" \
    "Produtos Velmor/Tarvola" "Produtos Velmor/Home Pages" \
    "Contatos/E-Mail:/$TARVOLA_AUTHOR_MAIL" "Contatos/E-Mail:/$TARVOLA_SECOND_MAIL" \
    "Contatos/Home/Ternax Home Page" "Ajuda?/Ajuda???" "Ajuda?/Sobre??"; do
    checks+=(--menu "$item")
done
/usr/bin/python3 "$(dirname "$0")/accessibility.py" "$APP_PID" "${checks[@]}" \
    --list "a-red.bmp,b-garbage.jpg,c-blue.jpg" \
    --list "$folders" \
    --list "*.bmp,*.ico,*.wmf,*.gif,*.jpeg,*.jpg" \
    --entry "/" ||
    fail "the accessibility bus does not show what a screen reader needs"
echo "accessibility end-to-end: ok"
