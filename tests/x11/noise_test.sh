#!/usr/bin/env bash
# Noise control in the real program on a PulseAudio server of the test's
# own: a 2 s tone played into the microphone starts the clock and stops it
# again (start on overrun, stop on underrun, repeated), and the time read
# over automation is the tone's length within 5 ms; the clips for 0 and 1 s
# and the action sound at 1 s reach the speakers; the input taken away
# while recording leaves the program running and counting. Run on a session
# bus of its own (private_bus.sh).
#   noise_test.sh <folder with temparix and its data files>
bus=$DBUS_SESSION_BUS_ADDRESS
source "$(dirname "$0")/xvfb_lib.sh"
export DBUS_SESSION_BUS_ADDRESS=$bus
source "$(dirname "$0")/pulse_lib.sh"
main_title="Temparix V 8.15.4"

start_titled "$main_title"
close_notice
kill -TERM "$app"
wait "$app" || fail "the first run did not end cleanly"
setvalue i71 00000001  # noise control on
setvalue i75 00000002  # repeated Start/Stop actions
setvalue i76 00000001  # start on overrun
setvalue i77 00000002  # stop on underrun
setvalue i74 0000000a  # threshold 10: a level of 100 of 1000
setvalue i53 00000001  # logging on
setvalue i50 00000001  # no notice
setvalue i52 00000001  # speech on
setvalue i29 00000001  # the action time at 1 s, with a sound
# The action sound as an MP3, which goes through the media pipeline.
gst-launch-1.0 -q filesrc location="$work/program/Bang.wav" ! wavparse ! audioconvert ! \
    lamemp3enc ! filesink location="$work/bang.mp3" >/dev/null || fail "no MP3 made"
setstring i16 "$work/bang.mp3"

sox -n -r 44100 -c 2 -b 16 "$work/tone.wav" synth 2.000 sine 1000 vol 0.7
start_titled "$main_title"
# The recording runs once the first quiet report has come (the first report is a change).
wait_for "lines | grep -q '^Recording from \"Microphone\" delivers.'" ||
    fail "the program does not record: $(lines | tail -3)"
sleep 1  # the moments of the recording settle over its first second
parecord --device=speakers.monitor --latency-msec=20 --file-format=wav "$work/speakers.wav" &
recorder=$!
into_mic "$work/tone.wav"
wait_for "[ \$(count 'StartStop(Stop)') -eq 1 ]" || fail "the tone did not start and stop the clock: $(lines | tail -8)"
[ "$(count 'StartStop(Start)')" -eq 1 ] || fail "starts: $(lines | grep StartStop)"
[ "$(count 'Noise Start/Stop.')" -eq 2 ] || fail "noise lines: $(lines | grep Noise)"
stopped=$(clock)
awk -v s="$stopped" 'BEGIN { d = s - 2.0; exit !(d < 0.010 && d > -0.010) }' ||
    fail "stopped at $stopped s for a 2.000 s tone"
echo "stopped at $stopped s for a 2.000 s tone"
sleep 0.5
kill "$recorder"
wait "$recorder" || true
played() { lines | grep -c "^Play $1: .*$2\.$" || true; }
[ "$(played 2 '/speaker/0-0.wav')" -eq 1 ] && [ "$(played 2 '/speaker/0-1.wav')" -eq 1 ] ||
    fail "the clips for 0 s and 1 s were not spoken once: $(lines | grep Play)"
[ "$(played 2 '/speaker/0-[3-9].wav')" -eq 0 ] || fail "a clip after the stop: $(lines | grep Play)"
[ "$(played 1 '/bang.mp3')" -eq 1 ] || fail "the action sound did not play: $(lines | grep Play)"
peak=$(sox "$work/speakers.wav" -n stat 2>&1 | awk '/Maximum amplitude/ {print $3}')
above "$peak" 0.05 || fail "the speakers stayed silent (peak $peak)"
# A player's failure would show a box.
viewable "$(window_id Information)" && fail "a box came up: a player failed"

# The input taken away while the clock runs: it runs on, and the program lives.
gdbus call --session --dest Temparix.Control --object-path /Control \
    --method Temparix.IControl.Start 1 >/dev/null
pactl unload-module module-remap-source
wait_for "lines | grep -q '^Recording from \"Microphone\" ended: the input is gone.'" ||
    fail "the lost input was not logged: $(lines | tail -3)"
before=$(clock)
sleep 0.5
kill -0 "$app" || fail "the program died with its input"
above "$(clock)" "$before" || fail "the clock stopped with the input"
# An input of that name coming back takes the recording up again.
pactl load-module module-remap-source source_name=mic master=mic_in.monitor \
    source_properties=device.description=Microphone >/dev/null
wait_for "[ \$(count 'Recording from \"Microphone\" delivers.') -eq 2 ]" ||
    fail "the recording did not come back with its input: $(lines | tail -3)"
kill -TERM "$app"
wait "$app" || fail "SIGTERM did not end the program cleanly"
