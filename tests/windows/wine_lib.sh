# What the wine scripts share; sourced.
# wait_for CONDITION [TENTHS]: polls what the server, the log or the program reports, with a limit.
wait_for() {
    local limit=${2:-600}
    for _ in $(seq "$limit"); do eval "$1" && return 0; sleep 0.1; done
    return 1
}
# window_id TITLE: the X window of that title; viewable ID: whether it is mapped.
window_id() { xwininfo -root -tree 2>/dev/null | awk -v t="\"$1\"" 'index($0, t) {print $1; exit}'; }
viewable() { [ -n "$1" ] && xwininfo -id "$1" 2>/dev/null | grep -q IsViewable; }
# value KEY [NAME]: a registry text of the prefix (the key's default without NAME);
# present KEY: whether the key is there.
value() {
    local which=(/ve)
    [ -n "${2:-}" ] && which=(/v "$2")
    wine reg query "$1" "${which[@]}" 2>/dev/null | tr -d '\r' | awk -F'    ' 'NF >= 4 {print $4}'
}
present() { wine reg query "$1" >/dev/null 2>&1; }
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
