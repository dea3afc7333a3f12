#!/usr/bin/env bash
# Kills the real program at random moments of a lap flood and starts it
# again: on an X server and a session bus of its own, with folders of its own.
#   run_kill_test.sh <folder with temparix and its data files> <flooding adapter> [runs]
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
[ -n "${KEEP_WORK:-}" ] || trap 'rm -rf "$work"' EXIT; echo "work: $work" >&2
mkdir -p "$work/config" "$work/runtime" "$work/home" "$work/state"
chmod 700 "$work/runtime"
unset QT_QPA_PLATFORM  # the question is a real window on the X server
export XDG_RUNTIME_DIR=$work/runtime XDG_CONFIG_HOME=$work/config XDG_STATE_HOME=$work/state \
    HOME=$work/home
# A child, not exec: the trap removes the work folder when it ends.
xvfb-run -a -s "-screen 0 1280x800x24 -nolisten tcp" \
    bash "$here/../private_bus.sh" /usr/bin/python3 "$here/kill_test.py" "$1" "$work" "$2" "${3:-12}"
