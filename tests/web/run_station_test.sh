#!/usr/bin/env bash
# Two real programs on one X server of the test's own: a clock with its live
# view and a station set to follow it; each with folders of its own.
#   run_station_test.sh <folder with temparix and its data files> <modem-line library> <modemctl>
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
trap '[ -n "${KEEP_WORK:-}" ] || rm -rf "$work"' EXIT
mkdir -p "$work/runtime" "$work/home"
chmod 700 "$work/runtime"
export XDG_RUNTIME_DIR=$work/runtime HOME=$work/home
# No bus: neither program offers automation, so neither takes the other's name.
export DBUS_SESSION_BUS_ADDRESS=disabled:
# Real windows on the test's X server: keys go to the station's.
unset QT_QPA_PLATFORM
xvfb-run -a -s "-screen 0 1280x800x24 -nolisten tcp" /usr/bin/python3 -u "$here/station_test.py" "$1" "$work" "$2" "$3"
