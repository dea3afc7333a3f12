#!/usr/bin/env bash
# The real program on a serial port whose modem lines the preloaded test
# library serves: rising DSR edges start and stop the clock at their moments,
# the falling edge between does nothing, DTR follows the clock, a rising CTS
# resets, and a pulled device ends the watcher while the clock runs on.
# Run on a session bus of its own (private_bus.sh), read over automation.
#   serial_test.sh <folder with temparix and its data files> <modem-line library> <modemctl>
bus=$DBUS_SESSION_BUS_ADDRESS
source "$(dirname "$0")/xvfb_lib.sh"
export DBUS_SESSION_BUS_ADDRESS=$bus
lines_lib=$2
modemctl=$3
main_title="Temparix V 8.15.4"
state=$work/modemlines

# A store with every value, then the serial port set in it.
start_titled "$main_title"
close_notice
kill -TERM "$app"
wait "$app" || fail "the first run did not end cleanly"

"$modemctl" hold "$state" >"$work/tty" &
pids+=($!)
wait_for "[ -s '$work/tty' ]" || fail "no pseudo-terminal"
tty=$(cat "$work/tty")
setstring i40 "$tty"
setvalue i41 00000001  # serial input on
setvalue i42 00000003  # Start/Stop on a rising DSR
setvalue i51 00000001  # reset on a rising CTS
setvalue i66 00000001; setvalue i67 00000001; setvalue i68 00000001  # DTR on while running
setvalue i53 00000001  # logging on
setvalue i50 00000001  # no notice

export LD_PRELOAD=$lines_lib MODEMLINES_TTY=$tty MODEMLINES_STATE=$state ASAN_OPTIONS=verify_asan_link_order=0
start_titled "$main_title"
unset LD_PRELOAD
get() { "$modemctl" get "$state" "$1"; }
dtr() { [ $(( $(get outputs) & 2 )) -ne 0 ]; }

wait_for "[ \$(get waiting) = 1 ]" || fail "the program does not wait on the lines: $(lines | tail -5)"
lines | grep -q '^COM-Thread-Start.$' || fail "no watcher start logged"
dtr && fail "DTR is on before the first start"

"$modemctl" flip "$state" dsr >/dev/null
wait_for "[ \$(count 'StartStop(Start)') -eq 1 ]" || fail "the rising DSR did not start: $(lines | tail -5)"
# The moment the program could first learn of the edge: under load the
# system wakes its watcher later than the flip, and that is no fault of it.
t0=$(get wake)
wait_for dtr || fail "DTR is not on while running"
sleep 0.7
wait_for "[ \$(get waiting) = 1 ]" || fail "the watcher did not wait again"
"$modemctl" flip "$state" dsr >/dev/null
sleep 0.8
"$modemctl" flip "$state" dsr >/dev/null
wait_for "[ \$(count 'StartStop(Stop)') -eq 1 ]" || fail "the second rising DSR did not stop: $(lines | tail -5)"
t1=$(get wake)
[ "$(count 'StartStop(')" -eq 2 ] || fail "the falling DSR acted: $(lines | grep StartStop)"
wait_for "! dtr" || fail "DTR is still on after the stop"
stopped=$(clock)
gap=$(awk -v a="$t0" -v b="$t1" 'BEGIN { printf "%.3f\n", (b - a) / 1e9 }')
awk -v s="$stopped" -v g="$gap" 'BEGIN { d = s - g; exit !(d < 0.005 && d > -0.005) }' ||
    fail "stopped at $stopped s, the edges were $gap s apart"
echo "stopped at $stopped s; edges $gap s apart"

"$modemctl" flip "$state" cts >/dev/null
wait_for "[ \$(count 'Reset()') -eq 1 ]" || fail "the rising CTS did not reset"
[ "$(clock)" = "0.000" ] || fail "reset shows $(clock)"

# Running when the device is pulled: the watcher ends, the clock runs on.
"$modemctl" flip "$state" dsr >/dev/null  # falls
wait_for "[ \$(get waiting) = 1 ]" || fail "the watcher did not wait again"
"$modemctl" flip "$state" dsr >/dev/null
wait_for "[ \$(count 'StartStop(Start)') -eq 2 ]" || fail "no start before the pull"
"$modemctl" unplug "$state"
wait_for "[ \$(count 'COM-Thread-Exit.') -eq 1 ]" || fail "no watcher end after the pull"
before=$(clock)
sleep 0.5
kill -0 "$app" || fail "the program died with the device"
above "$(clock)" "$before" || fail "the clock stopped with the device"
kill -TERM "$app"
wait "$app" || fail "SIGTERM did not end the program cleanly"
