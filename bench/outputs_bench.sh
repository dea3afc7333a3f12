#!/usr/bin/env bash
# Runs bench/outputs_bench.cpp against a headless office holding a
# spreadsheet and the tests' version server, then times the hand-over: the
# first entry into an office that was started without a pipe.
#   bench/outputs_bench.sh [build folder]
set -euo pipefail
build=$(cd "${1:-$(dirname "$0")/../build}" && pwd)
sources=$(cd "$(dirname "$0")/.." && pwd)
work=$(mktemp -d)
pids=()
cleanup() {
    for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; wait "$pid" 2>/dev/null || true; done
    pkill -9 -f "UserInstallation=file://$work" 2>/dev/null || true
    rm -f /tmp/OSL_PIPE_"$(id -u)"_temparix_bench_$$*
    comm -13 <(echo "$pipes_before") <(instance_pipes) | xargs -r rm -f
    rm -rf "$work"
}
instance_pipes() { ls /tmp/OSL_PIPE_"$(id -u)"_SingleOfficeIPC_* 2>/dev/null | sort || true; }
pipes_before=$(instance_pipes)
trap cleanup EXIT
export TEMPARIX_CALC_PIPE=temparix_bench_$$ TEMPARIX_PROGRAM_DIR=$build/bin
helper="/usr/bin/python3 $sources/tests/outputs/calc_helper.py"

soffice --headless --norestore --nologo --nodefault "-env:UserInstallation=file://$work/one" \
    "--accept=pipe,name=$TEMPARIX_CALC_PIPE;urp;" >/dev/null 2>&1 &
pids+=($!)
$helper "$TEMPARIX_CALC_PIPE" calc B2 >/dev/null

mkfifo "$work/server-in"
exec 4<>"$work/server-in"
/usr/bin/python3 "$sources/tests/outputs/update_server.py" <"$work/server-in" >"$work/server-out" 2>/dev/null &
pids+=($!)
for _ in $(seq 100); do [ -s "$work/server-out" ] && break; sleep 0.05; done
export TEMPARIX_VERSION_SERVER="http://127.0.0.1:$(head -n 1 "$work/server-out")"

"$build/bench/outputs_bench" "$@"

# The hand-over: an office without a pipe, ready, then one entry.
pkill -9 -f "UserInstallation=file://$work/one" || true
export TEMPARIX_CALC_PIPE=temparix_bench_$$_two
soffice --headless --norestore --nologo --nodefault "-env:UserInstallation=file://$work/two" \
    "--accept=pipe,name=${TEMPARIX_CALC_PIPE}_ready;urp;" >/dev/null 2>&1 &
pids+=($!)
$helper "${TEMPARIX_CALC_PIPE}_ready" calc B2 >/dev/null
t0=$(date +%s%N)
"$build/tests/calc_entry" "$build/bin" 1 0 0 stop:90 >"$work/handover"
t1=$(date +%s%N)
grep -q "InsertIntoExcel(" "$work/handover" || { cat "$work/handover"; exit 1; }
echo "hand-over: first entry into an office without a pipe took $(( (t1 - t0) / 1000000 )) ms"
