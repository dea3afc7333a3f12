#!/usr/bin/env bash
# The real program under a window manager, worked from the keyboard alone as
# users work it: the lap window that comes with the first lap does not take
# the keyboard, so the next keys still reach the clock.
#   wm_test.sh <folder with temparix and its data files>
export TEST_WM=${TEST_WM:-openbox}
source "$(dirname "$0")/xvfb_lib.sh"
main_title="Temparix V 8.15.4"

start_titled "$main_title" -log
wait_for "grep -q 'StopWatch started.' '$log'" || fail "start-up not logged"
close_notice
focus_main
key space
wait_for "grep -q 'Start the watch.' '$log'" || fail "space did not start the clock"
key z
wait_for 'viewable "$(window_id Zwischenzeiten)"' || fail "Z opened no lap window"
laps=$(window_id Zwischenzeiten)
# No focus given back by hand: the keys go where the window manager sends them.
key z
wait_for "[ \$(grep -c '^.*Zwischenzeit()' '$log') -eq 2 ]" || fail "the second Z was lost: $(tail -n 5 "$log")"
key space
wait_for "grep -q 'Stop the watch.' '$log'" || fail "space did not stop the clock: $(tail -n 5 "$log")"
viewable "$laps" || fail "a key closed the lap window"
focused=$(xdotool getwindowfocus)
[ "$focused" = "$((window))" ] || fail "the keyboard is with window $focused, not the clock ($((window)))"

# The digits dragged in transparent mode: the window comes back with its
# frame where they were dropped, not its inside.
key t
wait_for "! viewable $window" || fail "T did not hide the main window"
overlay=$(window_id "Temparix digits")
wait_for "viewable $overlay" || fail "no overlay"
read -r ox oy ow oh <<<"$(window_geometry "$overlay")"
row=$((oy + oh / 3))
hit=
wait_for 'import -window root "$work/shot.png" && hit=$(/usr/bin/convert-im6.q16 "$work/shot.png" -crop "${ow}x1+$ox+$row" +repage -fuzz 25% txt:- | awk -F"[,:]" "/#00FF00|#00ff00/ && !found {print \$1; found=1}") && [ -n "$hit" ]' ||
    fail "no digit pixel on row $row"
xdotool mousemove $((ox + hit)) "$row" mousedown 1 mousemove_relative --sync 60 30 mouseup 1
wait_for "[ \"\$(window_geometry $overlay | cut -d' ' -f1-2)\" = \"$((ox + 60)) $((oy + 30))\" ]" ||
    fail "dragging did not move the overlay"
xdotool windowfocus --sync "$overlay"
key t
wait_for "viewable $window" || fail "T did not bring the main window back"
frame() {  # the frame's left and top: the inside's less its place in the frame
    xwininfo -id "$window" | awk '/Absolute upper-left X/ {x=$NF} /Absolute upper-left Y/ {y=$NF}
        /Relative upper-left X/ {rx=$NF} /Relative upper-left Y/ {ry=$NF} END {print x - rx, y - ry}'
}
wait_for "[ \"\$(frame)\" = \"$((ox + 60)) $((oy + 30))\" ]" ||
    fail "the window's frame is at $(frame), not where the digits were dropped ($((ox + 60)) $((oy + 30)))"
kill -TERM "$app"
wait "$app" || fail "SIGTERM did not end the program cleanly"
echo "window manager checks passed"
