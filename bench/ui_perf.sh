#!/usr/bin/env bash
# Measures the running program beside a bare label set 100 times a second
# (bench/bare_label.cpp), each on an X server of its own: time from start to
# the window being mapped, CPU time of the program and of its X server while
# the clock runs (hundredths shown), CPU while it stands, resident memory,
# and the ratios of the two.
#   bench/ui_perf.sh [seconds per phase, default 60]
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-60}
bin=build/bin/temparix
bare=build/bench/bare_label
[ -x "$bin" ] && [ -x "$bare" ] || { echo "build first: ./tools/build" >&2; exit 1; }

work=$(mktemp -d)
pids=()
cleanup() {
    for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; wait "$pid" 2>/dev/null || true; done
    rm -rf "$work"
}
trap cleanup EXIT
ticks() { awk '{print $14 + $15}' "/proc/$1/stat"; }
hz=$(getconf CLK_TCK)

# run NAME PROGRAM TITLE: prints "NAME start_ms app_cpu% server_cpu% standing% rss_kB"
run() {
    local name=$1 program=$2 title=$3 display xvfb app t0 t1 window a0 a1 x0 x1 standing=0
    # The server picks a free display and writes its number once it answers.
    rm -f "$work/display"
    Xvfb -displayfd 3 -screen 0 1920x1080x24 -nolisten tcp 3>"$work/display" >/dev/null 2>&1 &
    xvfb=$!
    pids+=("$xvfb")
    for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.1; done
    display=":$(head -n 1 "$work/display")"
    export DISPLAY=$display XDG_CONFIG_HOME=$work/$name XDG_STATE_HOME=$work/$name/state DBUS_SESSION_BUS_ADDRESS=disabled:
    unset QT_QPA_PLATFORM
    t0=$(date +%s.%N)
    "$program" 2>/dev/null &
    app=$!
    pids=("$app" "${pids[@]}")
    until xwininfo -root -tree 2>/dev/null | grep -q "\"$title"; do sleep 0.005; done
    window=$(xwininfo -root -tree | awk -v t="\"$title" 'index($0, t) {print $1; exit}')
    until xwininfo -id "$window" | grep -q 'IsViewable'; do sleep 0.005; done
    t1=$(date +%s.%N)
    sleep 1
    if [ "$name" = temparix ]; then
        # The usage notice comes first; close it, measure standing, then start.
        notice=$(xwininfo -root -tree | awk '/"Hinweis"/ {print $1}' | head -n 1)
        [ -n "$notice" ] && xdotool windowfocus --sync "$notice" key Return && sleep 0.3
        a0=$(ticks "$app"); sleep "$seconds"; a1=$(ticks "$app")
        standing=$(awk -v d="$((a1 - a0))" -v hz="$hz" -v s="$seconds" 'BEGIN {print d * 100 / hz / s}')
        xdotool windowfocus --sync "$window" key space
    fi
    a0=$(ticks "$app"); x0=$(ticks "$xvfb")
    sleep "$seconds"
    a1=$(ticks "$app"); x1=$(ticks "$xvfb")
    awk -v n="$name" -v t0="$t0" -v t1="$t1" -v a="$((a1 - a0))" -v x="$((x1 - x0))" -v hz="$hz" \
        -v s="$seconds" -v st="$standing" -v rss="$(awk '/VmRSS/ {print $2}' "/proc/$app/status")" \
        'BEGIN { printf "%s %.0f %.2f %.2f %.2f %s\n", n, (t1 - t0) * 1000, a * 100 / hz / s, x * 100 / hz / s, st, rss }'
    kill "$app" "$xvfb"; wait "$app" "$xvfb" 2>/dev/null || true
}

{ run temparix "$bin" "Temparix V"; run bare "$bare" "Bare label"; } | awk '
    { start[$1] = $2; app[$1] = $3; server[$1] = $4; standing[$1] = $5; rss[$1] = $6 }
    END {
        for (n in start)
            printf "%-9s start to window mapped %4d ms | running: program %5.2f %%, X server %5.2f %% of one core | RSS %d kB\n", n, start[n], app[n], server[n], rss[n]
        printf "temparix standing: %.2f %% of one core\n", standing["temparix"]
        printf "ratios temparix / bare: running CPU (program + X server) %.2f, start-up %.2f\n",
            (app["temparix"] + server["temparix"]) / (app["bare"] + server["bare"]), start["temparix"] / start["bare"]
    }'
