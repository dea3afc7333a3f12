#!/usr/bin/env bash
# Makes the pictures in docs/ from the real program: it starts Temparix on an
# Xvfb server of its own with settings of its own, works it with keys and
# saves what a person would see. Run after ./tools/build:  docs/make-pictures.sh
set -euo pipefail
cd "$(dirname "$0")/.."
program=$PWD/build/bin/temparix
out=$PWD/data/help  # the manual shows them

home=$(mktemp -d)
pids=()
cleanup() {
    for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; wait "$pid" 2>/dev/null || true; done
    rm -rf "$home"
}
trap cleanup EXIT

# The server picks a free display and writes its number once it answers.
Xvfb -displayfd 3 -screen 0 1280x800x24 -nolisten tcp 3>"$home/display" >/dev/null 2>&1 &
pids+=($!)
for _ in $(seq 100); do [ -s "$home/display" ] && break; sleep 0.1; done
[ -s "$home/display" ] || { echo "No X server" >&2; exit 1; }
display=":$(head -n 1 "$home/display")"
export DISPLAY=$display XDG_CONFIG_HOME=$home/config XDG_DATA_HOME=$home/data
export XDG_STATE_HOME=$home/state DBUS_SESSION_BUS_ADDRESS=disabled:

wait_for() {  # a window whose title starts with $1
    for _ in $(seq 100); do
        xwininfo -root -tree 2>/dev/null | grep -q "\"$1" && return 0
        sleep 0.1
    done
    echo "no window \"$1\"" >&2
    exit 1
}

"$program" &
app=$!
pids=("$app" "${pids[@]}")
wait_for "Temparix V"
wait_for "Hinweis"
sleep 0.5
tools/screenshot "$out/first-start.png"

xdotool key Return            # closes the notice
sleep 0.3
xdotool key space             # Start
sleep 2.37
tools/screenshot "$out/running.png"

for _ in 1 2 3; do xdotool key z; sleep 0.8; done
wait_for "Zwischenzeiten"
sleep 0.3
tools/screenshot "$out/laps.png" "Zwischenzeiten"

main=$(xwininfo -root -tree | awk '/"Temparix V/ {print $1; exit}')
xdotool windowfocus --sync "$main"
sleep 0.3
xdotool key alt+e             # Extras
sleep 0.3
xdotool key e                 # Einstellungen
wait_for "Einstellungen - Profil"
xdotool key Down Down         # the "Aktionen" page
sleep 0.3
tools/screenshot "$out/settings.png" "Einstellungen - Profil"
echo "Pictures in $out: first-start.png running.png laps.png settings.png"
