#!/usr/bin/env bash
# The real program as a Wayland client of a weston of the test's own, with a
# desktop portal of the test's own on a private session bus.
#   run_wayland_test.sh <folder with temparix and its data files> [script, else wayland_test.py]
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/runtime" "$work/data/dbus-1/services"
chmod 700 "$work/runtime"
export XDG_RUNTIME_DIR=$work/runtime XDG_DATA_HOME=$work/data XDG_DATA_DIRS=$work/data
unset DISPLAY WAYLAND_DISPLAY QT_QPA_PLATFORM
if [ -n "${KEEP_WORK:-}" ]; then trap - EXIT; echo "work folder: $work" >&2; fi
export TEST_BUS_SERVICES=$work/data/dbus-1/services
# A child, not exec: the trap removes the work folder when it ends.
bash "$here/../private_bus.sh" /usr/bin/python3 "$here/${2:-wayland_test.py}" "$1" "$work"
