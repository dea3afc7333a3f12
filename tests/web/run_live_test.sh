#!/usr/bin/env bash
# Runs the live view's test: the real program on an X server and a session
# bus of its own, a headless browser on its pages.
#   run_live_test.sh <folder with temparix and its data files>
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/config" "$work/runtime" "$work/home"
chmod 700 "$work/runtime"
export XDG_RUNTIME_DIR=$work/runtime XDG_CONFIG_HOME=$work/config HOME=$work/home
# A child, not exec: the trap removes the work folder when it ends.
xvfb-run -a -s "-screen 0 1280x800x24 -nolisten tcp" \
    bash "$here/../private_bus.sh" /usr/bin/python3 "$here/live_test.py" "$1" "$work"
