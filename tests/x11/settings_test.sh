#!/usr/bin/env bash
# The settings dialog of the real program, worked with keys only: open and
# close, a colour picked in the colour chooser, the logging and autostart
# boxes, a profile switch, and "Profil speichern" for a profile from the
# command line.
#   settings_test.sh <folder with temparix and its data files>
source "$(dirname "$0")/xvfb_lib.sh"

main_title="Temparix V 8.15.4"
entry=$work/config/autostart/Temparix.desktop

open_settings() {  # the expected caption
    caption=$1
    focus_main
    open_menu alt+e
    key e
    wait_for 'viewable "$(window_id "$caption")"' || fail "Alt+E, E opened no '$caption'"
    dialog=$(window_id "$caption")
    xdotool windowfocus --sync "$dialog"
}
closed() { wait_for "! viewable $dialog" || fail "the settings dialog stayed open"; }
keys() { for k in "$@"; do key "$k"; done; }
key_value() {  # key name: the value line of profile key $1
    awk -v k="[HKEY_CURRENT_USER\\\\SOFTWARE\\\\Brandolimex\\\\Temparix$1]" \
        '$0 == k {on=1; next} /^\[/ {on=0} on' "$settings" | grep "^\"$2\"=" || true
}

start_titled "$main_title"
close_notice

# Open, Return: closed, nothing written.
open_settings "Einstellungen - Profil <>"
key Return
closed
[ ! -e "$settings" ] || fail "closing unchanged wrote the store"
[ ! -e "$entry" ] || fail "closing unchanged wrote an autostart entry"

# A colour typed into the colour chooser reaches the digits at once.
open_settings "Einstellungen - Profil <>"
keys Home Tab space
wait_for '[ -n "$(window_id "Farbauswahl")" ] && viewable "$(window_id "Farbauswahl")"' ||
    fail "no colour chooser"
keys alt+h ctrl+a
xdotool type --delay 20 '#ff0000'
keys Return shift+Tab Return
closed
read -r mx my mw mh <<<"$(window_geometry "$window")"
# Until the screen shows it (a window is painted after it is mapped).
wait_for 'above "$(share "#ff0000" "$mx" "$my" "$mw" "$mh")" 0.05' ||
    fail "the digits do not show the picked colour ($(share "#ff0000" "$mx" "$my" "$mw" "$mh") red)"

# The logging box: Esc drops it, Return applies it.
open_settings "Einstellungen - Profil <>"
keys End Tab space Escape
closed
focus_main
key space  # starts the clock: logged only if the cancelled box turned the log on
open_settings "Einstellungen - Profil <>"
keys End Tab space Return
closed
focus_main
key space
wait_for "grep -q 'StartStop(' '$log'" || fail "the applied logging box did not turn the log on"
! grep -q 'StartStop(Start)' "$log" || fail "the cancelled logging box turned the log on"

# The autostart box writes the entry, then hides it.
open_settings "Einstellungen - Profil <>"
keys Home Down Down Down Down Down Tab space Return
closed
grep -qF "Exec=\"$work/program/temparix\" -hide" "$entry" || fail "autostart entry: $(cat "$entry")"
grep -q '^Hidden=false' "$entry" || fail "the entry is hidden"
open_settings "Einstellungen - Profil <>"
keys Home Down Down Down Down Down Tab space Return
closed
grep -q '^Hidden=true' "$entry" || fail "the entry was not hidden: $(cat "$entry")"

# A switch to profile 1: both captions, profile 0 saved as applied.
open_settings "Einstellungen - Profil <>"
keys End Up Tab Down
wait_for '[ -n "$(window_id "Einstellungen - Profil <1>")" ]' || fail "the dialog caption"
wait_for '[ -n "$(window_id "$main_title - Profil <1> ")" ]' || fail "the main caption"
[ "$(key_value "" i5)" = '"i5"=dword:000000ff' ] || fail "profile 0 not saved as applied: $(key_value "" i5)"
[ "$(key_value "" i53)" = '"i53"=dword:00000001' ] || fail "profile 0 lacks the log switch"
key Escape
wait_for '! viewable "$(window_id "Einstellungen - Profil <1>")"' || fail "Esc left the dialog open"
window=$(window_id "$main_title - Profil <1> ")
focus_main
key ctrl+q
wait_for "! kill -0 $app 2>/dev/null" || fail "Ctrl+Q did not close the program"
wait "$app" || fail "the program ended with an error"
values=$(awk '/^\[HKEY_CURRENT_USER\\SOFTWARE\\Brandolimex\\Temparix1\]/ {on=1; next} /^\[/ {on=0} on && /^"i/' "$settings" | wc -l)
# Every stored value of the settings table (the build counts them).
[ "$values" -eq "${PROFILE_VALUES:?}" ] || fail "profile 1 holds $values values, not $PROFILE_VALUES"

# Started with -3: the dialog shows it and "Profil speichern" writes it at once.
start_titled "$main_title - Profil <3> " -3
close_notice
open_settings "Einstellungen - Profil <3>"
keys End Up Tab Tab space
wait_for '[ -n "$(key_value 3 i1)" ]' || fail "Profil speichern did not write profile 3"
key Escape
closed
focus_main
key ctrl+q
wait "$app" || fail "the program ended with an error"
echo "1 passed, 0 failed"
