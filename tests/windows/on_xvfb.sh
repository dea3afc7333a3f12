#!/usr/bin/env bash
# Runs a command on an X server of its own (wine draws and reads keys through
# X); the server ends with the command.
#   on_xvfb.sh COMMAND...
set -euo pipefail
work=$(mktemp -d)
Xvfb -displayfd 3 -screen 0 1280x800x24 -nolisten tcp 3>"$work/display" >/dev/null 2>&1 &
server=$!
trap 'kill $server 2>/dev/null || true; wait $server 2>/dev/null || true; rm -rf "$work"' EXIT
for _ in $(seq 200); do [ -s "$work/display" ] && break; sleep 0.05; done
[ -s "$work/display" ] || { echo "FAIL: no X server" >&2; exit 1; }
DISPLAY=":$(head -n 1 "$work/display")" "$@"
