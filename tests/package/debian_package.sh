# `cpack -G DEB`: the package's control file, its contents, and that each of
# its dependencies names an installed package of a version it accepts (this
# machine built and ran the program, so it has everything the program needs).
# The package is unpacked into a throwaway root and its program started there.
# Usage: debian_package.sh BUILD-DIRECTORY
set -euo pipefail
build=$(cd "$1" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

(cd "$build" && cpack -G DEB -B "$work" >"$work/cpack.log" 2>&1) || { cat "$work/cpack.log"; fail "cpack failed"; }
deb="$work/tarvola_1.00_$(dpkg --print-architecture).deb"
[ -f "$deb" ] || fail "no $(basename "$deb"): $(ls "$work")"

field() { dpkg-deb -f "$deb" "$1"; }
[ "$(field Package)" = tarvola ] || fail "package name '$(field Package)'"
[ "$(field Version)" = 1.00 ] || fail "version '$(field Version)'"
[ "$(field Section)" = graphics ] || fail "section '$(field Section)'"
[[ "$(field Maintainer)" =~ ^Company\ \<[^@\ ]+@[^@\ ]+\>$ ]] || fail "maintainer '$(field Maintainer)'"
depends=$(field Depends)
for needed in libqt6widgets6 libqt6gui6 libqt6core6 fonts-liberation2 fonts-urw-base35 fonts-dejavu-core; do
    grep -qE "(^|, )$needed( |,|$)" <<<"$depends" || fail "Depends lacks $needed: $depends"
done
# Every dependency "name (op version)" is met here.
while read -r dependency; do
    name=${dependency%% *}
    installed=$(dpkg-query -W -f='${Version}' "$name" 2>/dev/null) || fail "Depends names $name, not installed here"
    if [[ $dependency =~ \((..?)\ (.+)\) ]]; then
        dpkg --compare-versions "$installed" "${BASH_REMATCH[1]}" "${BASH_REMATCH[2]}" ||
            fail "Depends wants $dependency, this machine has $installed"
    fi
done < <(tr ',' '\n' <<<"$depends" | sed 's/^ *//')

contents=$(dpkg-deb -c "$deb" | awk '{print $6}' | grep -v '/$' | sort)
expected=$(printf '%s\n' ./usr/bin/tarvola ./usr/share/applications/tarvola.desktop \
    ./usr/share/icons/hicolor/{16x16,32x32,48x48}/apps/tarvola.png | sort)
[ "$contents" = "$expected" ] || fail "package contents: $contents"

root="$work/root"
dpkg -x "$deb" "$root"
[ -x "$root/usr/bin/tarvola" ] || fail "unpacked program not executable"
! readelf -S "$root/usr/bin/tarvola" | grep -q '\.debug_info' ||
    fail "the packaged program carries its debug information"
# The unpacked program starts and keeps running until it is stopped.
QT_QPA_PLATFORM=offscreen "$root/usr/bin/tarvola" >"$work/run.log" 2>&1 &
program=$!
sleep 1
kill -0 "$program" 2>/dev/null || { cat "$work/run.log"; fail "the unpacked program did not keep running"; }
kill "$program"
wait "$program" 2>/dev/null || true
echo "debian package: ok"
