#!/usr/bin/env bash
# The real program's hotkeys while another client has the focus: each
# combination logs its line and runs its command, the key code reaches the
# focused client while the hotkey is held, lock keys change nothing, a held
# key is one press; a combination another client holds is refused and said.
#   hotkeys_test.sh <folder with temparix and its data files> <grabkey helper>
source "$(dirname "$0")/xvfb_lib.sh"
grabkey=$2
main_title="Temparix V 8.15.4"

# A store with every value, then the hotkeys set in it.
start_titled "$main_title"
close_notice
kill -TERM "$app"
wait "$app" || fail "the first run did not end cleanly"
setvalue i20 00000078; setvalue i21 00000002   # Ctrl+F9    Start/Stop
setvalue i22 00000079; setvalue i23 00000002   # Ctrl+F10   reset
setvalue i22t 0000007a; setvalue i23t 00000004 # Shift+F11  transparency
setvalue i62 0000005a; setvalue i63 00000006   # Ctrl+Shift+Z lap
setvalue i95 0000007b; setvalue i96 00000001   # Alt+F12    copy
setvalue i92 00000076; setvalue i93 00000004   # key code Shift+F7
setvalue i53 00000001                          # logging on
setvalue i50 00000001                          # no notice

# The other client with the focus, printing the keys it gets.
# A server still busy with the last program's windows may not take a new
# client at once (seen under load): it is started again, and says why.
for tries in 1 2 3; do
    wait_for "xwininfo -root >/dev/null 2>&1" || fail "the X server does not answer"
    xev -name neighbour -geometry 200x200+1000+500 >"$work/xev.out" 2>&1 &
    xev_pid=$!
    wait_for "viewable \"\$(window_id neighbour)\" || ! kill -0 $xev_pid 2>/dev/null" || true
    kill -0 "$xev_pid" 2>/dev/null && break
    echo "xev ended at its start (try $tries): $(head -c 300 "$work/xev.out")" >&2
done
pids+=("$xev_pid")
wait_for 'viewable "$(window_id neighbour)"' || fail "no neighbour window: $(head -c 300 "$work/xev.out")"
neighbour=$(window_id neighbour)

start_titled "$main_title"
wait_for "grep -qs 'StopWatch started.' '$log'" || fail "start-up not logged"
xdotool windowfocus --sync "$neighbour"

# Start/Stop: the line, the command, and the key code at the neighbour while F9 is still down.
xdotool keydown ctrl keydown F9
wait_for "[ \$(count 'StartStop(Start)') -eq 1 ]" || fail "Ctrl+F9 did not start: $(lines)"
wait_for "grep -q 'keysym 0xffe1, Shift_L' '$work/xev.out' && [ \$(grep -c 'keysym 0xffc4, F7' '$work/xev.out') -eq 2 ]" ||
    fail "the neighbour did not get the key code"
grep -q 'keysym 0xffc6, F9' "$work/xev.out" && fail "F9 reached the neighbour while held"
xdotool keyup F9 keyup ctrl
order=$(awk '/^Key(Press|Release)/ {t=$1}
              match($0, /keysym 0xff(e1|c4), [A-Za-z_0-9]+/) {
                  s = substr($0, RSTART, RLENGTH); sub(/.*, /, "", s); print t, s }' "$work/xev.out" |
        paste -sd' ')
[ "$order" = "KeyPress Shift_L KeyPress F7 KeyRelease F7 KeyRelease Shift_L" ] || fail "key code order: $order"
lines | grep -q '^HotKey Start/Stop.$' || fail "no hotkey line"

# Lock keys change nothing; a held lap key is one lap.
xdotool key Num_Lock key Caps_Lock
xdotool key ctrl+F9
wait_for "[ \$(count 'StartStop(Stop)') -eq 1 ]" || fail "Ctrl+F9 with NumLock and CapsLock did not stop"
xdotool key ctrl+F9
wait_for "[ \$(count 'StartStop(Start)') -eq 2 ]" || fail "no second start"
# Two presses 5 ms apart, the second while the first one's key code goes out:
# both are taken, again and again.
for round in $(seq 1 20); do
    before=$(count 'HotKey Start/Stop.')
    xdotool key --delay 5 ctrl+F9 ctrl+F9
    wait_for "[ \$(count 'HotKey Start/Stop.') -eq $((before + 2)) ]" ||
        fail "round $round: $(($(count 'HotKey Start/Stop.') - before)) of two presses 5 ms apart taken"
done
xdotool keydown ctrl keydown shift keydown z
sleep 1.5
xdotool keyup z keyup shift keyup ctrl
wait_for "[ \$(count 'HotKey Zwischenzeit.') -ge 1 ]" || fail "no lap"
xdotool key alt+F12
wait_for "[ \$(count 'HotKey Zeit in Zwischenablage.') -eq 1 ]" || fail "Alt+F12 did nothing"
# The server handles the keys in order: once the later press is in, every
# repeat of the held one would be too.
[ "$(count 'HotKey Zwischenzeit.')" -eq 1 ] || fail "a held lap key took $(count 'HotKey Zwischenzeit.') laps"
xdotool key ctrl+F10
wait_for "[ \$(count 'HotKey Reset.') -eq 1 ]" || fail "Ctrl+F10 did nothing"
xdotool key shift+F11
wait_for "! viewable $window" || fail "Shift+F11 did not hide the main window"
wait_for 'viewable "$(window_id "Temparix digits")"' || fail "Shift+F11 did not show the digits"
xdotool key shift+F11
wait_for "viewable $window" || fail "Shift+F11 did not bring the main window back: $(lines | tail -5)"
xdotool key Num_Lock key Caps_Lock
kill -TERM "$app"
wait "$app" || fail "SIGTERM did not end the program cleanly"
for pair in 'i20"=dword:00000078' 'i21"=dword:00000002' 'i22t"=dword:0000007a' 'i62"=dword:0000005a' \
            'i95"=dword:0000007b' 'i93"=dword:00000004'; do
    grep -q "\"$pair" "$settings" || fail "the store lost $pair"
done

# Another client holds Shift+F11 before the start; a stored key 300 has no key.
# With the lock-out of 2 s a second press is logged and not run, also while a box is open.
setvalue i84 00000002
setvalue i62 0000012c
"$grabkey" 0xffc8 1 >"$work/grab.out" &  # Shift+F11
pids+=($!)
wait_for "grep -q grabbed '$work/grab.out'" || fail "the helper could not grab Shift+F11"
rm -f "$log"
start_titled "$main_title"
wait_for "grep -qs 'Error 10 in RegisterHotKey(3)' '$log'" || fail "the clash was not logged: $(lines)"
wait_for "grep -q 'Error 2 in RegisterHotKey(4)' '$log'" || fail "the stored key 300 was not refused: $(lines)"
wait_for '[ -n "$(window_id Information)" ] && viewable "$(window_id Information)"' ||
    fail "no information box for the refused hotkey"
xdotool windowfocus --sync "$neighbour"
xdotool key ctrl+F9
xdotool key ctrl+F9
wait_for "[ \$(count 'HotKey Start/Stop.') -eq 2 ]" || fail "the second press was not logged"
[ "$(count 'StartStop(')" -eq 1 ] || fail "the lock-out did not hold: $(lines)"
xdotool key Num_Lock
xdotool key shift+F11
wait_for "[ \$(grep -c press '$work/grab.out') -ge 1 ]" || fail "Shift+F11 did not reach the client holding it"
# A grabbed press goes to its grabber alone: the program cannot have had it.
[ "$(count 'HotKey Transparency.')" -eq 0 ] || fail "the program took a combination another client holds"
xdotool key Num_Lock
kill -TERM "$app"
wait "$app" || true

# Without a display: one line, and the program runs.
rm -f "$log"
env -u DISPLAY QT_QPA_PLATFORM=offscreen "$work/program/temparix" -log 2>"$work/stderr" &
app=$!
pids=("$app" "${pids[@]}")
wait_for "grep -qs 'StopWatch started.' '$log'" || fail "no start without a display"
[ "$(grep -c 'Hotkeys not available' "$work/stderr")" -eq 1 ] || fail "stderr: $(cat "$work/stderr")"
[ "$(count 'Hotkeys not available: the display is not X11 (offscreen).')" -eq 1 ] || fail "log: $(lines)"
kill -TERM "$app"
wait "$app" || true
echo "1 passed, 0 failed"
