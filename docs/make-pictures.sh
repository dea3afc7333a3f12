#!/usr/bin/env bash
# Makes the manual's pictures from the real program, in German (data/help/)
# and in English (data/help/en/): it starts Temparix on an Xvfb server of its
# own with settings of its own, works it with keys and the mouse, and saves
# what a person would see. Run after ./tools/build:  docs/make-pictures.sh
set -euo pipefail
cd "$(dirname "$0")/.."
program=$PWD/build/bin/temparix

home=$(mktemp -d)
pids=()
cleanup() {
    for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; wait "$pid" 2>/dev/null || true; done
    rm -rf "$home"
}
trap cleanup EXIT

# The server picks a free display and writes its number once it answers.
Xvfb -displayfd 3 -screen 0 1920x1200x24 -nolisten tcp 3>"$home/display" >/dev/null 2>&1 &
pids+=($!)
for _ in $(seq 100); do [ -s "$home/display" ] && break; sleep 0.1; done
[ -s "$home/display" ] || { echo "No X server" >&2; exit 1; }
display=":$(head -n 1 "$home/display")"
export DISPLAY=$display XDG_DATA_HOME=$home/data XDG_STATE_HOME=$home/state
export DBUS_SESSION_BUS_ADDRESS=disabled:

window() {  # the id of a window whose title starts with $1, once it is there
    local id
    for _ in $(seq 100); do
        id=$(xwininfo -root -tree 2>/dev/null |
            awk -v t="\"$1" 'index($0, t) && $0 !~ /has no name/ {print $1; exit}')
        [ -n "$id" ] && { echo "$id"; return 0; }
        sleep 0.1
    done
    echo "no window \"$1\"" >&2
    exit 1
}

# pictures <language> <folder> <notice title> <lap window title>
pictures() {
    local language=$1 out=$2 notice=$3 laps=$4 app main
    mkdir -p "$out"
    export XDG_CONFIG_HOME=$home/config-$language
    mkdir -p "$XDG_CONFIG_HOME/Brandolimex"
    printf 'Windows Registry Editor Version 5.00\r\n\r\n[HKEY_CURRENT_USER\\SOFTWARE\\Brandolimex]\r\n"Language"="%s"\r\n' \
        "$language" >"$XDG_CONFIG_HOME/Brandolimex/user.reg"
    "$program" &
    app=$!
    pids=("$app" "${pids[@]}")
    main=$(window "Temparix V")
    window "$notice" >/dev/null
    sleep 0.5
    tools/screenshot "$out/first-start.png"

    xdotool key Return            # closes the notice
    sleep 0.3
    xdotool key space             # Start
    sleep 2.37
    tools/screenshot "$out/running.png"

    for _ in 1 2 3; do xdotool key z; sleep 0.8; done
    # The lap window beside the main window, its top at the main window's.
    read -r x y w < <(xwininfo -id "$main" | awk '
        /Absolute upper-left X/ {x=$NF} /Absolute upper-left Y/ {y=$NF} /Width:/ {w=$NF} END {print x, y, w}')
    xdotool windowmove --sync "$(window "$laps")" $((x + w + 8)) "$y"
    sleep 0.3
    tools/screenshot "$out/laps.png" "$laps"

    # The settings from the clock's own menu, on the "Aktionen" page, beside the window.
    xdotool windowfocus --sync "$main"
    xdotool mousemove --window "$main" 40 80 click 3
    sleep 0.3
    xdotool key Down Return
    local dialog
    dialog=$(window "Einstellungen - Profil")
    xdotool windowmove --sync "$(window "$laps")" 2000 0   # out of the picture
    xdotool windowmove --sync "$dialog" $((x + w + 8)) "$y"
    xdotool windowfocus --sync "$dialog"
    xdotool key Down Down         # the "Aktionen" page
    sleep 0.3
    tools/screenshot "$out/settings.png" "Einstellungen - Profil"
    kill "$app"
    wait "$app" 2>/dev/null || true
    echo "Pictures in $out: first-start.png running.png laps.png settings.png"
}

pictures deutsch "$PWD/data/help" "Hinweis" "Zwischenzeiten"
pictures english "$PWD/data/help/en" "Hint" "Interim time values"
