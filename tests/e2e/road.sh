# The road a user walks through the program, in one run of it: the start
# window, the main window, a photograph opened from the file list, a file that
# is no picture, the scroll bars, the about window and its mail link, and F4.
APP=$1
PROBE=$2
source "$(dirname "$0")/e2e.sh"

start_desktop
install_xdg_open_stand_in

# A folder to walk into, with a photograph, a file that only claims to be a
# JPEG, and a file that is no picture at all.
START="$WORK/road"
PICTURES="$START/Fotos"
mkdir -p "$PICTURES"
"$PROBE" photo "$PICTURES/a-photo.jpg" || fail "could not write the photograph"
"$PROBE" broken-jpeg "$PICTURES/b-broken.jpg" || fail "could not write the broken file"
echo "not a picture" >"$PICTURES/c-notes.txt"

start_program "$START"
mail_calls=0

# The start window, alone, centred, without decorations or task-bar button.
START_WINDOW=$(wait_window '^Tarvola$') || fail "the start window did not appear"
sleep 0.3
[ "$(program_windows | wc -l)" -eq 1 ] || fail "more than the start window: $(program_windows)"
expect_state "$START_WINDOW" _NET_WM_STATE_SKIP_TASKBAR
expect_no_decorations "$START_WINDOW"
read -r x y width height <<<"$(geometry "$START_WINDOW")"
[ $((2 * x + width - 1280)) -le 1 ] && [ $((1280 - 2 * x - width)) -le 1 ] &&
    [ $((2 * y + height - 1024)) -le 1 ] && [ $((1024 - 2 * y - height)) -le 1 ] ||
    fail "the start window is not centred: $x $y $width $height"

# The mail link, Label5 at 40,192: the window stays.
mail_calls=$((mail_calls + 1))
xdotool mousemove $((x + 50)) $((y + 199)) click 1
expect_mail_call "$mail_calls" "the start window's mail link"
[ "$(program_windows)" = "$START_WINDOW" ] || fail "the mail link changed the windows"
# The OK picture.
xdotool mousemove $((x + OK_PICTURE_X)) $((y + OK_PICTURE_Y)) click 1
wait_no_window_id "$START_WINDOW" || fail "the start window stayed"

# It gives the maximized main window, alone.
MAIN=$(wait_window '^Tarvola$') || fail "the main window did not appear"
sleep 0.5
[ "$(program_windows)" = "$MAIN" ] || fail "more windows than the main one: $(program_windows)"
expect_state "$MAIN" _NET_WM_STATE_SKIP_TASKBAR _NET_WM_STATE_MAXIMIZED_VERT _NET_WM_STATE_MAXIMIZED_HORZ
expect_no_decorations "$MAIN"
# It takes the keyboard at once, with no click first.
for _ in $(seq 20); do
    [ "$(xdotool getactivewindow 2>/dev/null)" = "$MAIN" ] && break
    sleep 0.1
done
[ "$(xdotool getactivewindow 2>/dev/null)" = "$MAIN" ] || fail "the main window is not the active window"

# The client area starts below the menu bar: find the top of Picture1's black
# inside, 18 pixels below the client area's top, right of the title picture.
inside_top=$("$PROBE" first-row-below 770 0 0 0 0)
[ "$inside_top" -ge 18 ] || fail "no black inside of the full-size view: $inside_top"
top=$((inside_top - 18))

# Into Fotos, the last entry of the folder list: select it, open it.
xdotool mousemove 60 $((top + 48)) click 1 key End Return
sleep 0.5

# The file list: the first entry at 150. Below the selection's band, right of
# the names, the list's white begins: the second entry.
FILES_X=30
xdotool mousemove "$FILES_X" $((top + 150)) click 1
wait_pixel 11 $((top + 395)) "255 255 255" "preview: the photograph's white corner"
second_row=$(("$("$PROBE" first-row-below 120 $((top + 150)) 255 255 255)" + 4))
[ "$second_row" -gt $((top + 155)) ] && [ "$second_row" -lt $((top + 185)) ] ||
    fail "no selected entry in the file list (white from $second_row)"
expect_pixel 110 $((top + 488)) "255 255 0" "preview: the photograph's yellow quarter"
# The full-size view: the picture's top-left pixel at the inside's top-left.
expect_pixel 162 $((top + 18)) "255 255 255" "full-size view: top-left corner"
expect_pixel 225 $((top + 18)) "255 255 255" "full-size view: last column of the white block"
expect_pixel 226 $((top + 18)) "0 0 0" "full-size view: first column of the black block"
expect_pixel 170 $((top + 81)) "255 255 255" "full-size view: last row of the white block"
expect_pixel 170 $((top + 82)) "128 128 128" "full-size view: first row of the grey block"
[ "$(count_windows '^Error Tarvola$')" -eq 0 ] || fail "an error box for the photograph"

# The broken file, one row down: one error box, closed with Enter; the views
# keep the photograph.
xdotool mousemove "$FILES_X" "$second_row" click 1
ERROR_BOX=$(wait_window '^Error Tarvola$') || fail "no error box for the broken file"
[ "$(count_windows '^Error Tarvola$')" -eq 1 ] || fail "more than one error box"
expect_state "$ERROR_BOX" _NET_WM_STATE_SKIP_TASKBAR
sleep 0.3
xdotool key Return
wait_no_window '^Error Tarvola$' || fail "Enter did not close the error box"
kill -0 "$APP_PID" || fail "the program ended with the error box"
wait_pixel 11 $((top + 395)) "255 255 255" "preview kept after the broken file"
expect_pixel 162 $((top + 18)) "255 255 255" "full-size view kept after the broken file"

# Picking "*.jpg", the last pattern, takes the text file off the list and
# leaves the views as they were.
third_row=$(("$("$PROBE" first-row-below 120 "$second_row" 255 255 255)" + 4))
third_row_pixels() {
    local coordinates=()
    for x in $(seq 12 2 70); do coordinates+=("$x" "$third_row"); done
    "$PROBE" pixels "${coordinates[@]}" | sort -u
}
[ "$(third_row_pixels)" != "255 255 255" ] || fail "no third entry before the filter"
xdotool mousemove 137 $((top + 346)) click 1
sleep 0.3
xdotool key End Return
for _ in $(seq 20); do
    [ "$(third_row_pixels)" = "255 255 255" ] && break
    sleep 0.1
done
[ "$(third_row_pixels)" = "255 255 255" ] || fail "*.jpg left the text file in the list"
[ "$(count_windows '^Error Tarvola$')" -eq 0 ] || fail "an error box for the filter"
expect_pixel 11 $((top + 395)) "255 255 255" "preview kept after the filter"
expect_pixel 162 $((top + 18)) "255 255 255" "full-size view kept after the filter"

# Fifteen clicks on an arrow are fifteen twips: one pixel at 96 dots an inch.
xdotool mousemove 770 $((top + 520)) click --repeat 15 --delay 40 1
wait_pixel 225 $((top + 18)) "0 0 0" "right arrow: the black block one pixel left"
expect_pixel 224 $((top + 18)) "255 255 255" "right arrow: the white block moved one pixel only"
expect_pixel 170 $((top + 82)) "128 128 128" "right arrow: nothing moved up"
xdotool mousemove 784 $((top + 505)) click --repeat 15 --delay 40 1
wait_pixel 170 $((top + 81)) "128 128 128" "down arrow: the grey block one pixel up"
expect_pixel 170 $((top + 80)) "255 255 255" "down arrow: the white block moved one pixel only"

# "Sobre??", the second entry of "Ajuda?", the last menu: open the first
# menu with the mouse, go left to the last, down to the second entry.
xdotool mousemove 25 $((top / 2)) click 1
sleep 0.3
xdotool key Left
sleep 0.3
xdotool key Down Return
ABOUT=$(wait_window '^Tarvola by ') || fail "Sobre?? showed no about window"
sleep 0.3
expect_state "$ABOUT" _NET_WM_STATE_SKIP_TASKBAR
kill -0 "$APP_PID" || fail "the program ended"
# A fixed tool window: the window manager allows neither maximizing nor
# resizing, and refuses to maximize it when asked. (Openbox ignores the
# request for no minimize button and still offers to minimize it.)
actions=$(xprop -id "$ABOUT" _NET_WM_ALLOWED_ACTIONS)
grep -Eq '_NET_WM_ACTION_(MAXIMIZE|RESIZE)' <<<"$actions" &&
    fail "the about window can be maximized or resized: $actions"
read -r ax ay <<<"$(client_origin "$ABOUT")"
about_size=$(geometry "$ABOUT")
wmctrl -i -r "$ABOUT" -b add,maximized_vert,maximized_horz
sleep 0.5
[ "$(geometry "$ABOUT")" = "$about_size" ] ||
    fail "the about window changed from $about_size to $(geometry "$ABOUT")"
# The mail link, Label1 at 160,136: one start of xdg-open with one argument.
mail_calls=$((mail_calls + 1))
xdotool mousemove $((ax + 175)) $((ay + 144)) click 1
expect_mail_call "$mail_calls" "the about window's mail link"
# The OK picture, Image1 at 280,128 (28 by 21): the about window goes.
xdotool mousemove $((ax + 294)) $((ay + 138)) click 1
wait_no_window_id "$ABOUT" || fail "the OK picture left the about window open"
[ "$(program_windows)" = "$MAIN" ] || fail "windows left besides the main one: $(program_windows)"

xdotool windowactivate --sync "$MAIN" key F4
wait_program_exit
[ "$PROGRAM_STATUS" -eq 0 ] || fail "F4 ended the program with status $PROGRAM_STATUS"
[ -z "$(xdotool search --onlyvisible --name 'Tarvola' 2>/dev/null)" ] || fail "a window is left"
echo "road end-to-end: ok"
