"""A station and the clock it follows, two real programs on one machine: the
station's serial edges (a pseudo-terminal whose modem lines the tests'
library serves) start the clock and take its laps at the edges' moments;
keys pressed in the station's window start, lap and stop the clock, each
once; the station's own clock stands still; a clock gone and back gets what
the station took meanwhile; a station with the view token is refused.

Run through run_station_test.sh, which provides the display and the folders.
"""

import atexit
import json
import os
import re
import shutil
import signal
import subprocess
import sys
import urllib.request

sys.path.insert(0, os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
from testlib import check, log_lines, store_values, live_port, summary, wait_for  # noqa: E402

BIN, WORK, LINES_LIB, MODEMCTL = sys.argv[1:5]
VIEW, CONTROL = "view-5d2c81f0a93e4b17", "control-7e04b9a6c13d5f28"


class Program:
    """One Temparix with a program folder and a settings folder of its own."""

    def __init__(self, name):
        self.folder = os.path.join(WORK, name)
        shutil.copytree(BIN, self.folder)
        self.config = os.path.join(WORK, name + "-config")
        self.settings = os.path.join(self.config, "Brandolimex", "user.reg")
        self.log = os.path.join(self.folder, "Temparix.log")
        self.process = None

    def start(self, extra=None):
        env = dict(os.environ, XDG_CONFIG_HOME=self.config,
                   XDG_STATE_HOME=os.path.join(WORK, os.path.basename(self.folder) + "-state"),
                   **(extra or {}))
        self.process = subprocess.Popen([os.path.join(self.folder, "temparix"), "-log"], env=env,
                                        stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        check(wait_for(lambda: "StopWatch started." in self.lines(), 30), f"{self.folder} started")

    def stop(self):
        self.process.send_signal(signal.SIGTERM)
        self.process.wait(timeout=20)

    def lines(self):
        return log_lines(self.log)

    def store(self, values):
        store_values(self.settings, values)

    def window(self):
        """The program's main window: its title begins with the program's name."""
        found = subprocess.run(["xdotool", "search", "--pid", str(self.process.pid)],
                               capture_output=True, text=True, timeout=10)
        for window in found.stdout.split():
            name = subprocess.run(["xdotool", "getwindowname", window], capture_output=True,
                                  text=True, timeout=10).stdout
            if name.startswith("Temparix V"):
                return window
        return None

    def title(self):
        window = self.window()
        if not window:
            return ""
        return subprocess.run(["xdotool", "getwindowname", window], capture_output=True,
                              text=True, timeout=10).stdout.strip()

    def key(self, name):
        window = wait_for(self.window, 30)
        check(window, f"the window of {self.folder}")
        if not window:
            return
        subprocess.run(["xdotool", "windowfocus", "--sync", window], timeout=20)
        subprocess.run(["xdotool", "key", name], timeout=20)


clock, station = Program("clock"), Program("station")
left = []  # processes to end whatever happens, so the display can end too


@atexit.register
def end_all():
    for process in [clock.process, station.process, *left]:
        if process and process.poll() is None:
            process.kill()
            process.wait()
for p in (clock, station):
    p.start()  # the first run stores every value
    p.stop()
quiet = {"i50": "dword:00000001", "i53": "dword:00000001"}
clock.store(dict(quiet, LiveView="dword:00000001", LivePort="dword:00000000",
                 LiveAddress='"127.0.0.1"', LiveViewToken=f'"{VIEW}"',
                 LiveControlToken=f'"{CONTROL}"'))
clock.start()
port = live_port(clock.log)
check(port, "the clock's live view says its port")


def clock_state():
    """The clock's /api/state; empty while it does not answer."""
    request = urllib.request.Request(f"http://127.0.0.1:{port}/api/state",
                                     headers={"Authorization": "Bearer " + VIEW})
    try:
        with urllib.request.urlopen(request, timeout=5) as response:
            return json.loads(response.read())
    except OSError:
        return {}


# The station's serial port: its lines are the tests' library's.
lines_state = os.path.join(WORK, "modemlines")
holder = subprocess.Popen([MODEMCTL, "hold", lines_state], stdout=subprocess.PIPE, text=True)
left.append(holder)
tty = holder.stdout.readline().strip()
check(tty.startswith("/dev/"), f"a pseudo-terminal: {tty!r}")
lines_env = {"LD_PRELOAD": LINES_LIB, "MODEMLINES_TTY": tty, "MODEMLINES_STATE": lines_state}


def modem(*args):
    return subprocess.run([MODEMCTL, *args[:1], lines_state, *args[1:]], capture_output=True,
                          text=True, timeout=10).stdout.strip()


link = f"http://127.0.0.1:{port}/?token={CONTROL}"
station.store(dict(quiet, StationOf=f'"{link}"', i40=f'"{tty}"', i41="dword:00000001",
                   i42="dword:00000003", i51="dword:00000003"))  # DSR 0 -> 1 start/stop, CTS 0 -> 1 lap
station.start(lines_env)
check(wait_for(lambda: f"Station: connected to 127.0.0.1:{port}." in station.lines(), 30),
      f"the station connects: {station.lines()[-3:]}")
check(f"Station of 127.0.0.1:{port}." in station.lines(), "the station says whose")
check(wait_for(lambda: len(clock_state().get("stations", [])) == 1, 20),
      f"the clock lists its station: {clock_state().get('stations')}")
listed = clock_state()["stations"][0]
check(listed["address"].endswith("127.0.0.1") and 0 < listed["error"] < 5_000_000
      and "-" in listed["name"], f"with its name, address and bound: {listed}")

# Serial edges at the station: the clock's laps at the edges' own moments.
def laps():
    request = urllib.request.Request(f"http://127.0.0.1:{port}/api/laps",
                                     headers={"Authorization": "Bearer " + VIEW})
    with urllib.request.urlopen(request, timeout=5) as response:
        return json.loads(response.read())


check(wait_for(lambda: modem("get", "waiting") == "1", 20), "the station waits on its lines")
modem("flip", "dsr")
check(wait_for(lambda: clock_state().get("running"), 20), "a rising DSR at the station started the clock")
started = int(modem("get", "wake"))
misses = []
for n in range(1, 21):
    check(wait_for(lambda: modem("get", "waiting") == "1", 20), "the station waits again")
    modem("flip", "cts")  # rises: a lap
    if not check(wait_for(lambda: len(laps()) == n, 20), f"the {n}. edge is the clock's {n}. lap"):
        break
    edge = int(modem("get", "wake"))
    misses.append(abs(laps()[n - 1]["seconds"] - (edge - started) / 1e9))
    check(wait_for(lambda: modem("get", "waiting") == "1", 20), "the station waits again")
    modem("flip", "cts")  # falls: nothing
misses.sort()
if misses:
    print("edge to lap, the moments' error over %d edges: median %.3f ms, p99 %.3f ms, worst %.3f ms"
          % (len(misses), misses[len(misses) // 2] * 1e3, misses[int(len(misses) * 0.99)] * 1e3,
             misses[-1] * 1e3))
    check(misses[-1] < 0.001, f"every lap within 1 ms of its edge: worst {misses[-1] * 1e3:.3f} ms")
check(wait_for(lambda: modem("get", "waiting") == "1", 20), "the station waits again")
modem("flip", "dsr")  # falls
check(wait_for(lambda: modem("get", "waiting") == "1", 20), "the station waits again")
edges = len(laps())
modem("flip", "dsr")  # rises: stop
check(wait_for(lambda: not clock_state().get("running"), 20), "the next rising DSR stopped it")
# The stop takes a lap of its own, published a moment after the stop.
check(wait_for(lambda: len(laps()) == edges + 1, 20), f"and took its lap: {len(laps())}")
before = len(laps())

# Space starts the clock, Z takes a lap, Space stops it: at the clock, once each.
station.key("space")
check(wait_for(lambda: clock_state().get("running"), 20), "Space in the station started the clock")
station.key("z")
check(wait_for(lambda: clock_state().get("laps") == before + 1, 20),
      "Z in the station took the clock's lap")
station.key("space")
check(wait_for(lambda: not clock_state().get("running"), 20), "Space again stopped the clock")
state = clock_state()
check(state["laps"] == before + 2 and state["seconds"] > 0,
      f"the lap and the stop's, and a time at the clock: {state}")
check("Key 0x20 pressed." in station.lines() and "Key 0x20 pressed." not in clock.lines(),
      "the keys were the station's")
check(not any(line.startswith("StartStop(") for line in station.lines()),
      "the station's own clock stood still")
check(clock_state()["stations"][0].get("lastCommand") == "startstop",
      f"and its last command: {clock_state()['stations']}")
check(sum(1 for line in clock.lines() if line.startswith("StartStop(")) == 4,
      "the clock started and stopped once for each edge and key")
check(any(re.fullmatch(r"The station's moment within [0-9.]+ ms\.", line) for line in clock.lines()),
      f"the clock logged the moments' bound: {clock.lines()[-12:]}")

check(wait_for(lambda: re.search(r"- Station: verbunden, ± [0-9]+,[0-9] ms$", station.title()), 20),
      f"the station's window says it is connected and how well: {station.title()!r}")

# The clock gone: the station says since when; what it takes waits, and
# reaches the clock when it is back (on the same port).
clock.stop()
check(wait_for(lambda: "Station: nicht verbunden seit " in station.title(), 20),
      f"the station says it lost the clock: {station.title()!r}")
station.key("space")
check(wait_for(lambda: station.title().endswith("wartende Befehle: 1"), 20),
      f"the station says one command waits: {station.title()!r}")
clock.store({"LivePort": "dword:%08x" % port})
clock.start()
check(wait_for(lambda: clock_state().get("running"), 30),
      "the start taken while the clock was gone started it once it was back: "
      f"{station.lines()[-8:]} {clock.lines()[-8:]}")
check(wait_for(lambda: "wartende" not in station.title(), 20), "nothing waits any more")
station.key("space")
check(wait_for(lambda: not clock_state().get("running"), 20), "and the station stops it again")

# A wrong token: the station's commands are refused, and it says so.
station.stop()
station.store({"StationOf": f'"http://127.0.0.1:{port}/?token={VIEW}"'})
station.start()
check(wait_for(lambda: f"Station: connected to 127.0.0.1:{port}." in station.lines(), 30),
      "the station with the view token connects")
station.key("space")
check(wait_for(lambda: any("the control token is needed" in line for line in station.lines()), 20),
      f"its command is refused, and it says why: {station.lines()[-6:]}")
check(not clock_state().get("running"), "the clock did not start")
station.stop()
clock.stop()
holder.kill()
sys.exit(summary())
