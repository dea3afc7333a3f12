#!/usr/bin/env bash
# Measures the running program on its own X server: time from start to the
# window being mapped, CPU time while the clock runs (hundredths shown) and
# while it stands, and resident memory.
#   bench/ui_perf.sh [seconds per phase, default 60]
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-60}
bin=build/bin/temparix
[ -x "$bin" ] || { echo "build first: ./tools/build" >&2; exit 1; }

work=$(mktemp -d)
pids=()
cleanup() {
    for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; wait "$pid" 2>/dev/null || true; done
    rm -rf "$work"
}
trap cleanup EXIT
display=:$(( 200 + RANDOM % 50 ))
Xvfb "$display" -screen 0 1920x1080x24 -nolisten tcp >/dev/null 2>&1 &
pids+=($!)
for _ in $(seq 100); do [ -e "/tmp/.X11-unix/X${display#:}" ] && break; sleep 0.1; done
export DISPLAY=$display XDG_CONFIG_HOME=$work DBUS_SESSION_BUS_ADDRESS=disabled:
unset QT_QPA_PLATFORM

ticks() { awk '{print $14 + $15}' "/proc/$1/stat"; }
hz=$(getconf CLK_TCK)

t0=$(date +%s.%N)
"$bin" 2>/dev/null &
app=$!
pids=("$app" "${pids[@]}")
until xwininfo -root -tree 2>/dev/null | grep -q '"Temparix V'; do sleep 0.005; done
window=$(xwininfo -root -tree | awk '/"Temparix V/ {print $1; exit}')
until xwininfo -id "$window" | grep -q 'IsViewable'; do sleep 0.005; done
t1=$(date +%s.%N)
awk -v a="$t0" -v b="$t1" 'BEGIN { printf "start to window mapped: %.0f ms\n", (b - a) * 1000 }'
sleep 1
# The usage notice comes first; close it.
notice=$(xwininfo -root -tree | awk '/"Hinweis"/ {print $1}' | head -n 1)
[ -n "$notice" ] && xdotool windowfocus --sync "$notice" key Return && sleep 0.3

measure() {
    local label=$1 before after
    before=$(ticks "$app")
    sleep "$seconds"
    after=$(ticks "$app")
    awk -v l="$label" -v d="$((after - before))" -v hz="$hz" -v s="$seconds" \
        'BEGIN { printf "%s: %.2f %% of one core over %s s\n", l, d * 100 / hz / s, s }'
}
measure "clock standing"
xdotool windowfocus --sync "$window" key space
measure "clock running"
printf 'resident memory: %s kB\n' "$(awk '/VmRSS/ {print $2}' "/proc/$app/status")"
