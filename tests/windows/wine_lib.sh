# What the wine scripts share; sourced.
# wait_for CONDITION [TENTHS]: polls what the server, the log or the program reports, with a limit.
wait_for() {
    local limit=${2:-600}
    for _ in $(seq "$limit"); do eval "$1" && return 0; sleep 0.1; done
    return 1
}
# The top-level windows the X server has, for a failure's report.
server_windows() { xwininfo -root -tree 2>/dev/null | grep -E '^ +0x[0-9a-f]+ "' | head -n 20 >&2 || true; }
