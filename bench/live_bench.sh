#!/usr/bin/env bash
# The live view's figures against the real program on an X server and a
# session bus of its own (see bench/live_bench.py).
#   bench/live_bench.sh [seconds per CPU phase, default 20]
set -euo pipefail
cd "$(dirname "$0")/.."
[ -x build/bin/temparix ] || { echo "build first: ./tools/build" >&2; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/config" "$work/runtime" "$work/home"
chmod 700 "$work/runtime"
export XDG_RUNTIME_DIR=$work/runtime XDG_CONFIG_HOME=$work/config HOME=$work/home
exec xvfb-run -a -s "-screen 0 1280x800x24 -nolisten tcp" \
    dbus-run-session -- /usr/bin/python3 bench/live_bench.py "$PWD/build/bin" "$work" "${1:-20}"
