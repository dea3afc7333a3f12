#!/usr/bin/env bash
# Runs the automation test on a session bus of its own, whose daemon looks for
# activation files only under a temporary data folder.
#   run_automation_test.sh <folder with temparix and its data files>
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/data/dbus-1/services" "$work/config" "$work/runtime"
chmod 700 "$work/runtime"
export XDG_RUNTIME_DIR=$work/runtime
export XDG_DATA_HOME=$work/data XDG_DATA_DIRS=$work/data XDG_CONFIG_HOME=$work/config XDG_STATE_HOME=$work/state
export QT_QPA_PLATFORM=offscreen
unset DISPLAY
export TEST_BUS_SERVICES=$work/data/dbus-1/services
# A child, not exec: the trap removes the work folder when it ends.
bash "$here/../private_bus.sh" /usr/bin/python3 "$here/automation_test.py" "$1" "$work"
