#!/usr/bin/env bash
# setup.exe under wine, in a prefix and a home of the test's own: an installer
# of the Windows program (its folder as the archive, made with mkinstaller)
# installs with -autostart into the default folder, writes setup.zip,
# setup.exe and files.lst, makes the two shortcuts (read back through the
# shell's link object), the uninstall entry and the language, and starts the
# installed program; "/u" removes it all but the other profiles and the
# language, and the clean-up copy removes the folder once setup.exe has ended.
# Installed with -directory into a folder the user adds a file to, that
# folder stays with the file.
#   on_xvfb.sh setup_under_wine.sh <folder with temparix.exe and setup.exe> <mkinstaller.exe>
#       <shortcut_target.exe>
set -euo pipefail
source "$(dirname "$0")/wine_lib.sh"
bin=$1 mkinstaller=$2 shortcut=$3
wine_work
fail() {
    echo "FAIL: $*" >&2
    server_windows
    exit 1
}
[ -n "${DISPLAY:-}" ] || fail "no X server named in DISPLAY"
unix_path() { winepath -u "$1" 2>/dev/null; }

# The prefix's shell folders are its own, not links into a home elsewhere.
export HOME=$work/home WINEPREFIX=$work/prefix WINEDEBUG=-all
mkdir -p "$HOME"
wine wineboot -i >/dev/null 2>&1
wineserver -w

# The installer: setup.exe with the product's configuration and the program's
# folder behind it (the tests' own programs left out).
entries=()
while IFS= read -r -d '' file; do
    name=${file#"$bin"/}
    case "$name" in
        setup.exe | bare_label.exe | clock_bench.exe | play_once.exe | *.log) continue ;;
    esac
    entries+=("$name=Z:$file")
done < <(find "$bin" -type f -print0 | sort -z)
installer=$work/Temparix-setup.exe
config="Temparix temparix.exe|Temparix - die Stoppuhr|https://temparix.example.org/|103|0|1"
wine "$mkinstaller" "Z:$installer" "Z:$bin/setup.exe" "$config" "${entries[@]}" ||
    fail "mkinstaller ended with $?"

# Installed with -autostart: no dialog, the default folder, the program started, setup ends.
echo "installer: $(( $(stat -c %s "$installer") / 1048576 )) MB, ${#entries[@]} files"
began=$(date +%s%N)
wine "$installer" -autostart >"$work/setup.out" 2>&1 &
setup=$!
pids+=("$setup")
wait_for "! kill -0 $setup 2>/dev/null" 900 || fail "setup -autostart did not end after installing"
wait "$setup" || fail "setup ended with $?"
echo "installed in $(( ($(date +%s%N) - began) / 1000000 )) ms"
title="Temparix V 8.15.4"
wait_for 'viewable "$(window_id "$title")"' || fail "the installed program did not start"
uninstall_key=
for root in HKLM HKCU; do
    present "$root\\Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Temparix" &&
        uninstall_key="$root\\Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Temparix"
done
[ -n "$uninstall_key" ] || fail "no uninstall entry"
[ "$(value "$uninstall_key" DisplayName)" = Temparix ] || fail "DisplayName"
command=$(value "$uninstall_key" UninstallString)
case "$command" in
    '"'*'\setup.exe" /uTemparix') ;;
    *) fail "UninstallString is $command" ;;
esac
folder=${command#\"}
folder=${folder%%\\setup.exe\" /uTemparix}
echo "installed into $folder (uninstall entry under ${uninstall_key%%\\*})"
D=$(unix_path "$folder")
[ -d "$D" ] || fail "no folder $D"
for f in setup.exe setup.zip files.lst temparix.exe speaker/0-1.wav; do
    [ -f "$D/$f" ] || fail "no $f in the folder"
done
cmp -s "$installer" "$D/setup.exe" || fail "setup.exe is not the installer's copy"
grep -q $'^temparix.exe\r$' "$D/files.lst" || fail "files.lst does not list temparix.exe"
grep -q $'^speaker/0-1.wav\r$' "$D/files.lst" || fail "files.lst does not list speaker/0-1.wav as stored"
! grep -q -e '^setup' "$D/files.lst" || fail "files.lst lists setup's own copies"
[ "$(value 'HKCU\SOFTWARE\Brandolimex' Language)" = deutsch ] || fail "no Language value"

# The shortcuts: on the desktop and in the start menu's programs, to the program, started in the folder.
mapfile -t places < <(wine "$shortcut" folders | tr -d '\r')
[ "${#places[@]}" -eq 2 ] || fail "the shell names no desktop and programs folder: ${places[*]}"
links=("${places[0]}\\Temparix.lnk" "${places[1]}\\Temparix.lnk")
for link in "${links[@]}"; do
    [ -f "$(unix_path "$link")" ] || fail "no shortcut $link"
    read_back=$(wine "$shortcut" "$link" | tr -d '\r') || fail "$link is no shortcut"
    [ "$read_back" = "$folder\\temparix.exe"$'\n'"$folder" ] ||
        fail "$link leads to: $read_back"
done

# The installed program's first start keeps its settings; a second profile and the language stay.
# A first start: the notice, then Ctrl+Q ends it and the settings are kept.
close_program() {
    wait_for 'viewable "$(window_id Hinweis)"' || fail "no notice at the first start"
    xdotool windowfocus "$(window_id Hinweis)"; sleep 0.2; xdotool key Return
    wait_for '! viewable "$(window_id Hinweis)"' || fail "the notice did not close"
    xdotool windowfocus "$(window_id "$title")"; sleep 0.2; xdotool key ctrl+q
    wait_for '! viewable "$(window_id "$title")"' || fail "Ctrl+Q did not end the installed program"
    wineserver -w
}
close_program
present 'HKCU\Software\Brandolimex\Temparix' || fail "the installed program kept no settings"
server=$(value 'HKCR\CLSID\{60820E82-F250-4B23-930F-F1696F153CD4}\LocalServer32' '')
[ -n "$server" ] || fail "the installed program registered no automation server"
wine reg add 'HKCU\Software\Brandolimex\Temparix1' /v i1 /t REG_DWORD /d 1 /f >/dev/null 2>&1

# "/u": everything goes but the other profile and the language; then the folder itself.
wine "$D/setup.exe" /uTemparix -autostart >/dev/null 2>&1 || fail "the uninstaller ended with $?"
wait_for '[ ! -e "$D" ]' 300 || fail "the folder is still there: $(ls -A "$D" 2>&1 | head)"
for link in "${links[@]}"; do [ ! -e "$(unix_path "$link")" ] || fail "$link is left"; done
! present "$uninstall_key" || fail "the uninstall entry is left"
! present 'HKCU\Software\Brandolimex\Temparix' || fail "the standard profile's settings are left"
! present 'HKCR\CLSID\{60820E82-F250-4B23-930F-F1696F153CD4}' || fail "the automation server's registration is left"
! present 'HKCR\Temparix.Control' || fail "the automation ProgID is left"
present 'HKCU\Software\Brandolimex\Temparix1' || fail "the second profile went too"
[ "$(value 'HKCU\SOFTWARE\Brandolimex' Language)" = deutsch ] || fail "the language went too"
wait_for '[ -z "$(find "$WINEPREFIX/drive_c" -name "Del*.tmp" 2>/dev/null)" ]' 300 ||
    fail "the clean-up copy is left: $(find "$WINEPREFIX/drive_c" -name 'Del*.tmp')"

# -directory: exactly that folder; a file the user added keeps it.
wine "$installer" -autostart -directory 'C:\Zeitnahme' >/dev/null 2>&1 || fail "setup -directory ended with $?"
mine=$WINEPREFIX/drive_c/Zeitnahme
[ -f "$mine/temparix.exe" ] || fail "-directory did not install into C:\\Zeitnahme"
wait_for 'viewable "$(window_id "$title")"' || fail "the program installed with -directory did not start"
close_program
echo "my notes" >"$mine/notes.txt"
wine "$mine/setup.exe" /uTemparix -autostart >/dev/null 2>&1 || fail "the second uninstall ended with $?"
wait_for '[ ! -e "$mine/setup.exe" ]' 300 || fail "setup.exe is left"
[ "$(ls -A "$mine")" = notes.txt ] || fail "not only the user's file is left: $(ls -A "$mine")"
echo "PASS"
