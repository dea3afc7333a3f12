"""The journal of the real program, killed with SIGKILL at random moments
while an adapter floods it with laps from four threads.

After each kill the program starts again with -restore. Every lap whose
callback had returned before the kill must be back, in order, at the exact
time of its callback: the adapter notes CLOCK_MONOTONIC before and after each
call, and the clock (started once, never stopped) maps that counter to its
value with one fixed offset, learnt from the first lap. The running clock
must come back running with the time it would have had. Last, a journal cut
inside its last record gives back what came before the cut.

Run through run_kill_test.sh, which provides the display, the bus and the folders.
    kill_test.py <program folder> <work folder> <adapter> [runs]
"""

import json
import os
import random
import re
import shutil
import signal
import struct
import subprocess
import sys
import time
import urllib.error
import urllib.request

import dbus

BIN, WORK, ADAPTER = sys.argv[1], sys.argv[2], sys.argv[3]
RUNS = int(sys.argv[4]) if len(sys.argv) > 4 else 12
NAME, PATH, CONTROL = "Temparix.Control", "/Control", "Temparix.IControl"
SETTINGS = os.path.join(WORK, "config", "Brandolimex", "user.reg")
JOURNAL = os.path.join(WORK, "state", "Temparix", "session.journal")
ACKS = os.path.join(WORK, "acks")
TOKEN = "view-kill-test-5d1e0a77"
# Double rounding of the clock's sums; the windows themselves are exact.
EPS = 2e-6

bus = dbus.SessionBus()
rng = random.Random(int(os.environ.get("KILL_TEST_SEED", str(time.time_ns()))))
sys.path.insert(0, os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
from testlib import fail, failures, live_port, live_ports, wait_for  # noqa: E402

# The program picks the port (its setting 0) and logs it at each start.
PORT = 0


def get(path):
    request = urllib.request.Request(f"http://127.0.0.1:{PORT}{path}")
    request.add_header("Authorization", "Bearer " + TOKEN)
    try:
        with urllib.request.urlopen(request, timeout=10) as response:
            return json.loads(response.read())
    except (urllib.error.URLError, ConnectionError):
        return None


def has_owner():
    return bool(bus.get_object("org.freedesktop.DBus", "/org/freedesktop/DBus").NameHasOwner(
        NAME, dbus_interface="org.freedesktop.DBus"))


folder = os.path.join(WORK, "program")
shutil.copytree(BIN, folder)
program = os.path.join(folder, "temparix")
LOG = os.path.join(folder, "Temparix.log")
if os.path.exists(LOG):
    os.remove(LOG)  # a log the build folder holds is not this run's


def start(run, restore=True):
    global PORT
    said = len(live_ports(LOG))
    env = dict(os.environ, TEST_ADAPTER_THREADS="4", TEST_ADAPTER_CALLS="100",
               TEST_ADAPTER_CODES="-4", TEST_ADAPTER_PAUSE_US="1000",
               TEST_ADAPTER_GO=os.path.join(WORK, f"go-{run}"), TEST_ADAPTER_ACKS=ACKS)
    args = [program] + (["-restore"] if restore else [])
    process = subprocess.Popen(args, env=env, stdout=subprocess.DEVNULL,
                               stderr=subprocess.DEVNULL)
    if run > 0:
        PORT = live_port(LOG, said) or 0
    if not wait_for(lambda: has_owner() and (run == 0 or get("/api/state") is not None), 30):
        fail(f"run {run}: the program did not come up")
    return process


def acknowledged():
    """(before, after) in ns of every call that returned 1, in order."""
    with open(ACKS, encoding="ascii") as f:
        lines = [line.split() for line in f.read().splitlines()]
    return [(int(b), int(a)) for b, a, result in lines if result == "1"]


def match(laps, acks, offset):
    """Each acknowledged lap in `laps`, in order, at its exact time. Returns
    the number found and a description of the first missing one."""
    lo, hi = offset
    at = 0
    for k, (before, after) in enumerate(acks):
        earliest, latest = before / 1e9 + lo - EPS, after / 1e9 + hi + EPS
        while at < len(laps) and laps[at]["seconds"] < earliest:
            at += 1  # a lap accepted whose callback had not returned yet
        if at >= len(laps) or laps[at]["seconds"] > latest:
            got = laps[at]["seconds"] if at < len(laps) else None
            return k, f"lap {k + 1} of {len(acks)} acknowledged: wanted {earliest:.6f}..{latest:.6f}, found {got}"
        at += 1
    return len(acks), ""


# A first run writes the store; the adapter and the live view go into it.
process = start(0, restore=False)
process.send_signal(signal.SIGTERM)
process.wait(timeout=20)
with open(SETTINGS, encoding="utf-8") as f:
    store = f.read()
values = {"i50": "dword:00000001", "i53": "dword:00000001", "i58": f'"{ADAPTER}"', "LiveView": "dword:00000001",
          "LivePort": "dword:00000000", "LiveAddress": '"127.0.0.1"',
          "LiveViewToken": f'"{TOKEN}"'}
for name, value in values.items():
    store, count = re.subn(r'"%s"=[^\r\n]*' % name, lambda m: f'"{name}"={value}', store)
    if count != 1:
        fail(f"the store has no {name}")
with open(SETTINGS, "w", encoding="utf-8") as f:
    f.write(store)

process = start(1, restore=False)
control = bus.get_object(NAME, PATH)
control.Start(dbus.Int32(1), dbus_interface=CONTROL)
if not wait_for(lambda: (get("/api/state") or {}).get("running")):
    fail("the clock did not start")

offset = None
summary = []
for run in range(1, RUNS + 1):
    open(os.path.join(WORK, f"go-{run}"), "w").close()
    time.sleep(rng.uniform(0.02, 0.35))
    process.send_signal(signal.SIGKILL)
    process.wait()
    acks = acknowledged()
    if os.environ.get("KEEP_WORK"):
        shutil.copy(JOURNAL, f"{JOURNAL}.killed-{run}")

    process = start(run + 1)
    if not wait_for(lambda: (get("/api/state") or {}).get("running")):
        fail(f"run {run}: the clock did not come back running")
    laps = get("/api/laps") or []
    before = time.monotonic_ns()
    state = get("/api/state") or {}
    after = time.monotonic_ns()
    if offset is None and acks and laps:
        # The first lap ever is the first acknowledged one.
        offset = (laps[0]["seconds"] - acks[0][1] / 1e9, laps[0]["seconds"] - acks[0][0] / 1e9)
    found, missing = match(laps, acks, offset) if offset else (0, "no lap to learn from")
    if found != len(acks):
        fail(f"run {run}: {missing}")
    if not state.get("running"):
        fail(f"run {run}: the clock came back standing")
    elif offset:
        lo, hi = before / 1e9 + offset[0] - EPS, after / 1e9 + offset[1] + EPS
        if not lo <= state["seconds"] <= hi:
            fail(f"run {run}: the clock came back at {state['seconds']:.6f}, not in {lo:.6f}..{hi:.6f}")
    summary.append(f"{len(acks)}/{len(laps)}")

def set_aside():
    return [f for f in os.listdir(os.path.dirname(JOURNAL)) if f.endswith(".csv")]


# A journal cut inside its last record: what came before comes back.
open(os.path.join(WORK, f"go-{RUNS + 1}"), "w").close()
time.sleep(0.2)
process.send_signal(signal.SIGKILL)
process.wait()
acks = acknowledged()
with open(JOURNAL, "rb") as f:
    data = f.read()
ends, at = [], 0
while at + 8 <= len(data):
    size = struct.unpack_from("<I", data, at)[0]
    if size == 0 or at + size > len(data):
        break
    at += size
    ends.append(at)
with open(JOURNAL, "r+b") as f:
    f.truncate(ends[-1] - 3)
process = start(RUNS + 2)
wait_for(lambda: (get("/api/state") or {}).get("running"))
laps = get("/api/laps") or []
found, missing = match(laps, acks, offset) if offset else (0, "no offset")
if found < len(acks) - 1:
    fail(f"cut journal: {missing}")
# Its new journal begun (the copy it set aside gone): a kill before that
# leaves the copy, as it should, and the end's check would find it.
if not wait_for(lambda: not set_aside(), 20):
    fail(f"the cut journal's session is still set aside: {set_aside()}")

# Killed once more and started as a person would, without -restore: the
# question comes up, Enter restores.
process.send_signal(signal.SIGKILL)
process.wait()
process = start(RUNS + 3, restore=False)


def question():
    found = subprocess.run(["xdotool", "search", "--onlyvisible", "--name",
                            "^(Sitzung wiederherstellen|Restore session)$"],
                           capture_output=True, text=True)
    return found.stdout.split()[0] if found.stdout.split() else None


box = wait_for(question, 40)
if not box:
    shown = subprocess.run(["xdotool", "search", "--name", "."], capture_output=True, text=True)
    names = [subprocess.run(["xdotool", "getwindowname", w], capture_output=True,
                            text=True).stdout.strip() for w in shown.stdout.split()]
    with open(os.path.join(folder, "Temparix.log"), encoding="latin-1") as f:
        tail = f.read().splitlines()[-12:]
    fail(f"no question after an unclean end; windows {names}; the log ends {tail}")
else:
    subprocess.run(["xdotool", "windowfocus", "--sync", box, "key", "Return"], check=False)
    if not wait_for(lambda: len(get("/api/laps") or []) == len(laps)):
        fail(f"the answer restored {len(get('/api/laps') or [])} laps, not {len(laps)}")
    if not (get("/api/state") or {}).get("running"):
        fail("the answer did not bring the clock back running")

# The copy set aside goes once the new journal has begun, a moment after the restore.
wait_for(lambda: not set_aside(), 10)
aside = set_aside()
if aside:
    fail(f"a restored session is still set aside: {aside}")
process.send_signal(signal.SIGTERM)
if process.wait(timeout=20) != 0:
    fail("the program did not end cleanly")
with open(JOURNAL, "rb") as f:
    data = f.read()
if len(data) > 64 * len(laps) * 2 + 4096:
    fail(f"the journal of a clean end is {len(data)} bytes for {len(laps)} laps")

print(f"kill -9 runs (acknowledged/restored laps): {' '.join(summary)}; "
      f"after the cut {len(laps)} laps for {len(acks)} acknowledged")
if failures:
    print(f"{len(failures)} failures", file=sys.stderr)
    sys.exit(1)
print("all kill runs passed")
