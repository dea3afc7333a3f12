#!/usr/bin/env bash
# Adapters in the real program, as their writers would use them: a library
# built with cc from the header beside the program alone, calling back from
# four threads in turns and then in a flood, drives the clock (profile 3);
# the sample adapter named by its bare file name obeys lines written into its
# FIFO; adapter-check passes the good library and fails one without "Start";
# a text file or a library without "Start" gives its box and the program
# runs on. Run on a session bus of its own (private_bus.sh).
#   adapter_test.sh <folder with temparix and its data files>
bus=$DBUS_SESSION_BUS_ADDRESS
source "$(dirname "$0")/xvfb_lib.sh"
export DBUS_SESSION_BUS_ADDRESS=$bus
main_title="Temparix V 8.15.4 - Profil <3> "
export XDG_RUNTIME_DIR=$work/runtime
mkdir -m 700 "$XDG_RUNTIME_DIR"

# The adapter a writer builds from the header alone.
cat >"$work/turns.c" <<'SOURCE'
#include <pthread.h>
#include <stdio.h>
#include <stdlib.h>
#include <unistd.h>

#include "temparix_adapter.h"

static TemparixAdapterCallback callback;
static pthread_t driver;
static int stopping;
static int turn;
static pthread_mutex_t lock = PTHREAD_MUTEX_INITIALIZER;
static pthread_cond_t moved = PTHREAD_COND_INITIALIZER;
static const int32_t turns[] = {TEMPARIX_CMD_START, TEMPARIX_CMD_LAP, TEMPARIX_CMD_LAP,
                                TEMPARIX_CMD_LAP, TEMPARIX_CMD_STOP};

static void Note(const char* text) {
    FILE* f = fopen(getenv("ADAPTER_LOG"), "a");
    if (f) fprintf(f, "%s\n", text), fclose(f);
}
static void* Turns(void* arg) {
    const long me = (long)arg;
    pthread_mutex_lock(&lock);
    for (;;) {
        while (turn < 5 && turn % 4 != me) pthread_cond_wait(&moved, &lock);
        if (turn >= 5) break;
        callback(0, turns[turn++]);
        usleep(50000); /* the commands come 50 ms apart */
        pthread_cond_broadcast(&moved);
    }
    pthread_mutex_unlock(&lock);
    return NULL;
}
static void* Flood(void* arg) {
    (void)arg;
    for (int i = 0; i < 250; ++i) callback(0, TEMPARIX_CMD_LAP);
    return NULL;
}
static void* Drive(void* arg) {
    (void)arg;
    pthread_t t[4];
    for (long i = 0; i < 4; ++i) pthread_create(&t[i], NULL, Turns, (void*)i);
    for (int i = 0; i < 4; ++i) pthread_join(t[i], NULL);
    while (!__atomic_load_n(&stopping, __ATOMIC_SEQ_CST) && access(getenv("ADAPTER_GO"), F_OK) != 0)
        usleep(10000);
    if (__atomic_load_n(&stopping, __ATOMIC_SEQ_CST)) return NULL;
    callback(0, TEMPARIX_CMD_START);
    for (long i = 0; i < 4; ++i) pthread_create(&t[i], NULL, Flood, NULL);
    for (int i = 0; i < 4; ++i) pthread_join(t[i], NULL);
    callback(0, TEMPARIX_CMD_STOP);
    return NULL;
}

TEMPARIX_ADAPTER_EXPORT int32_t TEMPARIX_ADAPTER_CALL Start(const char* profile, intptr_t reserved,
                                                            TemparixAdapterCallback cb) {
    (void)reserved;
    if (!profile) {
        __atomic_store_n(&stopping, 1, __ATOMIC_SEQ_CST);
        pthread_join(driver, NULL);
        Note("stop");
        return 0;
    }
    char line[64];
    snprintf(line, sizeof line, "start '%s'", profile);
    Note(line);
    callback = cb;
    return pthread_create(&driver, NULL, Drive, NULL) == 0 ? 0 : -1;
}
SOURCE
cc -fvisibility=hidden -fPIC -shared -pthread -I"$work/program" \
    -o "$work/turns.so" "$work/turns.c" || fail "the adapter does not build from the header alone"
printf '#include "temparix_adapter.h"\nTEMPARIX_ADAPTER_EXPORT int Begin(void) { return 0; }\n' >"$work/nostart.c"
cc -fvisibility=hidden -fPIC -shared -I"$work/program" -o "$work/nostart.so" "$work/nostart.c" ||
    fail "the library without Start does not build"
export ADAPTER_LOG=$work/adapter.log ADAPTER_GO=$work/go

# adapter-check
"$work/program/adapter-check" "$work/turns.so" --profile 3 >"$work/check.out" ||
    fail "adapter-check refused the good adapter: $(cat "$work/check.out")"
grep -q "callbacks: 5 accepted (start 1, stop 1, reset 0, lap 3)" "$work/check.out" ||
    fail "adapter-check saw other callbacks: $(cat "$work/check.out")"
"$work/program/adapter-check" "$work/nostart.so" >"$work/check.out" &&
    fail "adapter-check passed a library without Start"
grep -q 'FAIL "Start" has C linkage' "$work/check.out" || fail "adapter-check said: $(cat "$work/check.out")"
rm -f "$ADAPTER_LOG"

# A store for profile 3, then the adapter set in it.
start_titled "$main_title" -3
close_notice
kill -TERM "$app"
wait "$app" || fail "the first run did not end cleanly"
setadapter() { setstring i58 "$1"; }
setvalue i53 00000001  # logging on
setvalue i50 00000001  # no notice
commands() { lines | grep -E '^(StartStop\(|Zwischenzeit\(\)|Reset\(\))' || true; }

setadapter "$work/turns.so"
start_titled "$main_title" -3
wait_for "[ \$(commands | wc -l) -ge 6 ]" || fail "the turns did not arrive: $(commands | paste -sd' ')"
[ "$(commands | paste -sd' ')" = "StartStop(Start) Zwischenzeit() Zwischenzeit() Zwischenzeit() StartStop(Stop) Zwischenzeit()" ] ||
    fail "the turns came as: $(commands | paste -sd' ')"
[ "$(head -n 1 "$ADAPTER_LOG")" = "start '3'" ] || fail "the adapter got: $(cat "$ADAPTER_LOG")"
first=$(clock)
# Each command acts as of its callback: the clock holds the 4 x 50 ms from
# the Start callback to the Stop callback, however late the window took them.
above "$first" 0.199 || fail "the stopped clock reads $first"
touch "$ADAPTER_GO"
wait_for "[ \$(commands | grep -c 'StartStop(Stop)') -eq 2 ]" || fail "the flood did not end with a stop"
[ "$(commands | grep -c 'Zwischenzeit()')" -eq $((4 + 1000 + 1)) ] ||
    fail "$(commands | grep -c 'Zwischenzeit()') laps logged for 1005 sent"
[ "$(commands | grep -c 'StartStop(Start)')" -eq 2 ] || fail "starts: $(commands | grep -c 'StartStop(Start)')"
above "$(clock)" "$first" || fail "the clock did not count on over D-Bus: $(clock)"
kill -TERM "$app"
wait "$app" || fail "the program did not end with status 0"
[ "$(tail -n 1 "$ADAPTER_LOG")" = "stop" ] || fail "no stop request at the end: $(cat "$ADAPTER_LOG")"

# The sample adapter by its bare name, beside the program.
setadapter temparix-fifo-adapter.so
rm -f "$log"
start_titled "$main_title" -3
fifo=$XDG_RUNTIME_DIR/temparix/fifo-adapter3
wait_for "[ -p '$fifo' ]" || fail "no FIFO at $fifo"
printf 'start\n' >"$fifo"
wait_for "[ \$(commands | grep -c 'StartStop(Start)') -eq 1 ]" || fail "'start' did not start: $(lines | tail -3)"
printf '  STOP\r\nbogus\n' >"$fifo"
wait_for "[ \$(commands | grep -c 'StartStop(Stop)') -eq 1 ]" || fail "' STOP' did not stop"
kill -TERM "$app"
wait "$app" || fail "the program did not end with status 0"
[ ! -e "$fifo" ] || fail "the FIFO was left behind"

# What is no adapter: its box, and the program runs on.
# The box's text is the unit tests' business; here: it shows, and closes.
echo "no library" >"$work/text.so"
for library in "$work/text.so" "$work/nostart.so"; do
    setadapter "$library"
    start_titled "$main_title" -3
    close_box Information
    gdbus call --session --dest Temparix.Control --object-path /Control \
        --method Temparix.IControl.Start 1 >/dev/null || fail "automation does not answer after the box"
    wait_for "lines | grep -q '^StartStop(Start)'" || fail "the clock does not start after the box"
    kill -TERM "$app"
    wait "$app" || fail "the program did not end with status 0"
    rm -f "$log"
done
echo "adapter checks passed"
