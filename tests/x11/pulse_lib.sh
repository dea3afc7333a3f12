# A PulseAudio server of the test's own, for scripts that source xvfb_lib.sh
# first: a null sink "mic_in" whose monitor a remapped source "Microphone"
# offers as the default input, a null sink "speakers" as the default output,
# the native protocol on a socket in the work folder. Sounds go into the
# microphone with `into_mic FILE`; `record_speakers FILE` records the output.
mkdir -m 700 -p "$work/pulse-runtime"
cat >"$work/pulse.pa" <<PA
load-module module-null-sink sink_name=mic_in sink_properties=device.description=MicIn
load-module module-remap-source source_name=mic master=mic_in.monitor source_properties=device.description=Microphone
set-default-source mic
load-module module-null-sink sink_name=speakers sink_properties=device.description=Speakers
set-default-sink speakers
load-module module-native-protocol-unix socket=$work/pulse.sock auth-anonymous=1
PA
XDG_RUNTIME_DIR=$work/pulse-runtime HOME=$work pulseaudio -n -F "$work/pulse.pa" --exit-idle-time=-1 \
    --daemonize=no --log-target=file:"$work/pulse.log" &
pids+=($!)
export PULSE_SERVER=unix:$work/pulse.sock
wait_for "pactl info >/dev/null 2>&1" || fail "PulseAudio did not start: $(cat "$work/pulse.log")"
# Silence played into both sinks for good: a null sink with nothing to
# play produces nothing, not even silence, for whoever records it.
pacat --playback --device=mic_in --raw </dev/zero &
pids+=($!)
pacat --playback --device=speakers --raw </dev/zero &
pids+=($!)

into_mic() { paplay --device=mic_in "$1"; }
