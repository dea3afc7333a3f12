#!/usr/bin/env bash
# The tests' private bus: it activates only the test's own services, whatever
# the machine has installed, and what a test leaves running ends with it.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

mkdir -p "$work/services"
cat >"$work/services/org.example.Own.service" <<SERVICE
[D-BUS Service]
Name=org.example.Own
Exec=/bin/false
SERVICE
names=$(TEST_BUS_SERVICES=$work/services bash "$here/../private_bus.sh" \
    dbus-send --session --print-reply --dest=org.freedesktop.DBus / \
    org.freedesktop.DBus.ListActivatableNames 2>/dev/null | sed -n 's/.*string "\(.*\)"/\1/p' | sort |
    paste -sd' ')
[ "$names" = "org.example.Own org.freedesktop.DBus" ] || fail "activatable on the test's bus: $names"

# A process the command leaves behind, holding its output open, ends with it.
bash "$here/../private_bus.sh" bash -c "sleep 300 & echo \$! >'$work/left'" >"$work/out" 2>&1 &
wrapper=$!
wait "$wrapper"
left=$(cat "$work/left")
! kill -0 "$left" 2>/dev/null || fail "a process the test started outlived it"
echo "private bus: only the test's services, nothing left running"
