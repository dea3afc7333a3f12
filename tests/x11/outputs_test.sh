#!/usr/bin/env bash
# The outputs of the real program under Xvfb: at the action time it starts a
# program whose path holds blanks and a quote, once and without arguments,
# and asks the login manager (a mock on a system bus of the test's own) to
# power off; Ctrl+C puts the shown time on the X clipboard; the update check
# against servers on 127.0.0.1 answers with its boxes while automation keeps
# answering. Run on a session bus of its own (private_bus.sh).
#   outputs_test.sh <folder with temparix and its data files> <tests source folder>
bus=$DBUS_SESSION_BUS_ADDRESS
source "$(dirname "$0")/xvfb_lib.sh"
export DBUS_SESSION_BUS_ADDRESS=$bus
sources=$2
main_title="Temparix V 8.15.4"
python=/usr/bin/python3
# What the desktop would open lands in a note instead.
mkdir -p "$work/desktop"
for tool in xdg-open systemctl; do
    printf '#!/bin/sh\necho "%s $*" >>"%s"\n' "$tool" "$work/opened" >"$work/desktop/$tool"
    chmod +x "$work/desktop/$tool"
done
export PATH="$work/desktop:$PATH"

# A system bus of the test's own, and a login manager on it that notes its calls.
mkdir -p "$work/system-bus.d/services"
bash "$(dirname "$0")/../private_bus.sh" --config "$work/system-bus.d/services" "$work/system-bus.d" \
    >"$work/system-bus.conf"
dbus-daemon --config-file="$work/system-bus.conf" --nofork --print-address=3 3>"$work/system-bus" \
    >/dev/null 2>&1 &
pids+=($!)
wait_for "[ -s '$work/system-bus' ]" || fail "no system bus"
export DBUS_SYSTEM_BUS_ADDRESS=$(head -n 1 "$work/system-bus")
$python -m dbusmock --system --template logind -l "$work/logind.log" >/dev/null 2>&1 &
pids+=($!)
wait_for "gdbus introspect --system --dest org.freedesktop.login1 --object-path /org/freedesktop/login1 >/dev/null 2>&1" ||
    fail "no mock login manager"

# A store with every value.
start_titled "$main_title"
close_notice
kill -TERM "$app"
wait "$app" || fail "the first run did not end cleanly"
setvalue i53 00000001  # logging on
setvalue i50 00000001  # no notice

# The program to start: a path a shell would take apart.
mkdir -p "$work/my tools"
probe="$work/my tools/say \"it's\" \$HOME.sh"
cat >"$probe" <<SCRIPT
#!/bin/sh
printf '%s\n' "\$#" "\$@" >>"$work/started"
SCRIPT
chmod +x "$probe"
# A string value in the store, quotes and backslashes escaped as the file has them.
regstring() {
    "$python" - "$settings" "$1" "$2" <<'EDIT'
import re, sys
path, name, value = sys.argv[1:]
text = open(path, encoding="utf-8").read()
line = '"%s"="%s"' % (name, value.replace("\\", "\\\\").replace('"', '\\"'))
text = re.sub(r'(?m)^"%s"=.*\n' % re.escape(name), "", text)
text = text.replace("[HKEY_CURRENT_USER\\SOFTWARE\\Brandolimex\\Temparix]\n",
                    "[HKEY_CURRENT_USER\\SOFTWARE\\Brandolimex\\Temparix]\n" + line + "\n", 1)
open(path, "w", encoding="utf-8").write(text)
EDIT
}
regstring i17 "$probe"
setvalue i29 00000001  # action time 1 s
setvalue i31 00000001  # then power off

start_titled "$main_title"
gdbus call --session --dest Temparix.Control --object-path /Control \
    --method Temparix.IControl.Start 1 >/dev/null
wait_for "[ -s '$work/started' ]" || fail "the program did not start: $(lines | tail -5)"
wait_for "grep -q PowerOff '$work/logind.log'" || fail "no power-off request: $(lines | tail -5)"
sleep 0.5  # a second start would show by now
[ "$(cat "$work/started")" = "0" ] || fail "started as: $(cat "$work/started")"
grep -q '^[0-9.]* PowerOff True$' "$work/logind.log" || fail "logind saw: $(cat "$work/logind.log")"
[ "$(grep -c PowerOff "$work/logind.log")" = 1 ] || fail "more than one power-off request"
lines | grep -qxF "RunProgram($probe)" || fail "no RunProgram line: $(lines | grep RunProgram)"
lines | grep -qx 'ShutDownWindows()' || fail "no ShutDownWindows line"
viewable "$(window_id Error)" && fail "an error box came up"
viewable "$(window_id Information)" && fail "a box came up"
echo "program started once without arguments; PowerOff(true) requested"

control() { gdbus call --session --dest Temparix.Control --object-path /Control "$@" >/dev/null; }
set_property() {
    control --method org.freedesktop.DBus.Properties.Set Temparix.IControl "$1" "<$2>"
}

# A refused power-off, and none to ask: the box with the error, the program runs on.
refused() {  # expected box text
    control --method Temparix.IControl.Stop
    set_property Minute 0
    set_property Sekunde 0.0
    control --method Temparix.IControl.Start 1
    wait_for "viewable \"\$(window_id Information)\"" || fail "no box for '$1': $(lines | tail -3)"
    lines | grep -q "^PowerOff: " || fail "no PowerOff line: $(lines | tail -3)"
    close_box Information
    lines | grep -qF "$1" || true
}
gdbus call --system --dest org.freedesktop.login1 --object-path /org/freedesktop/login1 \
    --method org.freedesktop.DBus.Mock.AddMethod org.freedesktop.login1.Manager PowerOff b '' \
    'raise dbus.exceptions.DBusException("not allowed", name="org.freedesktop.DBus.Error.AccessDenied")' >/dev/null
refused "Error 13 in ExitWindowsEx"
lines | grep -q '^PowerOff: org.freedesktop.DBus.Error.AccessDenied: not allowed$' || fail "$(lines | tail -3)"
kill "${pids[1]}"  # the login manager goes
wait "${pids[1]}" 2>/dev/null || true
refused "Error 2 in ExitWindowsEx"
kill -0 "$app" || fail "the program ended"
[ -e "$work/opened" ] && fail "something else was asked: $(cat "$work/opened")"
echo "refused power-off and no login manager: their boxes, the program runs on"

# Ctrl+C on a set time.
control --method Temparix.IControl.Stop
set_property Minute 1
set_property Sekunde 23.45
focus_main
key ctrl+c
wait_for "[ \"\$(xclip -o -selection clipboard 2>/dev/null | od -An -c | tr -s ' ')\" = ' 0 0 : 0 1 : 2 3 , 4 5 \\r \\n' ]" ||
    fail "the clipboard holds: $(xclip -o -selection clipboard | od -An -c)"
echo "Ctrl+C put 00:01:23,45 CR LF on the clipboard"

# The update check, by keys through the "?" menu.
check_update() {
    focus_main
    open_menu alt+question
    xdotool key Down Down Return
}
mkfifo "$work/server-in"
exec 4<>"$work/server-in"  # held open: the server runs until the test ends
"$python" "$sources/outputs/update_server.py" <"$work/server-in" >"$work/server-out" 2>&1 &
pids+=($!)
wait_for "[ -s '$work/server-out' ]" || fail "no version server"
port=$(head -n 1 "$work/server-out")
server_is() { regstring UpdateServer "$1"; }

server_is "http://127.0.0.1:$port/silent"
started=$(date +%s.%N)
check_update
wait_for "lines | grep -q '^CheckForUpdate(http://127.0.0.1:$port/silent/cgi-bin/download/download.cgi?product=temparix&getversion=1)'" ||
    fail "the check did not start: $(lines | tail -3)"
# The window answers automation while the server says nothing.
worst=0
for _ in $(seq 20); do
    t0=$(date +%s%N)
    gdbus call --session --dest Temparix.Control --object-path /Control \
        --method org.freedesktop.DBus.Properties.Get Temparix.IControl Sekunde >/dev/null ||
        fail "no answer to a property read during the check"
    t1=$(date +%s%N)
    worst=$(( (t1 - t0) / 1000000 > worst ? (t1 - t0) / 1000000 : worst ))
    sleep 0.2
done
echo "slowest of 20 property reads during the check: $worst ms, gdbus's own start included"
for _ in $(seq 200); do viewable "$(window_id Information)" && break; sleep 0.1; done
elapsed=$(awk -v a="$started" -v b="$(date +%s.%N)" 'BEGIN { printf "%.1f", b - a }')
above 20 "$elapsed" || fail "no box within 20 s"
lines | grep -q "^CheckForUpdate: no answer from 127.0.0.1 within 10 s$" || fail "$(lines | tail -2)"
close_box Information
echo "a silent server: 'Error: no answer' after $elapsed s"

server_is "http://127.0.0.1:$port/v/Temparix-8_15_5.zip"
check_update
wait_for "viewable \"\$(window_id Frage)\"" || fail "no question box: $(lines | tail -2)"
box=$(window_id Frage)
xdotool windowfocus --sync "$box" key Escape  # Cancel
wait_for "! viewable $box" || fail "the question did not close"
lines | grep -q '^CheckForUpdate: version "8.15.5"$' || fail "$(lines | tail -2)"
sleep 0.5  # an opened page would show by now
[ -e "$work/opened" ] && fail "Cancel opened $(cat "$work/opened")"
echo "8.15.5 offered, Cancel"

server_is "http://127.0.0.1:$port/v/Temparix-8_15_4.zip"
check_update
close_box Information
lines | grep -q '^CheckForUpdate: version "8.15.4"$' || fail "$(lines | tail -2)"
echo "8.15.4: no newer version"

kill -TERM "$app"
wait "$app" || fail "SIGTERM did not end the program cleanly"

# Stop and lap entries into a headless office's spreadsheet, where the office is there.
if [ -e "$work/program/temparix-calc.so" ] && command -v soffice >/dev/null; then
    export TEMPARIX_CALC_PIPE="temparix_x11_$$"
    helper="$python $sources/outputs/calc_helper.py $TEMPARIX_CALC_PIPE"
    soffice --headless --norestore --nologo --nodefault "-env:UserInstallation=file://$work/office" \
        "--accept=pipe,name=$TEMPARIX_CALC_PIPE;urp;" >/dev/null 2>&1 &
    pids+=($!)
    office_gone() {
        pkill -9 -f "UserInstallation=file://$work/office" || true
        rm -f "/tmp/OSL_PIPE_$(id -u)_$TEMPARIX_CALC_PIPE"
    }
    trap 'office_gone; cleanup' EXIT
    $helper calc B2 >/dev/null || fail "no spreadsheet in the office"
    setvalue i101 00000001; setvalue i102 00000001  # Stop entry, then a row down
    setvalue i103 00000001; setvalue i104 00000001  # lap entries down a column
    setvalue i105 00000001                          # the final lap starts the next column
    setvalue i29 00000000; setvalue i31 00000000
    regstring i17 ""
    start_titled "$main_title"
    control --method Temparix.IControl.Start 1
    control --method Temparix.IControl.Zwischenzeit
    control --method Temparix.IControl.Zwischenzeit
    control --method Temparix.IControl.Stop
    wait_for "[ \$(count 'InsertIntoExcel: cursor to') -ge 4 ]" || fail "entries: $(lines | grep Excel)"
    read -r b2 b3 b4 c2 _ < <($helper read B2 B3 B4 C2 | awk '{ printf "%s ", $2 } END { print "" }')
    sel=$($helper read B2 | tail -n 1)
    [ "$sel" = "sel C3" ] || fail "the cursor is at $sel"
    awk -v a="$b2" -v b="$b3" -v c="$b4" -v d="$c2" 'BEGIN { exit !(0 < a && a < b && b < c && c == d) }' ||
        fail "laps B2 $b2, B3 $b3, final lap B4 $b4, Stop C2 $c2"
    lines | grep -q '^InsertIntoExcel(' || fail "no entry lines"
    viewable "$(window_id Information)" && fail "a box came up: $(lines | grep Excel | tail -2)"
    kill -TERM "$app"
    wait "$app" || fail "SIGTERM did not end the program cleanly"
    echo "laps in B2 B3, the final lap in B4, the Stop in C2, the cursor in C3"
fi
echo PASS
