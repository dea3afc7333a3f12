#!/usr/bin/env bash
# The program's media player on a PulseAudio server of the test's own: a
# speech clip (WAV, straight to the output) and an MP3 (through the media
# pipeline) are heard on the speakers about as long as their files, the end
# is reported about then, and a file that is not audio or an output that
# does not play is an error.
#   player_test.sh <play_once> <folder with the program's data files>
set -euo pipefail
play_once=$1
bin=$2
source "$(dirname "$0")/audio_lib.sh"
unset DISPLAY
export QT_QPA_PLATFORM=offscreen

gst-launch-1.0 -q filesrc location="$bin/speaker/1-55.wav" ! wavparse ! audioconvert ! lamemp3enc ! \
    filesink location="$work/clip.mp3" >/dev/null || fail "no MP3 made"
heard() {  # file to play, its length in seconds
    parecord --device=speakers.monitor --latency-msec=20 --file-format=wav "$work/heard.wav" &
    local recorder=$!
    sleep 1.5  # a new recording delivers nothing for its first second or so
    local said
    said=$("$play_once" "$1" 2>"$work/player.err") ||
        fail "$1: status $?, said '$said'; $(tail -n 3 "$work/player.err")"
    sleep 0.2
    kill "$recorder"
    wait "$recorder" || true
    # What was heard: the recording without the silence before and after.
    sox "$work/heard.wav" "$work/sound.wav" silence 1 0.002 0.5% reverse silence 1 0.002 0.5% reverse
    local length ended
    length=$(soxi -D "$work/sound.wav")
    ended=$(sed -n 's/^finished after \([0-9]*\) ms$/\1/p' <<<"$said")
    echo "$(basename "$1"): heard $length s of $2 s, end reported after $ended ms"
    awk -v l="$length" -v f="$2" 'BEGIN { exit !(l > f - 0.08 && l < f + 0.12) }' ||
        fail "$1: heard $length s of a $2 s file"
    awk -v e="$ended" -v f="$2" 'BEGIN { exit !(e / 1000 > f - 0.05 && e / 1000 < f + 0.6) }' ||
        fail "$1: its end was reported after $ended ms"
}
heard "$bin/speaker/1-55.wav" "$(soxi -D "$bin/speaker/1-55.wav")"
heard "$work/clip.mp3" "$(soxi -D "$bin/speaker/1-55.wav")"
echo "not audio" >"$work/text.wav"
said=$("$play_once" "$work/text.wav") && fail "a text file played: $said"
grep -q '^error: ' <<<"$said" || fail "a text file: $said"
# With no sound server there is no output: the player says so, never that
# the clip was heard.
said=$(PULSE_SERVER=unix:$work/no-server "$play_once" "$bin/speaker/1-55.wav" 2>/dev/null) &&
    fail "played without an output: $said"
[ "$said" = "error: the sound output does not play" ] || fail "without an output: $said"
# The player ends cleanly after each clip, every time: its sink goes before
# the sound library's own connection does.
for run in $(seq 6); do
    "$play_once" "$bin/speaker/1-55.wav" >"$work/again.out" 2>&1 ||
        fail "play $run ended with status $?: $(tail -n 2 "$work/again.out")"
done
echo "player checks passed"
