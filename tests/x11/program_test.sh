#!/usr/bin/env bash
# Starts the real program on its own X server, works it with XTest keys and
# reads what it logged and saved.
#   program_test.sh <folder with temparix and its data files>
set -euo pipefail

bin=$1
work=$(mktemp -d)
pids=()
cleanup() {
    for pid in "${pids[@]}"; do
        kill "$pid" 2>/dev/null || true
        wait "$pid" 2>/dev/null || true
    done
    rm -rf "$work"
}
trap cleanup EXIT

fail() { echo "FAIL: $*" >&2; [ -f "$work/program/Temparix.log" ] && cat "$work/program/Temparix.log" >&2; exit 1; }

mkdir -p "$work/program" "$work/config"
cp -r "$bin"/. "$work/program/"
rm -f "$work/program/Temparix.log"

display=
for n in $(seq 150 199); do
    if [ ! -e "/tmp/.X11-unix/X$n" ] && [ ! -e "/tmp/.X$n-lock" ]; then display=":$n"; break; fi
done
Xvfb "$display" -screen 0 1280x800x24 -nolisten tcp >/dev/null 2>&1 &
pids+=($!)
for _ in $(seq 100); do [ -e "/tmp/.X11-unix/X${display#:}" ] && break; sleep 0.1; done

export DISPLAY=$display XDG_CONFIG_HOME=$work/config DBUS_SESSION_BUS_ADDRESS=disabled:
unset QT_QPA_PLATFORM
settings=$work/config/Brandolimex/user.reg
log=$work/program/Temparix.log

# Waits until `what` holds, for at most ten seconds.
wait_for() {
    local what=$1
    for _ in $(seq 200); do
        eval "$what" && return 0
        sleep 0.05
    done
    return 1
}

start() {
    "$work/program/temparix" "$@" 2>/dev/null &
    app=$!
    wait_for "xwininfo -root -tree | grep -q '\"Temparix V 8.15.4 - Profil <3> \"'" ||
        fail "no window titled 'Temparix V 8.15.4 - Profil <3> '"
    window=$(xwininfo -root -tree | awk '/"Temparix V/ {print $1; exit}')
    xdotool windowfocus --sync "$window"
}

key() { xdotool key --clearmodifiers "$1"; }

# First run: the space key starts and stops, Esc resets, Ctrl+Q quits.
start -log -3
wait_for "grep -q 'StopWatch started.' '$log'" || fail "start-up not logged"
key space
wait_for "grep -q 'Start the watch.' '$log'" || fail "space did not start the clock"
sleep 0.3  # let the clock run a little
key space
wait_for "grep -q 'Stop the watch.' '$log'" || fail "space did not stop the clock"
key Escape
wait_for "grep -q 'Reset()' '$log'" || fail "Esc did not reset"
key ctrl+q
wait_for "! kill -0 $app 2>/dev/null" || fail "Ctrl+Q did not close the program"
wait "$app" || fail "the program ended with an error"

expected="Form1 created.
StopWatch started.
Key 0x20 pressed.
StartStop(Start)
Start the watch.
Key 0x20 pressed.
StartStop(Stop)
Stop the watch.
Key 0x1B pressed.
Reset-Button.
Reset()
Form1 closed.
Form1 destroyed.
StopWatch Exit."
actual=$(sed -e 's/\r$//' -e 's/^.\{25\}//' "$log")
[ "$actual" = "$expected" ] || { diff <(echo "$expected") <(echo "$actual") >&2; fail "log lines differ"; }
grep -qE '^[0-9]{2}\.[0-9]{2}\.[0-9]{4} [0-9]{2}:[0-9]{2}:[0-9]{2},[0-9]{3}: Form1 created\.' "$log" ||
    fail "log line format"

# Every value of the profile, in its own key.
values=$(awk '/^\[HKEY_CURRENT_USER\\SOFTWARE\\Brandolimex\\Temparix3\]/ {on=1; next} /^\[/ {on=0} on && /^"i/' "$settings" | wc -l)
[ "$values" -eq 109 ] || fail "profile 3 holds $values values, not 109"
grep -q '"Language"="deutsch"' "$settings" || fail "language not written"

# Second run: SIGTERM saves the settings too.
rm -f "$settings"
start -3
kill -TERM "$app"
wait "$app" || fail "SIGTERM did not end the program cleanly"
[ -f "$settings" ] || fail "SIGTERM did not save the settings"
echo "1 passed, 0 failed"
