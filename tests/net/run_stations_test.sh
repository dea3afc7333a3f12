#!/usr/bin/env bash
# A network of the test's own: a clock and three stations, each in a network
# namespace, joined by a bridge in a namespace of its own. The clock's link
# is a plain veth; each station's goes through two virtual switches (a tap in
# its namespace, a tap on the bridge) joined by a wire filter that delays it
# (5 ms ± 2 ms each way for two, 1 ms for the third). Nothing is raised
# outside the namespaces, and everything goes with the test.
#   run_stations_test.sh <folder with temparix> <modem-line library> <rate library> <modemctl>
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
id=tx$$
hub=$id-hub clock=$id-c probe=$id-p
stations=("$id-s1" "$id-s2" "$id-s3")
delays=("5+2" "5+2" "1")
cleanup() {
    pkill -KILL -f -- "$work/" 2>/dev/null || true
    for ns in "$hub" "$clock" "$probe" "${stations[@]}"; do ip netns del "$ns" 2>/dev/null || true; done
    [ -n "${KEEP_WORK:-}" ] || rm -rf "$work"
}
trap cleanup EXIT
if [ "$(id -u)" != 0 ] || ! ip netns add "$hub"; then
    echo "FAIL: network namespaces need root here" >&2
    exit 1
fi
for ns in "$clock" "$probe" "${stations[@]}"; do ip netns add "$ns"; done
for ns in "$hub" "$clock" "$probe" "${stations[@]}"; do ip -n "$ns" link set lo up; done
ip -n "$hub" link add br0 type bridge
ip -n "$hub" link set br0 up
ip -n "$hub" link add hc type veth peer name eth0 netns "$clock"
ip -n "$hub" link set hc master br0 up
ip -n "$clock" addr add 10.77.0.1/24 dev eth0
ip -n "$clock" link set eth0 up
# The script's own requests to the clock come from a host of their own, off
# the stations' links.
ip -n "$hub" link add hp type veth peer name eth0 netns "$probe"
ip -n "$hub" link set hp master br0 up
ip -n "$probe" addr add 10.77.0.20/24 dev eth0
ip -n "$probe" link set eth0 up
for i in 1 2 3; do
    ns=${stations[i - 1]}
    ip netns exec "$ns" vde_switch --daemon --sock "$work/switch$i-station" --tap eth0
    ip netns exec "$hub" vde_switch --daemon --sock "$work/switch$i-bridge" --tap "t$i"
    wirefilter --daemon -v "$work/switch$i-station:$work/switch$i-bridge" -d "${delays[i - 1]}" \
        -M "$work/filter$i"
    ip -n "$hub" link set "t$i" master br0 up
    ip -n "$ns" addr add "10.77.0.1$i/24" dev eth0
    ip -n "$ns" link set eth0 up
done
mkdir -p "$work/runtime" "$work/home"
chmod 700 "$work/runtime"
export XDG_RUNTIME_DIR=$work/runtime HOME=$work/home DBUS_SESSION_BUS_ADDRESS=disabled:
export QT_QPA_PLATFORM=offscreen
/usr/bin/python3 -u "$here/stations_test.py" "$1" "$work" "$2" "$3" "$4" "$clock" "$probe" \
    "${stations[@]}"
