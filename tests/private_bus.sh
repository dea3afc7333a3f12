#!/usr/bin/env bash
# Runs a command on a session bus of its own whose only service folder is the
# test's ($TEST_BUS_SERVICES, else an empty one): no service installed on the
# machine (a desktop portal, say) is ever started for a test. The command runs
# in a process group of its own, which is ended when the command ends, so
# nothing it started holds the test's output open.
#   private_bus.sh command [arguments]
#   private_bus.sh --config <service folder> <socket folder>   (prints a bus configuration)
set -euo pipefail

config() {
    cat <<CONF
<!DOCTYPE busconfig PUBLIC "-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN"
 "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">
<busconfig>
  <type>session</type>
  <keep_umask/>
  <listen>unix:dir=$2</listen>
  <servicedir>$1</servicedir>
  <policy context="default">
    <allow send_destination="*" eavesdrop="true"/>
    <allow eavesdrop="true"/>
    <allow own="*"/>
  </policy>
</busconfig>
CONF
}

if [ "${1:-}" = "--config" ]; then
    config "$2" "$3"
    exit 0
fi

bus=$(mktemp -d)
services=${TEST_BUS_SERVICES:-$bus/services}
mkdir -p "$services"
config "$services" "$bus" >"$bus/bus.conf"
export TEST_BUS_SERVICES=$services  # the command may put services of its own there

group=
end_group() {
    [ -n "$group" ] || return 0
    kill -TERM -- "-$group" 2>/dev/null || true
    for _ in $(seq 50); do
        kill -0 -- "-$group" 2>/dev/null || break
        sleep 0.1
    done
    kill -KILL -- "-$group" 2>/dev/null || true
    group=
}
trap 'end_group; rm -rf "$bus"' EXIT
trap 'exit 143' TERM INT

setsid -w dbus-run-session --config-file="$bus/bus.conf" -- "$@" &
group=$!
status=0
wait "$group" || status=$?
exit $status
