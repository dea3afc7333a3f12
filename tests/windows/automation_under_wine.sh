#!/usr/bin/env bash
# The automation object of the real temparix.exe as a local COM server under
# wine, in a prefix of the test's own: the registration switches write and
# remove the class, its ProgID and the type library; the running program
# answers a script through IDispatch (wine's cscript) and a program through
# the interface's slots on the member cases every automation client runs;
# a client started first starts the program for automation, and it ends when
# the client lets go; closing while a client holds an object asks first.
#   on_xvfb.sh automation_under_wine.sh <folder with temparix.exe> <control_client.exe>
#       <member cases> <control_cases.vbs>
set -euo pipefail
source "$(dirname "$0")/wine_lib.sh"
bin=$1 client=$2 cases=$3 script=$4
wine_work
log=$work/program/Temparix.log
fail() {
    echo "FAIL: $*" >&2
    [ -s "$work/program.err" ] && tail -n 20 "$work/program.err" >&2
    [ -s "$log" ] && tail -n 20 "$log" | tr -d '\r' >&2
    server_windows
    exit 1
}
[ -n "${DISPLAY:-}" ] || fail "no X server named in DISPLAY"
lines() { [ -f "$log" ] && sed -e 's/\r$//' -e 's/^.\{25\}//' "$log"; }

export WINEPREFIX=$work/prefix WINEDEBUG=-all
wine wineboot -i >/dev/null 2>&1
wineserver -w
cp -rl "$bin" "$work/program" 2>/dev/null || cp -r "$bin" "$work/program"
rm -f "$log"
cp "$client" "$cases" "$script" "$work/"
program=$work/program/temparix.exe
title="Temparix V 8.15.4"

clsid='{60820E82-F250-4B23-930F-F1696F153CD4}'
entries=("HKCR\\CLSID\\$clsid\\LocalServer32" "HKCR\\CLSID\\$clsid\\ProgID" "HKCR\\Temparix.Control\\CLSID"
         'HKCR\TypeLib\{FBDB0F48-7248-43A4-B0EA-37A5D1257E26}\1.0\0\win64'
         'HKCR\Interface\{885905DA-4A5C-454A-A23E-ACA29626F06D}\ProxyStubClsid32'
         "HKCU\\Software\\Classes\\CLSID\\$clsid\\LocalServer32" 'HKCU\Software\Classes\Temparix.Control\CLSID')

# Registration: each switch ends with 0 and no window; UNREGSERVER leaves no entry.
for switch in /RegServer -UNREGSERVER -register; do
    wine "$program" "$switch" >/dev/null 2>&1 || fail "$switch ended with $?"
    for entry in "${entries[@]}"; do
        if [ "$switch" = -UNREGSERVER ]; then
            ! present "$entry" || fail "$switch left $entry"
        else
            present "$entry" || fail "$switch did not write $entry"
        fi
    done
done
server=$(value "HKCR\\CLSID\\$clsid\\LocalServer32")
case "$server" in
    *'\program\temparix.exe /Automation') ;;
    *) fail "LocalServer32 is \"$server\", not the program with /Automation" ;;
esac
[ "$(value "HKCR\\CLSID\\$clsid\\LocalServer32" ThreadingModel)" = Apartment ] || fail "ThreadingModel"
[ "$(value 'HKCR\Temparix.Control\CLSID')" = "$clsid" ] || fail "the ProgID's class"
[ "$(value "HKCR\\CLSID\\$clsid\\ProgID")" = Temparix.Control ] || fail "the class's ProgID"
[ "$(value "HKCR\\CLSID\\$clsid")" = "" ] || fail "the class has a description"

# A first start keeps the settings; then the notice is off and the log on.
wine "$program" >/dev/null 2>"$work/program.err" &
app=$!
pids+=("$app")
wait_for 'viewable "$(window_id Hinweis)"' || fail "no notice at the first start"
xdotool windowfocus "$(window_id Hinweis)"; sleep 0.2; xdotool key Return
wait_for '! viewable "$(window_id Hinweis)"' || fail "Return did not close the notice"
xdotool windowfocus "$(window_id "$title")"; sleep 0.2; xdotool key ctrl+q
wait_for "! kill -0 $app 2>/dev/null" || fail "Ctrl+Q did not end the first start"
key='HKCU\Software\Brandolimex\Temparix'
for v in i50 i53; do wine reg add "$key" /v $v /t REG_DWORD /d 1 /f >/dev/null 2>&1 || fail "reg add $v"; done

# The running program answers a client: a script, then (in a second start, as
# each instance serves one client) a program, on the shared cases.
launch() {
    wine "$program" >/dev/null 2>"$work/program.err" &
    app=$!
    pids+=("$app")
    wait_for 'viewable "$(window_id "$title")"' || fail "no window \"$title\""
    wait_for "[ \$(lines | grep -c 'StopWatch started.') -ge $1 ]" || fail "the start was not logged"
}
quit() {
    xdotool windowfocus "$(window_id "$title")"; sleep 0.2; xdotool key ctrl+q
    wait_for "! kill -0 $app 2>/dev/null" || fail "Ctrl+Q did not end the program $1"
}
# This test's own instances: the ones of its program folder (COM starts them by its Windows path).
mine="$(basename "$work")[/\\]program[/\\]temparix.exe"
instances() { pgrep -fc "$mine" || true; }
launch 1
began=$(date +%s%N)
out=$(cd "$work" && timeout 120 wine cscript //nologo control_cases.vbs "$(basename "$cases")" 2>&1 | tr -d '\r') ||
    fail "the script's cases: $out"
echo "a script through IDispatch: ${out##*$'\n'} ($(( ($(date +%s%N) - began) / 1000000 )) ms with cscript's start)"
lines | grep -qx 'OLE Start/Stop UpDown=2' || fail "the script's StartStop is not in the log"
[ "$(instances)" -eq 1 ] || fail "the script was served by another instance"
quit "once the script had gone"
launch 2
began=$(date +%s%N)
out=$(cd "$work" && timeout 120 wine control_client.exe cases "$(basename "$cases")" 2>&1 | tr -d '\r') ||
    fail "the slots' cases: $out"
echo "a program through the slots: ${out//$'\n'/; } ($(( ($(date +%s%N) - began) / 1000000 )) ms with its start)"
[ "$(lines | grep -cx 'OLE Interim')" -eq 2 ] || fail "not one lap per client: $(lines | grep -c 'OLE Interim')"
[ "$(instances)" -eq 1 ] || fail "the program's cases were served by another instance"

# Each instance serves
# one client, so the next one starts a second instance for automation, which
# ends when its client lets go; the first runs on.
hold() {
    coproc holder { cd "$work" && exec wine control_client.exe hold 2>&1; }
    pids+=("$holder_PID")
    read -r -t 60 said <&"${holder[0]}" || fail "the holding client said nothing"
    said=${said%$'\r'}
    [ "$said" = "holding, Aktiv 1" ] || fail "the client had no object: $said"
}
hold
[ "$(instances)" -eq 2 ] || fail "a second client did not get a second instance ($(instances))"
pgrep -af "$mine" | grep -qi '/Automation' || fail "the second instance was not started with /Automation"
echo >&"${holder[1]}"
wait_for '[ "$(instances)" -eq 1 ]' 300 || fail "started for automation, the instance runs on after its client let go"
kill -0 "$app" 2>/dev/null || fail "the first instance ended with the second's client"
quit "after the clients"

# Closed while a client holds an object: the question comes first, and its
# default (No) keeps the program; with the client gone it closes unasked.
launch 3
hold
[ "$(instances)" -eq 1 ] || fail "the held object is not the running program's"
xdotool windowfocus "$(window_id "$title")"; sleep 0.2; xdotool key ctrl+q
wait_for 'viewable "$(window_id "Warnung des COM-Servers")"' || fail "no question while a client holds an object"
xdotool windowfocus "$(window_id "Warnung des COM-Servers")"; sleep 0.2; xdotool key Return
wait_for '! viewable "$(window_id "Warnung des COM-Servers")"' || fail "Return did not answer the question"
kill -0 "$app" 2>/dev/null || fail "No ended the program"
echo >&"${holder[1]}"
wait_for "! kill -0 $holder_PID 2>/dev/null" || fail "the client did not end"
kill -0 "$app" 2>/dev/null || fail "started by the user, the program ended with its client"
quit "once the client had gone"

# A client first: COM starts the program for automation; it ends when the client lets go.
[ "$(instances)" -eq 0 ] || fail "a program is still running"
hold
[ "$(instances)" -eq 1 ] || fail "the client did not start the program"
wait_for 'viewable "$(window_id "$title")"' || fail "the program started for automation has no window"
echo >&"${holder[1]}"
wait_for '[ "$(instances)" -eq 0 ]' 300 || fail "started for automation, the program runs on after its client let go"
! lines | grep -q '^Automation not available' || fail "$(lines | grep 'Automation not available')"

# UNREGSERVER again at the end: nothing is left.
wine "$program" /unregserver >/dev/null 2>&1 || fail "/unregserver ended with $?"
for entry in "${entries[@]}"; do ! present "$entry" || fail "/unregserver left $entry"; done
echo "PASS"
