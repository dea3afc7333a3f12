#!/usr/bin/env bash
# The Windows program's media player (play_once.exe, the media system linked
# in as in temparix.exe) under wine, in a wine prefix of the test's own: it is
# there (no missing module), a missing file, a file that is not audio and an
# output that does not play are said. (Wine's sound output did not open on a
# PulseAudio server of the test's own either: what is heard is checked on
# Linux, PlayerOnPulseAudio.)
#   player_under_wine.sh <play_once.exe> <folder with the program's data files>
set -euo pipefail
exe=$1
bin=$2
work=$(mktemp -d)
trap 'WINEPREFIX=$work/prefix wineserver -k 2>/dev/null || true; rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }
export WINEPREFIX=$work/prefix WINEDEBUG=-all PULSE_SERVER=unix:$work/no-server
wine wineboot -i >/dev/null 2>&1
wineserver -w
play() { wine "$exe" "$1" 2>/dev/null | tr -d '\r' || true; }

said=$(play "$work/missing.wav")
[ "$said" = "error: Die Datei \"$work/missing.wav\" gibt es nicht." ] || fail "a missing file: $said"
echo "not audio" >"$work/text.mp3"
said=$(play "$work/text.mp3")
grep -q '^error: ' <<<"$said" || fail "a file that is not audio: $said"
! grep -q 'temparix-audio' <<<"$said" || fail "the media system is not in the program: $said"
# No sound server: no output, and the player says so rather than that the clip was heard.
said=$(play "$bin/speaker/1-55.wav")
[ "$said" = "error: the sound output does not play" ] || fail "a clip without a sound server: $said"
echo "PASS: the player under wine"
