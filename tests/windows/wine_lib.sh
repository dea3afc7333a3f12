# What the wine scripts share; sourced.
# wait_for CONDITION [TENTHS]: polls what the server, the log or the program reports, with a limit.
wait_for() {
    local limit=${2:-600}
    for _ in $(seq "$limit"); do eval "$1" && return 0; sleep 0.1; done
    return 1
}
# The top-level windows the X server has, for a failure's report.
server_windows() { xwininfo -root -tree 2>/dev/null | grep -E '^ +0x[0-9a-f]+ "' | head -n 20 >&2 || true; }
# wine_work: a work folder of the test's own ($work, its wine prefix in
# $work/prefix) and the processes in $pids, all gone when the script ends.
wine_work() {
    work=$(mktemp -d)
    pids=()
    trap wine_work_end EXIT
}
wine_work_end() {
    for pid in "${pids[@]}"; do kill -9 "$pid" 2>/dev/null || true; wait "$pid" 2>/dev/null || true; done
    WINEPREFIX=$work/prefix wineserver -k 2>/dev/null || true
    rm -rf "$work"
}
