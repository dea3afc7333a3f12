#!/usr/bin/env bash
# Starts the real program on its own X server, works it with XTest keys and
# reads what it logged and saved.
#   program_test.sh <folder with temparix and its data files>
source "$(dirname "$0")/xvfb_lib.sh"
start() { start_titled "Temparix V 8.15.4 - Profil <3> " "$@"; }

# A plain-coloured desktop to see through the overlay: a picture over the
# whole screen, below every window that comes after it.
desktop_pid=
desktop() {
    [ -n "$desktop_pid" ] && { kill "$desktop_pid"; wait "$desktop_pid" 2>/dev/null || true; }
    /usr/bin/convert-im6.q16 -size 1280x800 "xc:$1" "$work/desktop.png"
    # A loaded machine can be slow to show it: try twice before giving up.
    for _ in 1 2; do
        /usr/bin/display-im6.q16 -title desktop -geometry +0+0 "$work/desktop.png" 2>>"$work/display.err" &
        desktop_pid=$!
        pids+=("$desktop_pid")
        wait_for 'viewable "$(window_id desktop)"' && return 0
        echo "desktop picture slow: $(cat "$work/display.err"); windows: $(xwininfo -root -tree | grep -c '"')" >&2
        kill "$desktop_pid" 2>/dev/null || true
    done
    fail "no desktop picture: $(cat "$work/display.err")"
}

# First run: the usage notice comes up and is closed; the space key starts
# and stops, Z takes laps into the lap window below, Esc resets, T swaps in
# the overlay (only the digits over the desktop), a drag moves it and the main
# window follows; Ctrl+Q quits.
# What the desktop would open lands in a note.
mkdir -p "$work/desktop-tools"
printf '#!/bin/sh\necho "$*" >>"%s"\n' "$work/opened" >"$work/desktop-tools/xdg-open"
chmod +x "$work/desktop-tools/xdg-open"
export PATH="$work/desktop-tools:$PATH"
desktop '#ff0000'
start -log -3
wait_for "grep -q 'StopWatch started.' '$log'" || fail "start-up not logged"
# F1 in the notice opens the manual of the language at "Bedienung".
wait_for "viewable \"\$(window_id Hinweis)\"" || fail "no notice"
xdotool windowfocus --sync "$(window_id Hinweis)" key F1
wait_for "[ -s '$work/opened' ]" || fail "F1 in the notice opened nothing"
[ "$(cat "$work/opened")" = "file://$work/program/Temparix-de.html#bedienung" ] ||
    fail "F1 opened $(cat "$work/opened")"
close_notice
focus_main
key space
wait_for "grep -q 'Start the watch.' '$log'" || fail "space did not start the clock"
sleep 0.3  # let the clock run a little
key z
wait_for "[ -n \"\$(window_id Zwischenzeiten)\" ]" || fail "Z opened no lap window"
read -r mx my mw mh <<<"$(window_geometry "$window")"
read -r lx ly _ _ <<<"$(window_geometry "$(window_id Zwischenzeiten)")"
[ "$lx" -eq "$mx" ] && [ "$ly" -eq $((my + mh - 1)) ] ||
    fail "lap window at $lx,$ly, not below the main window ($mx,$my ${mw}x$mh)"
focus_main
key z
key space
wait_for "grep -q 'Stop the watch.' '$log'" || fail "space did not stop the clock"
key Escape
wait_for "grep -q 'Reset()' '$log'" || fail "Esc did not reset"

key t
wait_for "! xwininfo -id $window | grep -q IsViewable" || fail "T did not hide the main window"
overlay=$(window_id "Temparix digits")
wait_for "xwininfo -id $overlay | grep -q IsViewable" || fail "no overlay"
read -r ox oy ow oh <<<"$(window_geometry "$overlay")"
# Until the screen shows its digits (painted after it is mapped).
wait_for 'above "$(share "#00ff00" "$ox" "$oy" "$ow" "$oh")" 0.05' || true
green=$(share '#00ff00' "$ox" "$oy" "$ow" "$oh")
red=$(share '#ff0000' "$ox" "$oy" "$ow" "$oh")
above "$green" 0.05 || fail "the overlay shows no digits ($green green)"
above "$red" 0.3 || fail "the desktop does not show around the digits ($red red)"
above 0.02 "$(share '#000000' "$ox" "$oy" "$ow" "$oh")" || fail "the overlay has a background"
cp "$work/shot.png" "${SCREENSHOT_DIR:-$work}/overlay.png" 2>/dev/null || true
# Drag from a lit pixel a third of the way down the digits.
row=$((oy + oh / 3))
hit=$(/usr/bin/convert-im6.q16 "$work/shot.png" -crop "${ow}x1+$ox+$row" +repage -fuzz 25% txt:- |
      awk -F'[,:]' '/#00FF00|#00ff00/ && !found {print $1; found=1}')
[ -n "$hit" ] || fail "no digit pixel on row $row"
xdotool mousemove $((ox + hit)) "$row" mousedown 1 mousemove_relative --sync 60 30 mouseup 1
wait_for "[ \"\$(window_geometry $overlay | cut -d' ' -f1-2)\" = \"$((ox + 60)) $((oy + 30))\" ]" ||
    fail "dragging did not move the overlay"
xdotool windowfocus --sync "$overlay"
key t
wait_for "xwininfo -id $window | grep -q IsViewable" || fail "T did not bring the main window back"
read -r nx ny _ _ <<<"$(window_geometry "$window")"
[ "$nx" -eq $((ox + 60)) ] && [ "$ny" -eq $((oy + 30)) ] ||
    fail "main window at $nx,$ny, not where the overlay was dropped"
close_notice  # it comes again each time the main window is shown
focus_main
key ctrl+q
wait_for "! kill -0 $app 2>/dev/null" || fail "Ctrl+Q did not close the program"
wait "$app" || fail "the program ended with an error"

expected="Form1 created.
StopWatch started.
Key 0x20 pressed.
StartStop(Start)
Start the watch.
Key 0x5A pressed.
Zwischenzeit()
Key 0x5A pressed.
Zwischenzeit()
Key 0x20 pressed.
StartStop(Stop)
Stop the watch.
Zwischenzeit()
Key 0x1B pressed.
Reset-Button.
Reset()
Key 0x54 pressed.
Key 0x54 pressed.
Form1 closed.
Form1 destroyed.
StopWatch Exit."
actual=$(sed -e 's/\r$//' -e 's/^.\{25\}//' -e '/^Automation not available/d' "$log")
[ "$actual" = "$expected" ] || { diff <(echo "$expected") <(echo "$actual") >&2; fail "log lines differ"; }
grep -qE '^[0-9]{2}\.[0-9]{2}\.[0-9]{4} [0-9]{2}:[0-9]{2}:[0-9]{2},[0-9]{3}: Form1 created\.' "$log" ||
    fail "log line format"

# Every value of the profile, in its own key.
values=$(awk '/^\[HKEY_CURRENT_USER\\SOFTWARE\\Brandolimex\\Temparix3\]/ {on=1; next} /^\[/ {on=0} on && /^"i/' "$settings" | wc -l)
# Every stored value of the settings table (the build counts them).
[ "$values" -eq "${PROFILE_VALUES:?}" ] || fail "profile 3 holds $values values, not $PROFILE_VALUES"
grep -q '"Language"="deutsch"' "$settings" || fail "language not written"

grep -q '"i50"=dword:00000000' "$settings" || fail "the notice was not asked to stay away"

# Second run: the notice stays away, the desktop cover comes up in its
# colour behind the clock, and SIGTERM saves the settings.
desktop '#0000ff'
sed -i -e 's/"i50"=dword:.*/"i50"=dword:00000001/' -e 's/"i56"=dword:.*/"i56"=dword:00000001/' \
    -e 's/"i57"=dword:.*/"i57"=dword:000000ff/' "$settings"
start -3
# The cover is posted at the start: once it shows, the notice would have too.
wait_for 'above "$(share "#ff0000" 1200 700 60 60)" 0.95' || fail "no red desktop cover"
! viewable "$(window_id Hinweis)" || fail "the notice came up although it was switched off"
read -r mx my mw mh <<<"$(window_geometry "$window")"
above "$(share '#00ff00' "$mx" "$my" "$mw" "$mh")" 0.05 || fail "the cover hides the clock"
rm -f "$settings"
kill -TERM "$app"
wait_for "! kill -0 $app 2>/dev/null" ||
    fail "SIGTERM did not end the program: $(gdb -p "$app" -batch -ex 'thread apply all bt' 2>/dev/null | grep -E '^#|^Thread' | head -40)"
wait "$app" || fail "SIGTERM did not end the program cleanly"
[ -f "$settings" ] || fail "SIGTERM did not save the settings"
echo "1 passed, 0 failed"
