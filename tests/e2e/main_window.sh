# The program's main window in a real X server: window settings, the opening
# views, a picture opened by mouse and keyboard, and the error box.
APP=$1
PROBE=$2
source "$(dirname "$0")/e2e.sh"
start_desktop

PICTURES="$WORK/Fotos"
mkdir "$PICTURES"
"$PROBE" fixtures "$PICTURES" || fail "could not write the pictures"

start_program "$PICTURES"
pass_start_window
WINDOW=$(wait_window '^Tarvola$') || fail "the main window did not appear"
sleep 0.5

expect_state "$WINDOW" _NET_WM_STATE_SKIP_TASKBAR _NET_WM_STATE_MAXIMIZED_VERT \
    _NET_WM_STATE_MAXIMIZED_HORZ
expect_no_decorations "$WINDOW"
[ "$(geometry "$WINDOW")" = "0 0 1280 1024" ] || fail "not maximized: $(geometry "$WINDOW")"

# The client area starts under the menu bar.
BAR=18
# Picture1's inner area starts at 162,18 in the client area; the title picture
# is 600 by 400 pixels.
expect_pixel 770 $((200 + BAR)) "0 0 0" "black right of the title picture"
expect_pixel 300 $((450 + BAR)) "0 0 0" "black below the title picture"
[ "$(pixel 400 $((100 + BAR)))" != "0 0 0" ] || fail "no title picture"
# The preview, at 8,392 in Frame3, is empty: the frame's colour shows.
frame_colour=$(pixel 4 $((450 + BAR)))
expect_pixel 76 $((456 + BAR)) "$frame_colour" "empty preview"

title_below=$(pixel 500 $((250 + BAR)))
title_beside=$(pixel 400 $((150 + BAR)))

# A mouse click on the first file opens it in both views.
xdotool mousemove 30 $((150 + BAR)) click 1
sleep 0.5
expect_pixel 76 $((456 + BAR)) "255 0 0" "preview of the red picture"
expect_pixel 400 $((150 + BAR)) "255 0 0" "full-size red picture"
expect_pixel 500 $((250 + BAR)) "$title_below" "title picture below the 300 by 200 picture"
[ "$(count_windows '^Error Tarvola$')" -eq 0 ] || fail "an error box for a good picture"

# The keyboard moves on to the garbage file: one box, and the views stay.
xdotool key Down
wait_window '^Error Tarvola$' >/dev/null || fail "no error box for a garbage file"
[ "$(count_windows '^Error Tarvola$')" -eq 1 ] || fail "more than one error box"
expect_pixel 400 $((150 + BAR)) "255 0 0" "full-size view kept under the box"
sleep 0.3
xdotool key Return
for _ in $(seq 50); do
    [ "$(count_windows '^Error Tarvola$')" -eq 0 ] && break
    sleep 0.1
done
[ "$(count_windows '^Error Tarvola$')" -eq 0 ] || fail "the error box did not close"
expect_pixel 76 $((456 + BAR)) "255 0 0" "preview kept after the failure"

# And on to the blue picture, which replaces both.
xdotool windowactivate --sync "$WINDOW" key Down
sleep 0.5
expect_pixel 76 $((456 + BAR)) "0 0 255" "preview of the blue picture"
expect_pixel 170 $((25 + BAR)) "0 0 255" "full-size blue picture"
expect_pixel 400 $((150 + BAR)) "$title_beside" "title picture beside the small picture"

kill -0 "$APP_PID" || fail "the program ended"
echo "main window end-to-end: ok"
