#!/usr/bin/env bash
# The real temparix.exe under wine, on the X server $DISPLAY names (on_xvfb.sh
# gives it one of its own) and in a wine prefix of the test's own: the first
# start maps the main window with its notice and keeps its settings in wine's
# registry; then, with hotkeys, the log, the live view and an adapter set
# there: Space starts and stops (the digits change between two pictures),
# F1 opens the help page, Ctrl+F9 from another X window starts, the adapter
# DLL laps, a kill leaves
# the journal in %LOCALAPPDATA%, -restore brings the laps and the running
# clock back, and the end of the desktop session saves the settings with
# the noise control on.
#   on_xvfb.sh program_under_wine.sh <folder with temparix.exe> <the tests' adapter DLL>
set -euo pipefail
source "$(dirname "$0")/wine_lib.sh"
bin=$1 adapter=$2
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

picture() { xwd -silent -id "$main" | md5sum; }
lines() { [ -f "$log" ] && sed -e 's/\r$//' -e 's/^.\{25\}//' "$log"; }
count() { lines | grep -c "^$1" || true; }

export WINEPREFIX=$work/prefix WINEDEBUG=-all
wine wineboot -i >/dev/null 2>&1
wineserver -w
# The program folder of the test's own: the log is written beside the program.
cp -rl "$bin" "$work/program" 2>/dev/null || cp -r "$bin" "$work/program"
rm -f "$log"
cp "$adapter" "$work/program/"

title="Temparix V 8.15.4"
start() {
    wine "$work/program/temparix.exe" "$@" >/dev/null 2>"$work/program.err" &
    app=$!
    pids+=("$app")
    wait_for 'viewable "$(window_id "$title")"' || fail "no window \"$title\" under wine"
    main=$(window_id "$title")
}
key_to() { xdotool windowfocus "$1"; sleep 0.2; xdotool key "$2"; }
ends() {
    wait_for "! kill -0 $app 2>/dev/null" || fail "$1 did not end the program"
    wait "$app" || fail "the program ended with status $?"
}

# A first start: the main window maps with its notice; Ctrl+Q ends it and
# the settings are in the registry.
started=$(date +%s%N)
start
echo "start to window mapped under wine (first start, new prefix): $(( ($(date +%s%N) - started) / 1000000 )) ms"
wait_for 'viewable "$(window_id Hinweis)"' || fail "no notice at the first start"
key_to "$(window_id Hinweis)" Return
wait_for '! viewable "$(window_id Hinweis)"' || fail "Return did not close the notice"
key_to "$main" ctrl+q
ends "Ctrl+Q"
key='HKCU\Software\Brandolimex\Temparix'
wine reg query "$key" /v i1 2>/dev/null | grep -q REG_DWORD || fail "no settings in the registry"

# Hotkeys, the log, the live view on a free port and the adapter beside the program.
set_value() { wine reg add "$key" /v "$1" /t "$2" /d "$3" /f >/dev/null 2>&1 || fail "reg add $1"; }
set_value i20 REG_DWORD 0x78   # Ctrl+F9 Start/Stop
set_value i21 REG_DWORD 2
set_value i53 REG_DWORD 1      # logging on
set_value i50 REG_DWORD 1      # no notice
set_value i58 REG_SZ "$(basename "$adapter")"
set_value LiveView REG_DWORD 1
set_value LivePort REG_DWORD 0
token=view-wine-test-3f9a
set_value LiveViewToken REG_SZ "$token"
wine reg query "$key" /v i20 | grep -qi '0x78' || fail "the hotkey is not in the registry"

go=$work/go
export TEST_ADAPTER_THREADS=1 TEST_ADAPTER_CALLS=3 TEST_ADAPTER_CODES=-4
TEST_ADAPTER_GO="Z:$go"
export TEST_ADAPTER_GO
port=
api() {
    curl -sf --max-time 5 -H "Authorization: Bearer $token" "http://127.0.0.1:$port$1"
}
live_up() {
    wait_for "grep -qs 'Live view on' '$log'" || fail "the live view did not start"
    port=$(lines | sed -n 's/.*Live view on [^ :]*:\([0-9]*\).*/\1/p' | tail -n 1)
    wait_for 'api /api/state >/dev/null' || fail "the live view does not answer on $port"
}

start
wait_for "[ \$(count 'StopWatch started.') -eq 1 ]" || fail "the start was not logged"
live_up
still=$(picture)
key_to "$main" space
wait_for "[ \$(count 'StartStop(Start)') -eq 1 ]" || fail "Space did not start: $(lines)"
wait_for '[ "$(picture)" != "$still" ]' 200 || fail "the digits do not change while it runs"
first=$(picture)
wait_for '[ "$(picture)" != "$first" ]' 200 || fail "the digits stood still after the first change"
touch "$go"
wait_for '[ "$(api /api/state | python3 -c "import json,sys; print(json.load(sys.stdin)[\"laps\"])")" = 3 ]' ||
    fail "the adapter's three laps did not arrive: $(api /api/state)"
key_to "$main" space
wait_for "[ \$(count 'StartStop(Stop)') -eq 1 ]" || fail "Space did not stop"

# F1 opens the help page of the language through the shell: wine's browser
# runs the one its registry names, here a script of the test's own.
printf '#!/bin/sh\nprintf "%%s\\n" "$@" >>"$(dirname "$0")/opened"\n' >"$work/browser"
chmod +x "$work/browser"
wine reg add 'HKCU\Software\Wine\WineBrowser' /v Browsers /t REG_SZ /d "$work/browser" /f >/dev/null 2>&1 ||
    fail "reg add Browsers"
key_to "$main" F1
wait_for "grep -qs 'Temparix-de.html' '$work/opened'" || fail "F1 opened no help page: $(cat "$work/opened" 2>/dev/null)"
# The program's own page at the section (wine's shell hands it on as a Windows path).
grep -Eq '^file://.*[/\\]program[/\\]Temparix-de\.html#bedienung$' "$work/opened" ||
    fail "not the program's page at its section: $(cat "$work/opened")"

# Ctrl+F9 while another program has the focus: wine's RegisterHotKey
# (wine sees the keys its own windows get).
wine notepad >/dev/null 2>&1 &
pids+=($!)
wait_for 'viewable "$(window_id "Untitled - Notepad")"' || fail "no notepad window"
xdotool windowfocus --sync "$(window_id "Untitled - Notepad")"
sleep 0.2
xdotool key ctrl+F9
wait_for "[ \$(count 'StartStop(Start)') -eq 2 ]" || fail "Ctrl+F9 did not start: $(lines | tail -n 5)"
lines | grep -q '^HotKey Start/Stop.$' || fail "no hotkey line"

# Killed while it runs: the journal is in %LOCALAPPDATA%, and -restore brings
# the laps and the running clock back.
journal=$(find "$WINEPREFIX/drive_c/users" -path '*/AppData/Local/Temparix/session.journal' | head -n 1)
[ -n "$journal" ] && [ -s "$journal" ] || fail "no journal in %LOCALAPPDATA%\\Temparix"
before=$(api /api/state)
kill -9 "$app"
wait "$app" 2>/dev/null || true
said=$(count 'Live view on')
unset TEST_ADAPTER_GO TEST_ADAPTER_THREADS
# With the noise control on, an ordinary close is refused; the session's end saves anyway.
set_value i71 REG_DWORD 1
start -restore
wait_for "[ \$(count 'Live view on') -gt $said ]" || fail "the live view did not start again"
live_up
state=$(api /api/state)
# The adapter's three laps and the one of the stop; the time runs on from
# where it was, the seconds the program was away included.
python3 - "$before" "$state" <<'EOF' || fail "not restored: $before, then $state"
import json, sys
b, s = json.loads(sys.argv[1]), json.loads(sys.argv[2])
away = (s["now"] - b["now"]) / 1e9
sys.exit(0 if s["laps"] == 4 and s["running"] and abs(s["seconds"] - b["seconds"] - away) < 0.5
         and b["seconds"] > 0 else 1)
EOF
# The end of the desktop session (wine's own, as a logout sends it):
# WM_QUERYENDSESSION and WM_ENDSESSION save the settings, although the noise
# control would refuse a close, and end the program before the system does.
wine reg delete "$key" /v i1 /f >/dev/null 2>&1 || fail "reg delete i1"
wine wineboot -e >/dev/null 2>&1 &
wait_for "! kill -0 $app 2>/dev/null" || fail "the session's end did not end the program"
# After WM_ENDSESSION the system may end the process itself (wine kills it).
status=0
wait "$app" || status=$?
[ "$status" -eq 0 ] || [ "$status" -eq 137 ] || fail "the program ended with status $status"
wine reg query "$key" /v i1 2>/dev/null | grep -q REG_DWORD || fail "the session's end did not save the settings"
wine reg query "$key" /v i71 2>/dev/null | grep -qi '0x1' || fail "the noise control was not kept"
echo "PASS: temparix.exe under wine"
