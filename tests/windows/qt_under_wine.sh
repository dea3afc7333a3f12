#!/usr/bin/env bash
# A Qt Widgets program built for Windows runs under wine on the X server
# $DISPLAY names (on_xvfb.sh gives it one of its own): its window maps (wine
# draws through X, so xwininfo finds it by its title) and what it shows
# changes while it runs.
#   on_xvfb.sh qt_under_wine.sh PROGRAM.exe TITLE
set -euo pipefail
source "$(dirname "$0")/wine_lib.sh"
program=$1 title=$2
work=$(mktemp -d)
pids=()
cleanup() {
    for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; wait "$pid" 2>/dev/null || true; done
    rm -rf "$work"
}
trap cleanup EXIT
fail() {
    echo "FAIL: $*" >&2
    [ -s "$work/program.err" ] && tail -n 20 "$work/program.err" >&2
    # What there was to see: whether the program still ran, and the windows on the server.
    if [ -n "${app:-}" ]; then
        kill -0 "$app" 2>/dev/null && echo "the program still runs" >&2 ||
            { wait "$app" && echo "the program ended (0)" >&2 || echo "the program ended ($?)" >&2; }
    fi
    server_windows
    exit 1
}
[ -n "${DISPLAY:-}" ] || fail "no X server named in DISPLAY"

window_id() { xwininfo -root -tree 2>/dev/null | awk -v t="\"$title\"" 'index($0, t) {print $1; exit}'; }

started=$(date +%s%N)
wine "$program" >/dev/null 2>"$work/program.err" &
app=$!
pids+=($app)
wait_for '[ -n "$(window_id)" ]' || fail "no window \"$title\" under wine"
window=$(window_id)
wait_for 'xwininfo -id "$window" | grep -q IsViewable' || fail "the window never mapped"
echo "start to window mapped under wine: $(( ($(date +%s%N) - started) / 1000000 )) ms"

# What it shows changes: the running time, drawn by the program itself.
first=$(xwd -silent -id "$window" | md5sum)
wait_for '[ "$(xwd -silent -id "$window" | md5sum)" != "$first" ]' 200 ||
    fail "the window shows the same after 20 s"
echo "PASS: $title maps and runs under wine"
