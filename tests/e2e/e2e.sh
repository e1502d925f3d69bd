# Shared part of the end-to-end tests, sourced by each test script after it
# sets APP (the program) and PROBE (tarvola-e2e-probe).
#
# Each test runs in its own world: an X server on a free display number, the
# openbox window manager, a private session bus, and a home, runtime and
# config folder of its own, all under one work folder. Everything it started
# is stopped when the script ends, however it ends; the work folder is removed
# after a pass and kept (with a screenshot) after a failure.
set -euo pipefail
# The program runs in other folders.
APP=$(realpath "$APP")
PROBE=$(realpath "$PROBE")

WORK=$(mktemp -d "${TMPDIR:-/tmp}/tarvola-e2e.XXXXXX")
STARTED=() # pids of what this test started, stopped last first
APP_PID=""

# Stops one process: TERM, then KILL if it is still there after two seconds.
stop_process() {
    kill "$1" 2>/dev/null || return 0
    for _ in $(seq 20); do
        kill -0 "$1" 2>/dev/null || break
        sleep 0.1
    done
    kill -KILL "$1" 2>/dev/null || true
    wait "$1" 2>/dev/null || true
}

stop_everything() {
    local status=$?
    trap - EXIT INT TERM HUP
    [ -n "$APP_PID" ] && stop_process "$APP_PID"
    for ((i = ${#STARTED[@]} - 1; i >= 0; i--)); do stop_process "${STARTED[i]}"; done
    if [ "$status" -eq 0 ]; then
        rm -rf "$WORK"
    else
        echo "work folder kept: $WORK" >&2
    fi
    exit "$status"
}
trap stop_everything EXIT
trap 'exit 130' INT
trap 'exit 143' TERM
trap 'exit 129' HUP

fail() {
    echo "FAIL: $*" >&2
    if [ -n "${DISPLAY:-}" ] && import -window root "$WORK/failure.png" 2>/dev/null; then
        echo "screenshot: $WORK/failure.png" >&2
    fi
    exit 1
}

# Waits up to five seconds for FILE to hold a line; prints the first.
first_line_of() {
    local line=""
    for _ in $(seq 100); do
        [ -s "$1" ] && read -r line <"$1" && [ -n "$line" ] && { echo "$line"; return 0; }
        sleep 0.05
    done
    return 1
}

start_desktop() {
    export HOME="$WORK/home"
    export XDG_RUNTIME_DIR="$WORK/runtime" XDG_CONFIG_HOME="$WORK/home/.config"
    export XDG_CACHE_HOME="$WORK/home/.cache" XDG_DATA_HOME="$WORK/home/.local/share"
    mkdir -p "$HOME" && mkdir -m 700 "$XDG_RUNTIME_DIR"
    unset QT_QPA_PLATFORM SESSION_MANAGER XAUTHORITY

    # -displayfd: the server picks a free display number and writes it when ready.
    Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$WORK/display" \
        >"$WORK/xvfb.log" 2>&1 &
    STARTED+=($!)
    local number
    number=$(first_line_of "$WORK/display") || fail "Xvfb did not start: $(cat "$WORK/xvfb.log")"
    export DISPLAY=":$number"

    dbus-daemon --session --nofork --print-address=3 3>"$WORK/bus" >"$WORK/dbus.log" 2>&1 &
    STARTED+=($!)
    DBUS_SESSION_BUS_ADDRESS=$(first_line_of "$WORK/bus") || fail "no session bus"
    export DBUS_SESSION_BUS_ADDRESS

    # Openbox's own settings, not the machine's. Its stock placement centres a
    # window on an empty screen, which would hide a window that fails to
    # centre itself: place windows top-left instead.
    mkdir -p "$XDG_CONFIG_HOME/openbox"
    cat >"$XDG_CONFIG_HOME/openbox/rc.xml" <<'EOF'
<?xml version="1.0" encoding="UTF-8"?>
<openbox_config xmlns="http://openbox.org/3.4/rc">
  <placement><policy>Smart</policy><center>no</center></placement>
</openbox_config>
EOF
    openbox --sm-disable --config-file "$XDG_CONFIG_HOME/openbox/rc.xml" >"$WORK/openbox.log" 2>&1 &
    STARTED+=($!)
    for _ in $(seq 100); do
        xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && return 0
        sleep 0.05
    done
    fail "openbox did not start"
}

# The accessibility bus, as a desktop session has it for a screen reader.
start_accessibility_bus() {
    /usr/libexec/at-spi-bus-launcher --launch-immediately >"$WORK/at-spi.log" 2>&1 &
    STARTED+=($!)
    for _ in $(seq 100); do
        gdbus call --session --dest org.a11y.Bus --object-path /org/a11y/bus \
            --method org.a11y.Bus.GetAddress >/dev/null 2>&1 && return 0
        sleep 0.05
    done
    fail "the accessibility bus did not start"
}

# A stand-in xdg-open first on the program's PATH: it records its arguments,
# one call a line, each argument in brackets.
install_xdg_open_stand_in() {
    mkdir -p "$WORK/bin"
    cat >"$WORK/bin/xdg-open" <<EOF
#!/bin/sh
line="\$#"
for argument in "\$@"; do line="\$line [\$argument]"; done
echo "\$line" >>"$WORK/xdg-open.calls"
EOF
    chmod +x "$WORK/bin/xdg-open"
}

# start_program FOLDER: the program, run in FOLDER.
start_program() {
    (cd "$1" && PATH="$WORK/bin:$PATH" exec "$APP" >"$WORK/app.log" 2>&1) &
    APP_PID=$!
}

# Where the start window's OK picture (Image2, 368,224, 28 by 21) takes a
# click, from the window's corner.
OK_PICTURE_X=382
OK_PICTURE_Y=234

# pass_start_window: the program opens on the start window; a click on its OK
# picture leads on to the main window.
pass_start_window() {
    local start x y width height
    start=$(wait_window '^Tarvola$') || fail "the start window did not appear"
    sleep 0.3
    read -r x y width height <<<"$(geometry "$start")"
    xdotool mousemove $((x + OK_PICTURE_X)) $((y + OK_PICTURE_Y)) click 1
    wait_no_window_id "$start" || fail "the start window stayed"
}

# wait_program_exit: waits up to five seconds for the program to end and sets
# PROGRAM_STATUS to its exit status.
wait_program_exit() {
    for _ in $(seq 50); do
        kill -0 "$APP_PID" 2>/dev/null || break
        sleep 0.1
    done
    kill -0 "$APP_PID" 2>/dev/null && fail "the program is still running"
    PROGRAM_STATUS=0
    wait "$APP_PID" || PROGRAM_STATUS=$?
    APP_PID=""
}

# The program's top-level windows that the window manager manages, as decimal
# ids (as xdotool prints them).
program_windows() {
    local id
    for id in $(xprop -root _NET_CLIENT_LIST | grep -o '0x[0-9a-f]*'); do
        xprop -id "$id" _NET_WM_PID 2>/dev/null | grep -qx "_NET_WM_PID(CARDINAL) = $APP_PID" &&
            echo $((id))
    done
    return 0
}

# Waits for a window of the program whose name matches the regular
# expression; prints its id.
wait_window() {
    local id
    for _ in $(seq 100); do
        id=$(xdotool search --all --onlyvisible --pid "$APP_PID" --name "$1" 2>/dev/null | head -n 1 || true)
        [ -n "$id" ] && { echo "$id"; return 0; }
        sleep 0.1
    done
    return 1
}

count_windows() { xdotool search --all --onlyvisible --pid "$APP_PID" --name "$1" 2>/dev/null | wc -l; }

wait_no_window() {
    for _ in $(seq 50); do
        [ "$(count_windows "$1")" -eq 0 ] && return 0
        sleep 0.1
    done
    return 1
}

# expect_state WINDOW ATOM...: each atom is in the window's _NET_WM_STATE.
expect_state() {
    local window=$1 state
    shift
    state=$(xprop -id "$window" _NET_WM_STATE)
    for wanted in "$@"; do
        grep -q "$wanted" <<<"$state" || fail "window $window lacks $wanted: $state"
    done
}

# The window asks for no decorations (Motif hints) and the window manager drew
# none (frame extents).
expect_no_decorations() {
    xprop -id "$1" _MOTIF_WM_HINTS | grep -q '= 0x2, 0x1, 0x0' ||
        fail "window $1 asks for a border: $(xprop -id "$1" _MOTIF_WM_HINTS)"
    xprop -id "$1" _NET_FRAME_EXTENTS | grep -q '= 0, 0, 0, 0' ||
        fail "window $1 has a frame: $(xprop -id "$1" _NET_FRAME_EXTENTS)"
}

# geometry WINDOW: "X Y WIDTH HEIGHT" of the window on the screen.
geometry() {
    xdotool getwindowgeometry --shell "$1" |
        awk -F= '/^X=/{x=$2} /^Y=/{y=$2} /^WIDTH=/{w=$2} /^HEIGHT=/{h=$2} END{print x, y, w, h}'
}

# pixel X Y: "R G B" of the screen at X, Y.
pixel() { "$PROBE" pixels "$1" "$2"; }

# pixel_near X Y "R G B": true when each channel of the screen at X, Y is
# within 4 of the given one, for what JPEG coding changes.
pixel_near() {
    local r g b er eg eb
    read -r r g b <<<"$(pixel "$1" "$2")"
    read -r er eg eb <<<"$3"
    for pair in "$r $er" "$g $eg" "$b $eb"; do
        read -r have want <<<"$pair"
        [ $((have - want)) -le 4 ] && [ $((want - have)) -le 4 ] || return 1
    done
}

# expect_pixel X Y "R G B" WHAT
expect_pixel() {
    pixel_near "$1" "$2" "$3" || fail "pixel $1,$2 is '$(pixel "$1" "$2")', expected '$3' ($4)"
}

# wait_pixel X Y "R G B" WHAT: as expect_pixel, allowing two seconds to repaint.
wait_pixel() {
    for _ in $(seq 20); do
        pixel_near "$1" "$2" "$3" && return 0
        sleep 0.1
    done
    expect_pixel "$@"
}

# Waits up to five seconds for the window to be gone (destroyed or unmapped).
wait_no_window_id() {
    for _ in $(seq 50); do
        xwininfo -id "$1" 2>/dev/null | grep -q 'IsViewable' || return 0
        sleep 0.1
    done
    return 1
}

# client_origin WINDOW: "X Y" of the window's client area on the screen.
client_origin() {
    xwininfo -id "$1" | awk '/Absolute upper-left X:/{x=$4} /Absolute upper-left Y:/{y=$4} END{print x, y}'
}

# expect_mail_call N WHAT: the stand-in xdg-open has been started N times, the
# last time with one argument, "mailto:" and the author's address.
expect_mail_call() {
    local calls=0
    for _ in $(seq 50); do
        calls=$(cat "$WORK/xdg-open.calls" 2>/dev/null | wc -l)
        [ "$calls" -ge "$1" ] && break
        sleep 0.1
    done
    sleep 0.2
    calls=$(cat "$WORK/xdg-open.calls" 2>/dev/null | wc -l)
    [ "$calls" -eq "$1" ] || fail "$2: xdg-open started $calls times, not $1"
    local last
    last=$(tail -n 1 "$WORK/xdg-open.calls")
    [ "$last" = "1 [mailto:$TARVOLA_AUTHOR_MAIL]" ] || fail "$2: xdg-open was called as: $last"
}
