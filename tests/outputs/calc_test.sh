#!/usr/bin/env bash
# Entries into a headless office's spreadsheet through the real backend
# module: Stop and lap series read back cell by cell, a text document or a
# range in front, a move past the sheet's end, the office killed in the middle
# of a series, and an office started without a pipe that is asked to open one.
# Each office has a user folder and a pipe name of its own.
#   calc_test.sh <program folder> <calc_entry>
set -euo pipefail
bin=$1
entry=$2
helper="/usr/bin/python3 $(dirname "$0")/calc_helper.py"
work=$(mktemp -d)
offices=()
cleanup() {
    for pid in "${offices[@]}"; do kill -9 "$pid" 2>/dev/null || true; wait "$pid" 2>/dev/null || true; done
    pkill -9 -f "UserInstallation=file://$work" 2>/dev/null || true
    # the pipes the killed offices leave behind
    comm -13 <(echo "$pipes_before") <(instance_pipes) | xargs -r rm -f
    rm -f "/tmp/OSL_PIPE_$(id -u)_$TEMPARIX_CALC_PIPE"*
    rm -rf "$work"
}
trap cleanup EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }
export TEMPARIX_CALC_PIPE="temparix_test_$$"
# The single-instance pipes of this user's offices.
instance_pipes() { ls /tmp/OSL_PIPE_"$(id -u)"_SingleOfficeIPC_* 2>/dev/null | sort || true; }
pipes_before=$(instance_pipes)

# office NAME [PIPE]: a headless office with the user folder NAME, listening
# on PIPE if given.
office() {
    local args=(--headless --norestore --nologo --nodefault "-env:UserInstallation=file://$work/$1")
    [ -n "${2:-}" ] && args+=("--accept=pipe,name=$2;urp;")
    soffice "${args[@]}" >"$work/$1.out" 2>&1 &
    offices+=($!)
}
office_of() { pgrep -f "^/usr/lib/libreoffice/program/soffice.bin .*UserInstallation=file://$work/$1"; }
# expect WHAT GOT
expect() { [ "$2" = "$1" ] || fail "expected '$1', got '$2'"; }
cells() { $helper "$TEMPARIX_CALC_PIPE" read "$@" | tr '\n' ';'; }

office one "$TEMPARIX_CALC_PIPE"
$helper "$TEMPARIX_CALC_PIPE" calc B2 >/dev/null || fail "the office does not open a spreadsheet"

# Stop entries with "Zeile + 1" fill a column; the values are numbers.
out=$("$entry" "$bin" 1 0 0 stop:90 stop:3600 stop:43200)
expect "B2 0.0010416666666666667 VALUE;B3 0.041666666666666664 VALUE;B4 0.5 VALUE;sel B5;" \
    "$(cells B2 B3 B4)"
grep -q "^log InsertIntoExcel(0.00104166666666667): row 2, column 2$" <<<"$out" || fail "log: $out"
grep -q "^log InsertIntoExcel: cursor to row 5, column 2$" <<<"$out" || fail "log: $out"

# Laps with "Zeile + 1" and a new column at Stop: B2 B3 B4, final lap B5, cursor C2.
$helper "$TEMPARIX_CALC_PIPE" calc B2 >/dev/null
"$entry" "$bin" 0 1 1 start lap:1 lap:2 lap:3 final:4 >/dev/null
expect "B2 1.1574074074074073e-05 VALUE;B3 2.3148148148148147e-05 VALUE;B4 3.472222222222222e-05 VALUE;B5 4.6296296296296294e-05 VALUE;sel C2;" \
    "$(cells B2 B3 B4 B5)"
# With "Spalte + 1": B2 C2 D2, final lap E2, cursor B3.
$helper "$TEMPARIX_CALC_PIPE" calc B2 >/dev/null
"$entry" "$bin" 0 5 1 start lap:1 lap:2 lap:3 final:4 >/dev/null
expect "B2 1.1574074074074073e-05 VALUE;C2 2.3148148148148147e-05 VALUE;D2 3.472222222222222e-05 VALUE;E2 4.6296296296296294e-05 VALUE;sel B3;" \
    "$(cells B2 C2 D2 E2)"

# A range selected: its top-left cell takes the value.
$helper "$TEMPARIX_CALC_PIPE" calc C3:E5 >/dev/null
"$entry" "$bin" 1 0 0 stop:90 >/dev/null
expect "C3 0.0010416666666666667 VALUE;D4 0.0 EMPTY;sel C4;" "$(cells C3 D4)"

# Past the sheet's last row the cursor cannot follow: marker 7, value written.
$helper "$TEMPARIX_CALC_PIPE" calc B1048576 >/dev/null
out=$("$entry" "$bin" 1 0 0 stop:90)
grep -q "^box Excel: (7) " <<<"$out" || fail "past the end: $out"
expect "B1048576 0.0010416666666666667 VALUE;sel B1048576;" "$(cells B1048576)"

# A text document in front: marker 2, nothing written.
$helper "$TEMPARIX_CALC_PIPE" writer >/dev/null
out=$("$entry" "$bin" 1 0 0 stop:90)
grep -q "^box Excel: (2) the current document is no spreadsheet$" <<<"$out" || fail "writer: $out"

# The office killed in the middle of a series: the bridge it left is dropped
# and no fresh one answers, so each later entry finds no office; each returns.
$helper "$TEMPARIX_CALC_PIPE" calc B2 >/dev/null
mkfifo "$work/in"
"$entry" "$bin" 1 0 0 - <"$work/in" >"$work/series" &
series=$!
exec 3>"$work/in"
echo stop:1 >&3
for _ in $(seq 200); do grep -q done "$work/series" && break; sleep 0.05; done
killed=$(office_of one)
kill -9 "$killed" || fail "the office was gone before the kill"
# Killed means gone: until then (a loaded machine takes its time) it could still answer.
for _ in $(seq 200); do
    state=$(awk '{print $3}' "/proc/$killed/stat" 2>/dev/null || echo gone)
    [ "$state" = Z ] || [ "$state" = gone ] && break
    sleep 0.05
done
echo stop:2 >&3
echo stop:3 >&3
exec 3>&-
wait "$series" || fail "the series ended with status $?: $(cat "$work/series")"
grep -q "^log InsertIntoExcel(0.0000115740740740741): row 2, column 2$" "$work/series" ||
    fail "series: $(cat "$work/series")"
boxes=$(grep "^box" "$work/series" | tr '\n' ';')
[ "$boxes" = "box Excel ist nicht aktiv!;box Excel ist nicht aktiv!;" ] || fail "after the kill: $boxes"

# An office of this user without a pipe is told to open one.
# It listens on a pipe of the test's only, which tells when it is ready.
office two "${TEMPARIX_CALC_PIPE}_ready"
$helper "${TEMPARIX_CALC_PIPE}_ready" ping >/dev/null || fail "the second office does not start"
out=$("$entry" "$bin" 1 0 0 stop:90)
grep -q "^box Excel: (2) " <<<"$out" || fail "hand-over: $out"
$helper "$TEMPARIX_CALC_PIPE" calc B2 >/dev/null
"$entry" "$bin" 1 0 0 stop:90 >/dev/null
expect "B2 0.0010416666666666667 VALUE;sel B3;" "$(cells B2)"

# An office that hangs: each entry returns after its time limit and says so;
# once it answers again, entries go in.
kill -STOP "$(office_of two)"
out=$(timeout 20 "$entry" "$bin" 1 0 0 stop:90 stop:91) || fail "entries into a hung office: status $?"
expect "box Excel antwortet nicht!;box Excel antwortet nicht!;" "$(grep '^box' <<<"$out" | tr '\n' ';')"
kill -CONT "$(office_of two)"
$helper "$TEMPARIX_CALC_PIPE" calc B2 >/dev/null
"$entry" "$bin" 1 0 0 stop:92 >/dev/null
expect "B2 0.0010648148148148149 VALUE;sel B3;" "$(cells B2)"
echo "PASS"
