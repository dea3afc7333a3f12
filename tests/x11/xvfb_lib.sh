# Shared by the scripts that work the real program on an X server of its own:
# a work folder with a copy of the program, the server, and helpers to wait
# for windows, press keys and look at the screen. Source it with the program
# folder as $1.
set -euo pipefail

bin=$1
work=$(mktemp -d)
pids=()
cleanup() {
    for pid in "${pids[@]}"; do
        kill "$pid" 2>/dev/null || true
        wait "$pid" 2>/dev/null || true
    done
    rm -rf "$work"
}
trap cleanup EXIT

fail() { echo "FAIL: $*" >&2; [ -s "$work/program.err" ] && { echo "--- program stderr:" >&2; grep -v XDG_RUNTIME_DIR "$work/program.err" >&2; }; cp "$work/shot.png" /tmp/fail-shot.png 2>/dev/null; [ -f "$work/program/Temparix.log" ] && cat "$work/program/Temparix.log" >&2; exit 1; }

mkdir -p "$work/program" "$work/config"
cp -r "$bin"/. "$work/program/"
rm -f "$work/program/Temparix.log"

# The server picks a free display itself and writes its number once it
# answers: a number chosen beforehand can still belong to a server of an
# earlier test that is going away.
Xvfb -displayfd 3 -screen 0 1280x800x24 -nolisten tcp 3>"$work/display" >/dev/null 2>&1 &
pids+=($!)
for _ in $(seq 200); do [ -s "$work/display" ] && break; sleep 0.05; done
[ -s "$work/display" ] || { echo "FAIL: no X server" >&2; exit 1; }
display=":$(head -n 1 "$work/display")"

# TEST_WM=openbox: a window manager on the server, as users have one; the
# scripts go on once it has taken the screen.
if [ -n "${TEST_WM:-}" ]; then
    DISPLAY=$display "$TEST_WM" >/dev/null 2>&1 &
    pids+=($!)
    # Bounded by the clock: on a loaded machine the window manager takes its time.
    wm_end=$((SECONDS + 60))
    while [ "$SECONDS" -lt "$wm_end" ]; do
        DISPLAY=$display xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && break
        sleep 0.05
    done
    DISPLAY=$display xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' ||
        { echo "FAIL: $TEST_WM did not start" >&2; exit 1; }
fi

export DISPLAY=$display XDG_CONFIG_HOME=$work/config XDG_DATA_HOME=$work/data XDG_STATE_HOME=$work/state
export DBUS_SESSION_BUS_ADDRESS=disabled:  # no bus: the program runs without automation
unset QT_QPA_PLATFORM

# xdotool's --sync waits for the server to show the change, with no end if it
# never does (a pointer at the screen's edge, a window that cannot take the
# focus): bounded here, so a script says what hung instead of timing out mute.
xdotool() {
    local rc=0
    timeout 20 "$(type -P xdotool)" "$@" || rc=$?
    [ "$rc" -eq 124 ] && echo "xdotool $* did not finish in 20 s" >&2
    return "$rc"
}
settings=$work/config/Brandolimex/user.reg
log=$work/program/Temparix.log

# Waits until `what` holds, for at most 30 seconds of the clock (a loaded
# machine makes each look slow; the limit is the clock's, not a count).
wait_for() {
    local what=$1 end=$((SECONDS + 30))
    while [ "$SECONDS" -lt "$end" ]; do
        eval "$what" && return 0
        sleep 0.05
    done
    eval "$what"
}

# Reads its whole input, so the writer never dies of a closed pipe.
window_id() { xwininfo -root -tree | awk -v t="\"$1\"" 'index($0, t) && !found {print $1; found=1}'; }
# left top width height of a window
window_geometry() {
    xwininfo -id "$1" | awk '/Absolute upper-left X/ {x=$NF} /Absolute upper-left Y/ {y=$NF}
                             /Width:/ {w=$NF} /Height:/ {h=$NF} END {print x, y, w, h}'
}

# start TITLE ARGS...: the program, and its main window by its caption.
start_titled() {
    local title=$1
    shift
    # A server still busy with the last program's windows may not take a
    # new client at once: start only once it answers.
    wait_for "xwininfo -root >/dev/null 2>&1" || fail "the X server does not answer"
    local tries
    for tries in 1 2; do
        "${program:-$work/program/temparix}" "$@" 2>>"$work/program.err" &
        app=$!
        wait_for "xwininfo -root -tree | grep -qF '\"$title\"' || ! kill -0 $app 2>/dev/null" || true
        kill -0 "$app" 2>/dev/null && break
        # A start the server refused while it answered others was seen,
        # rarely, under load: one more try, and the server's state in the output.
        wait "$app" 2>/dev/null || true
        echo "the program ended at its start (try $tries); X server: $(xwininfo -root >/dev/null 2>&1 && echo answers || echo silent), Xvfb alive: $(kill -0 "${pids[0]}" 2>/dev/null && echo yes || echo no)" >&2
    done
    wait_for "xwininfo -root -tree | grep -qF '\"$title\"'" || fail "no window titled '$title'"
    window=$(window_id "$title")
}

focus_main() { xdotool windowfocus --sync "$window"; }
viewable() { [ -n "$1" ] && xwininfo -id "$1" 2>/dev/null | grep -q IsViewable; }
# close_box TITLE: the window of that title shows, and Return closes it.
close_box() {
    wait_for "viewable \"\$(window_id '$1')\"" || fail "no window '$1'"
    local box
    box=$(window_id "$1")
    xdotool windowfocus --sync "$box" key Return
    wait_for "! viewable $box" || fail "'$1' did not close"
}
close_notice() { close_box Hinweis; }
key() { xdotool key --clearmodifiers "$1"; }
# The program's windows on the screen, menus among them.
shown_windows() { xdotool search --onlyvisible --class temparix 2>/dev/null | wc -l; }
# open_menu KEYS: presses them and waits until a menu shows, so that the next
# key goes to it and not to the window.
open_menu() {
    local before
    before=$(shown_windows)
    key "$1"
    wait_for "[ \$(shown_windows) -gt $before ]" || fail "$1 opened no menu"
}

# The share of pixels in a screen area that have a colour, 0 to 1.
share() {  # colour left top width height
    import -window root "$work/shot.png"
    /usr/bin/convert-im6.q16 "$work/shot.png" -crop "$4x$5+$2+$3" +repage -fuzz 25% \
        -fill white -opaque "$1" -fill black +opaque white -format '%[fx:mean]' info:
}
above() { awk -v a="$1" -v b="$2" 'BEGIN { exit !(a > b) }'; }

# The store and the log of the program in the work folder.
setvalue() { sed -i "s/^\"$1\"=dword:.*/\"$1\"=dword:$2/" "$settings"; }
setstring() { sed -i "s|^\"$1\"=.*|\"$1\"=\"$2\"|" "$settings"; }
lines() { sed -e 's/\r$//' -e 's/^.\{25\}//' "$log"; }
count() { lines | grep -c "^$1" || true; }
# The clock as automation reads it, in seconds (needs a session bus).
clock() {
    local v=()
    for p in Stunde Minute Sekunde; do
        v+=("$(gdbus call --session --dest Temparix.Control --object-path /Control \
                 --method org.freedesktop.DBus.Properties.Get Temparix.IControl "$p" |
               sed 's/[^0-9.]//g')")
    done
    awk -v h="${v[0]}" -v m="${v[1]}" -v s="${v[2]}" 'BEGIN { printf "%.3f\n", h * 3600 + m * 60 + s }'
}
