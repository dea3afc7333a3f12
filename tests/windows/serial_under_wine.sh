#!/usr/bin/env bash
# The real temparix.exe on a serial port under wine: wine's COM5 is a
# pseudo-terminal whose modem lines the Linux tests' preloaded library serves
# (wine reads and sets them with the same calls a Linux program makes). A
# rising DSR starts and the next rising one stops the clock, the falling
# edge between does nothing, DTR follows the clock, a rising CTS resets, and
# Ctrl+Q ends the watcher with the program; then DTR is pulsed at the action
# time, and a device pulled while the clock runs is said once and the clock
# runs on.
#   on_xvfb.sh serial_under_wine.sh <folder with temparix.exe> <modem-line library> <modemctl>
set -euo pipefail
source "$(dirname "$0")/wine_lib.sh"
bin=$1 lines_lib=$2 modemctl=$3
wine_work
log=$work/program/Temparix.log
fail() {
    echo "FAIL: $*" >&2
    [ -s "$log" ] && tail -n 20 "$log" | tr -d '\r' >&2
    exit 1
}
for f in "$lines_lib" "$modemctl"; do
    [ -e "$f" ] || { echo "SKIP: $f is built by the Linux tree (./tools/test builds it first)"; exit 77; }
done
lines() { [ -f "$log" ] && sed -e 's/\r$//' -e 's/^.\{25\}//' "$log"; }
count() { lines | grep -c "^$1" || true; }

state=$work/modemlines
"$modemctl" hold "$state" >"$work/tty" &
pids+=($!)
wait_for "[ -s '$work/tty' ]" || fail "no pseudo-terminal"
tty=$(cat "$work/tty")

export WINEPREFIX=$work/prefix WINEDEBUG=-all
wine wineboot -i >/dev/null 2>&1
wineserver -w
ln -s "$tty" "$WINEPREFIX/dosdevices/com5"
cp -r "$bin" "$work/program"
# A first start makes the store; its notice is closed and the program ended.
wine "$work/program/temparix.exe" >/dev/null 2>&1 &
app=$!
pids+=("$app")
wait_for 'viewable "$(window_id Hinweis)"' || fail "no first start"
xdotool windowfocus "$(window_id Hinweis)"
sleep 0.2
xdotool key Return
wait_for '! viewable "$(window_id Hinweis)"' || fail "the notice did not close"
xdotool windowfocus "$(window_id "Temparix V 8.15.4")"
sleep 0.2
xdotool key ctrl+q
wait_for "! kill -0 $app 2>/dev/null" || fail "the first start did not end"
key='HKCU\Software\Brandolimex\Temparix'
set_value() { wine reg add "$key" /v "$1" /t "$2" /d "$3" /f >/dev/null 2>&1 || fail "reg add $1"; }
set_value i40 REG_SZ COM5
set_value i41 REG_DWORD 1  # serial input on
set_value i42 REG_DWORD 3  # Start/Stop on a rising DSR
set_value i51 REG_DWORD 1  # reset on a rising CTS
set_value i66 REG_DWORD 1; set_value i67 REG_DWORD 1; set_value i68 REG_DWORD 1  # DTR on while running
set_value i53 REG_DWORD 1  # logging on
set_value i50 REG_DWORD 1  # no notice

LD_PRELOAD=$lines_lib MODEMLINES_TTY=$tty MODEMLINES_STATE=$state \
    wine "$work/program/temparix.exe" >/dev/null 2>"$work/program.err" &
app=$!
pids+=("$app")
get() { "$modemctl" get "$state" "$1"; }
dtr() { [ $(( $(get outputs) & 2 )) -ne 0 ]; }
waiting() { [ "$(count 'IO pending...')" -gt "$1" ]; }

wait_for "[ \$(count 'COM-Thread-Start.') -eq 1 ]" || fail "no watcher on COM5: $(lines | tail -n 3)"
wait_for "waiting 0" || fail "the watcher does not wait on the lines"
dtr && fail "DTR is on before the first start"
"$modemctl" flip "$state" dsr >/dev/null
wait_for "[ \$(count 'StartStop(Start)') -eq 1 ]" || fail "the rising DSR did not start"
wait_for dtr || fail "DTR is not on while running"
pending=$(count 'IO pending...')
"$modemctl" flip "$state" dsr >/dev/null  # falls: nothing
wait_for "waiting $pending" || fail "the watcher did not wait again"
"$modemctl" flip "$state" dsr >/dev/null
wait_for "[ \$(count 'StartStop(Stop)') -eq 1 ]" || fail "the second rising DSR did not stop"
[ "$(count 'StartStop(')" -eq 2 ] || fail "the falling DSR acted: $(lines | grep StartStop)"
wait_for "! dtr" || fail "DTR is still on after the stop"
"$modemctl" flip "$state" cts >/dev/null
wait_for "[ \$(count 'Reset()') -eq 1 ]" || fail "the rising CTS did not reset"

xdotool windowfocus "$(window_id "Temparix V 8.15.4")"
sleep 0.2
xdotool key ctrl+q
wait_for "! kill -0 $app 2>/dev/null" || fail "Ctrl+Q did not end the program"
wait "$app" || fail "the program ended with status $?"
[ "$(count 'COM-Thread-Exit.')" -eq 1 ] || fail "the watcher did not end with the program"

# The pulse at the action time (one second after the start): the lines are
# on from the opening; DTR is pulsed and left off, RTS stays on.
set_value i66 REG_DWORD 0  # no level signal: the lines are on from the opening
set_value i64 REG_DWORD 1  # DTR pulse at the action time
set_value i65 REG_DWORD 0
set_value i29 REG_DWORD 1  # the action time: 00:00:01,00
set_value i54 REG_DWORD 1  # once
rm -f "$log"
LD_PRELOAD=$lines_lib MODEMLINES_TTY=$tty MODEMLINES_STATE=$state \
    wine "$work/program/temparix.exe" >/dev/null 2>"$work/program.err" &
app=$!
pids+=("$app")
rts() { [ $(( $(get outputs) & 4 )) -ne 0 ]; }
wait_for "[ \$(count 'COM-Thread-Start.') -eq 1 ]" || fail "no watcher on COM5 again"
wait_for "waiting 0" || fail "the watcher does not wait on the lines again"
wait_for "dtr && rts" || fail "DTR and RTS are not on from the opening: $(get outputs)"
pending=$(count 'IO pending...')
"$modemctl" flip "$state" dsr >/dev/null  # falls (it was left high): nothing
wait_for "waiting $pending" || fail "the watcher did not wait again"
"$modemctl" flip "$state" dsr >/dev/null
wait_for "[ \$(count 'StartStop(Start)') -eq 1 ]" || fail "the rising DSR did not start the second run"
wait_for "! dtr" 300 || fail "DTR was not pulsed and left off at the action time: $(get outputs)"
rts || fail "RTS went off with the DTR pulse"

# The device pulled while the clock runs: said once, the watcher ends, the clock runs on.
"$modemctl" unplug "$state"
wait_for "[ \$(count 'COM-Thread-Exit.') -eq 1 ]" || fail "no watcher end after the pull: $(lines | tail -n 5)"
kill -0 "$app" 2>/dev/null || fail "the program died with the device"
[ "$(count 'StartStop(Stop)')" -eq 0 ] || fail "the clock stopped with the device"
# Said in one box ("Information"), which Return closes.
wait_for 'viewable "$(window_id Information)"' || fail "the pull was not said"
boxes=$(xwininfo -root -tree | grep -c '"Information"' || true)
[ "$boxes" -eq 1 ] || fail "the pull was said in $boxes boxes"
xdotool windowfocus "$(window_id Information)"
sleep 0.2
xdotool key Return
wait_for '! viewable "$(window_id Information)"' || fail "Return did not close the box"
[ "$(count 'StartStop(Stop)')" -eq 0 ] || fail "the clock stopped with the box"
xdotool windowfocus "$(window_id "Temparix V 8.15.4")"
sleep 0.2
xdotool key ctrl+q
wait_for "! kill -0 $app 2>/dev/null" || fail "Ctrl+Q did not end the program after the pull"
echo "PASS: the serial port under wine"
