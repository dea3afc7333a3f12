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
kill -TERM "$app"
wait "$app" || fail "SIGTERM did not end the program cleanly"
echo "window manager checks passed"
