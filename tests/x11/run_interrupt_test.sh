#!/usr/bin/env bash
# tools/run ended with Ctrl+C, as the README says: the terminal's interrupt
# goes to the whole foreground process group, and the settings must be saved
# all the same, also after a first start.
#   run_interrupt_test.sh <source folder> <folder with temparix and its data files>
# tools/run runs from a tree of the test's own around the built program: the
# test builds nothing, and nothing in the build tree changes under other tests.
set -euo pipefail
work=$(mktemp -d)
root=$work/tree
mkdir -p "$root/tools" "$root/build"
cp "$1/tools/run" "$1/tools/install-deps" "$1/tools/screenshot" "$root/tools/"
printf '#!/bin/sh\n# Built already.\n' >"$root/tools/build"
chmod +x "$root/tools/build"
ln -s "$2" "$root/build/bin"
runner=
cleanup() {
    if [ -n "$runner" ]; then
        # The script ends what it started in sessions of their own on TERM.
        kill -TERM "$runner" 2>/dev/null || true
        for _ in $(seq 100); do kill -0 "$runner" 2>/dev/null || break; sleep 0.1; done
        kill -KILL "$runner" 2>/dev/null || true
    fi
    rm -rf "$work"
}
trap cleanup EXIT
fail() { echo "FAIL: $*" >&2; cat "$work/out" >&2 || true; exit 1; }

export XDG_CONFIG_HOME=$work/config XDG_STATE_HOME=$work/state XDG_DATA_HOME=$work/data
unset DISPLAY
# A process group of its own, as a terminal gives its foreground job, with
# the interrupt at its default (a background job of a script ignores it).
/usr/bin/python3 -c '
import os, signal, sys
signal.signal(signal.SIGINT, signal.SIG_DFL)
os.setsid()
os.execv(sys.argv[1], sys.argv[1:])' "$root/tools/run" >"$work/out" 2>&1 &
runner=$!
for _ in $(seq 1200); do
    grep -q "Press Ctrl+C" "$work/out" 2>/dev/null && break
    kill -0 "$runner" 2>/dev/null || fail "tools/run ended on its own"
    sleep 0.1
done
grep -q "Press Ctrl+C" "$work/out" || fail "tools/run did not start the program"
kill -INT -- "-$runner"
for _ in $(seq 300); do kill -0 "$runner" 2>/dev/null || break; sleep 0.1; done
kill -0 "$runner" 2>/dev/null && fail "tools/run did not end on Ctrl+C"
wait "$runner" || true
runner=
store=$work/config/Brandolimex/user.reg
[ -f "$store" ] || fail "no settings were saved"
grep -q '"i1"=dword:' "$store" || fail "the saved settings lack the window: $(cat "$store")"
grep -q "X11 connection broke" "$work/out" && fail "the X server went before the program"
echo PASS
