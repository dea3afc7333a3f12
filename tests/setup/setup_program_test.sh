#!/usr/bin/env bash
# The real setup program on installer files made here: installs with
# -autostart into a folder, then uninstalls silently; the shipped installer
# carries the product's files; a hostile archive writes nothing outside.
#   setup_program_test.sh <build folder>
set -euo pipefail
build=$1
work=$(mktemp -d)
trap 'pkill -f "$work/" 2>/dev/null || true; rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }
wait_for() {
    for _ in $(seq 200); do eval "$1" && return 0; sleep 0.05; done
    return 1
}

mkdir -p "$work/home" "$work/tmp" "$work/runtime"
chmod 700 "$work/runtime"
export XDG_RUNTIME_DIR=$work/runtime
export HOME=$work/home XDG_CONFIG_HOME=$work/config XDG_DATA_HOME=$work/data
export XDG_CONFIG_DIRS=$work/etc TMPDIR=$work/tmp QT_QPA_PLATFORM=offscreen
export DBUS_SESSION_BUS_ADDRESS=disabled:
store=$work/config/Brandolimex/user.reg
[ "$(id -u)" -eq 0 ] && store=$work/etc/Brandolimex/machine.reg

# The stand-in program leaves its mark outside the folder it runs from.
printf '#!/bin/sh\necho "$0" >> "$HOME/started"\n' > "$work/stand-in"
printf 'clip' > "$work/clip.wav"
"$build/tools/mkinstaller" "$work/installer" "$build/bin/setup" "Temparix temparix|n|https://x.example/|103|3|1" \
    temparix="$work/stand-in":755 speaker/1.wav="$work/clip.wav" FILE_ID.DIZ="$work/clip.wav"

install_into() {
    timeout 60 "$work/installer" -autostart -directory "$1" >/dev/null 2>&1 || fail "setup -autostart failed ($?)"
}

# Install.
install_into "$work/inst"
for f in temparix speaker/1.wav FILE_ID.DIZ setup setup.zip files.lst; do
    [ -e "$work/inst/$f" ] || fail "$f was not installed"
done
[ "$(tr -d '\r' < "$work/inst/files.lst")" = "temparix
speaker/1.wav
FILE_ID.DIZ" ] || fail "files.lst: $(cat "$work/inst/files.lst")"
cmp -s "$work/installer" "$work/inst/setup" || fail "setup is not a copy of the installer"
wait_for 'grep -q "$work/inst/temparix" "$HOME/started" 2>/dev/null' || fail "the program was not started"
[ -f "$HOME/Desktop/Temparix.desktop" ] || fail "no desktop shortcut"
[ -f "$XDG_DATA_HOME/applications/Temparix.desktop" ] || fail "no menu entry"
grep -q '"UninstallString"=' "$store" || fail "no uninstall entry in $store"
grep -q '"Language"="deutsch"' "$work/config/Brandolimex/user.reg" || fail "Language not written"

# Uninstall silently; the user's own file keeps its folder.
echo mine > "$work/inst/speaker/mine.txt"
timeout 60 "$work/inst/setup" /uTemparix -autostart >/dev/null 2>&1 || fail "uninstaller failed"
wait_for '[ ! -e "$work/inst/setup" ]' || fail "the uninstaller was not deleted"
wait_for '! compgen -G "$work/tmp/Del*" >/dev/null' || fail "the temporary copy stayed: $(ls "$work/tmp")"
[ -f "$work/inst/speaker/mine.txt" ] || fail "the user's file went"
for f in temparix FILE_ID.DIZ setup.zip files.lst speaker/1.wav; do
    [ ! -e "$work/inst/$f" ] || fail "$f stayed"
done
[ ! -e "$HOME/Desktop/Temparix.desktop" ] || fail "the desktop shortcut stayed"
! grep -q 'Uninstall\\Temparix' "$store" || fail "the uninstall entry stayed"

# Without a file of the user's, the folder goes too.
install_into "$work/inst2"
timeout 60 "$work/inst2/setup" /uTemparix -autostart >/dev/null 2>&1 || fail "second uninstall failed"
wait_for '[ ! -e "$work/inst2" ]' || fail "the empty folder stayed: $(ls -A "$work/inst2")"

# A hostile archive: setup stops at its note, and nothing lands outside.
"$build/tools/mkinstaller" "$work/hostile" "$build/bin/setup" "Temparix temparix|n|w|103|0|1" \
    temparix="$work/stand-in":755 ../../escaped.txt="$work/clip.wav"
timeout 5 "$work/hostile" -autostart -directory "$work/box/inst" >/dev/null 2>&1 || true
[ ! -e "$work/escaped.txt" ] && [ ! -e "$work/box/escaped.txt" ] || fail "the hostile entry was written"

# The shipped installer carries this product.
dist=$build/dist/Temparix-setup
grep -aq 'Temparix temparix|' "$dist" || fail "no configuration line in $dist"
listing=$(unzip -Z1 "$dist" 2>/dev/null || true)
for f in / temparix DIGITALDREAM.TTF DIGIRU__.TTF Temparix-de.html Temparix-en.html FILE_ID.DIZ \
         adapter-check temparix-fifo-adapter.so temparix-audio.so temparix_adapter.h Bang.wav \
         sparcle.wav apert.wav \
         startup.wav speaker/0-0.wav 'speaker/1- .wav' speaker/1-55.wav speaker/en/0-0.wav; do
    grep -qx "$f" <<<"$listing" || fail "$f is not in the shipped archive"
done
echo "1 passed, 0 failed"
