#!/usr/bin/env bash
# How exactly the noise control stamps a sound's onset. 20 clicks at known,
# irregular sample offsets are played into the microphone of a PulseAudio
# server of our own while the program's recorder stamps each rise. Each stamp
# is set against the click's offset plus one common path delay (the median);
# the spread is the stamps' error. Also: how late each report reached the
# main thread, which a stamp taken there would have lost.
#   bench/noise_onset.sh [build folder]
set -euo pipefail
build=$(cd "${1:-$(dirname "$0")/../build}" && pwd)
source "$(dirname "$0")/../tests/audio/audio_lib.sh"

# The clicks: 5 ms bursts at offsets 400 ms apart plus an irregular part.
offsets=()
rm -f "$work/parts.txt"
at=0
for i in $(seq 20); do
    gap=$((17640 + (i * 7919) % 4410))  # 400..500 ms, in frames at 44.1 kHz
    sox -r 44100 -c 2 -n -b 16 "$work/gap$i.wav" trim 0s "${gap}s"
    sox -r 44100 -c 2 -n -b 16 "$work/click$i.wav" synth 220s sine 1500 vol 0.8
    at=$((at + gap))
    offsets+=("$at")
    at=$((at + 220))
    echo "$work/gap$i.wav $work/click$i.wav" >>"$work/parts.txt"
done
sox $(cat "$work/parts.txt") "$work/clicks.wav" pad 0 0.5

"$build/bench/noise_onset" Microphone 14 >"$work/rises.txt" 2>"$work/onset.err" &
pids+=($!)
wait_for "grep -q '^LOG Recording from' '$work/rises.txt'" || fail "the recorder did not start: $(cat "$work/onset.err")"
sleep 2
launched=$(/usr/bin/python3 -c 'import time; print(time.monotonic_ns())')
into_mic "$work/clicks.wav"
wait "${pids[-1]}" || true
mapfile -t rises < <(awk '/^RISE/ {print $2, $3}' "$work/rises.txt")
[ "${#rises[@]}" -eq 20 ] || fail "${#rises[@]} rises stamped for 20 clicks"
for i in $(seq 0 19); do
    echo "${rises[$i]} ${offsets[$i]}"
done | awk '{ printf "%.0f %.0f\n", $1 - $3 * 1e9 / 44100, $2 - $1 }' >"$work/pairs.txt"
median() { sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }
delay=$(cut -d' ' -f1 "$work/pairs.txt" | median)
errors=$(cut -d' ' -f1 "$work/pairs.txt" | awk -v d="$delay" '{ e = $1 - d; print (e < 0 ? -e : e) / 1e6 }' | sort -n)
lates=$(cut -d' ' -f2 "$work/pairs.txt" | awk '{ print $1 / 1e6 }' | sort -n)
printf "onset error: median %.2f ms, max %.2f ms (20 clicks)\n" "$(sed -n 10p <<<"$errors")" "$(tail -n 1 <<<"$errors")"
printf "path delay from starting the player to the first frame's stamp: about %.0f ms\n" \
    "$(awk -v d="$delay" -v l="$launched" 'BEGIN { print (d - l) / 1e6 }')"
printf "report after the onset: median %.1f ms, max %.1f ms\n" "$(sed -n 10p <<<"$lates")" "$(tail -n 1 <<<"$lates")"
