# `cmake --install` into a throwaway prefix: the program, the desktop entry and
# the icon theme's PNGs, which must be the images of the program icon.
# Usage: install_tree.sh BUILD-DIRECTORY SOURCE-DIRECTORY
set -euo pipefail
build=$1
source=$2
prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

cmake --install "$build" --prefix "$prefix" >/dev/null
[ -x "$prefix/bin/tarvola" ] || fail "no program in bin/"

entry="$prefix/share/applications/tarvola.desktop"
[ -f "$entry" ] || fail "no desktop entry"
desktop-file-validate "$entry" || fail "the desktop entry does not validate"
for line in 'Name=Tarvola' 'Exec=tarvola' 'Icon=tarvola' 'Categories=Graphics;Viewer;' 'Type=Application'; do
    grep -qxF "$line" "$entry" || fail "desktop entry lacks '$line'"
done

# Image i of the .ico, in the order it stores them, against the theme's PNG.
index=0
for size in 16 32 48; do
    png="$prefix/share/icons/hicolor/${size}x${size}/apps/tarvola.png"
    [ -f "$png" ] || fail "no ${size}x${size} icon"
    [ "$(identify -format '%m %wx%h' "$png")" = "PNG ${size}x${size}" ] ||
        fail "${size}x${size} icon is $(identify -format '%m %wx%h' "$png")"
    differing=$(compare -metric AE "$source/assets/programicon.ico[$index]" "$png" null: 2>&1) || true
    [ "$differing" = 0 ] || fail "${size}x${size} icon differs from the program icon in $differing pixels"
    index=$((index + 1))
done
unexpected=$(cd "$prefix" && find . -type f | sort | grep -vxE './bin/tarvola|./share/applications/tarvola.desktop|./share/icons/hicolor/(16x16|32x32|48x48)/apps/tarvola.png' || true)
[ -z "$unexpected" ] || fail "installed more than the program: $unexpected"
echo "install tree: ok"
