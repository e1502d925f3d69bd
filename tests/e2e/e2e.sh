# Shared part of the end-to-end tests: a real X server with a window manager.
# Sourced by each test script.
set -euo pipefail

fail() {
    echo "FAIL: $*" >&2
    [ -n "${PROBE:-}" ] && [ -n "${WORK:-}" ] && "$PROBE" screenshot "$WORK/failure.png" 2>/dev/null &&
        echo "screenshot: $WORK/failure.png" >&2
    exit 1
}

start_desktop() {
    WORK=$(mktemp -d)
    exec {displayfd}<> <(:)
    Xvfb -displayfd "$displayfd" -screen 0 1280x1024x24 -nolisten tcp >"$WORK/xvfb.log" 2>&1 &
    XVFB_PID=$!
    local number=""
    for _ in $(seq 100); do
        read -r -t 0.1 number <&"$displayfd" && break || true
    done
    [ -n "$number" ] || fail "Xvfb did not start"
    export DISPLAY=":$number"
    unset QT_QPA_PLATFORM
    export XDG_RUNTIME_DIR="$WORK/runtime"
    mkdir -m 700 "$XDG_RUNTIME_DIR"
    openbox >"$WORK/openbox.log" 2>&1 &
    WM_PID=$!
    for _ in $(seq 50); do
        xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && break
        sleep 0.1
    done
    trap stop_desktop EXIT
}

stop_desktop() {
    [ -n "${APP_PID:-}" ] && kill "$APP_PID" 2>/dev/null || true
    kill "$WM_PID" "$XVFB_PID" 2>/dev/null || true
    wait 2>/dev/null || true
}

# Waits for a window whose name matches the regular expression; prints its id.
wait_window() {
    local id
    for _ in $(seq 100); do
        id=$(xdotool search --onlyvisible --name "$1" 2>/dev/null | head -n 1 || true)
        [ -n "$id" ] && { echo "$id"; return 0; }
        sleep 0.1
    done
    return 1
}

count_windows() { xdotool search --onlyvisible --name "$1" 2>/dev/null | wc -l; }

# pixel X Y: "R G B" of the screen at X, Y.
pixel() { "$PROBE" pixels "$1" "$2"; }

# expect_pixel X Y "R G B" WHAT: each channel within 4 of the expected, for
# what JPEG coding changes.
expect_pixel() {
    local got
    got=$(pixel "$1" "$2")
    read -r r g b <<<"$got"
    read -r er eg eb <<<"$3"
    local close=1
    for pair in "$r $er" "$g $eg" "$b $eb"; do
        read -r have want <<<"$pair"
        [ $((have - want)) -le 4 ] && [ $((want - have)) -le 4 ] || close=0
    done
    [ "$close" -eq 1 ] || fail "pixel $1,$2 is '$got', expected '$3' ($4)"
}
