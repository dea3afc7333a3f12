# For scripts that need only a PulseAudio server of their own (no X): a
# work folder, the helpers pulse_lib.sh expects, and the server.
work=$(mktemp -d)
pids=()
# Each process ended and waited for before its folder goes.
cleanup() {
    for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; done
    for p in "${pids[@]}"; do wait "$p" 2>/dev/null || true; done
    rm -rf "$work" 2>/dev/null || true
}
trap cleanup EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }
wait_for() { for _ in $(seq 200); do eval "$1" && return 0; sleep 0.05; done; return 1; }
source "$(dirname "${BASH_SOURCE[0]}")/../x11/pulse_lib.sh"
