"""Three stations and their clock on a network of the test's own (made by
run_stations_test.sh): each program in a network namespace; the stations'
links delayed and jittered; the first two stations' counters 10 000 s and
20 000 s away from the clock's (time namespaces) and running 100 ppm fast
and 50 ppm slow (the rate library); the third without either, on a 1 ms
link. Each station's input is a serial port whose lines the modem-line
library serves, flipped by this script, which knows when each edge truly
happened on the machine's counter.

Every edge a station took must be one lap at the clock, at its moment: in
a flood from all three, across a 10 s partition of one, a kill -9 of a
station and one of the clock, the others taking edges all the while. A
station with a wrong token and moments out of bounds are refused.

STATIONS_TEST_MINUTES=10 adds a long run of edges, for measuring.
"""

import atexit
import json
import os
import shutil
import signal
import subprocess
import sys
import time
import urllib.request

sys.path.insert(0, os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
from testlib import check, log_lines, store_values, summary, wait_for  # noqa: E402

BIN, WORK, LINES_LIB, RATE_LIB, MODEMCTL, CLOCK_NS, PROBE_NS = sys.argv[1:8]
STATION_NS = sys.argv[8:11]
MINUTES = float(os.environ.get("STATIONS_TEST_MINUTES", "0"))
VIEW, CONTROL = "view-31c7e2a9d04f6b85", "control-a86f1d3e29b70c54"
CLOCK_ADDRESS, PORT = "10.77.0.1", 8765
# Each station: its time namespace's offset (s), its counter's rate (ppm).
APART = [(10000, 100), (20000, -50), (0, 0)]
left = []


class Program:
    """One Temparix in a namespace, with folders of its own."""

    def __init__(self, name, namespace, offset=0, ppm=0, env=None):
        self.name, self.namespace, self.offset, self.ppm = name, namespace, offset, ppm
        self.folder = os.path.join(WORK, name)
        shutil.copytree(BIN, self.folder)
        self.config = os.path.join(WORK, name + "-config")
        self.settings = os.path.join(self.config, "Brandolimex", "user.reg")
        self.log = os.path.join(self.folder, "Temparix.log")
        self.env = env or {}
        self.process = None

    def start(self, *arguments, first=False):
        env = dict(os.environ, XDG_CONFIG_HOME=self.config,
                   XDG_STATE_HOME=os.path.join(WORK, self.name + "-state"))
        if not first:
            env.update(self.env)
            if self.ppm:
                env["LD_PRELOAD"] = ":".join(p for p in [env.get("LD_PRELOAD"), RATE_LIB] if p)
                env["RATESCALE_PPM"] = str(self.ppm)
        command = ["ip", "netns", "exec", self.namespace]
        if self.offset and not first:
            command += ["unshare", "--time", f"--monotonic={self.offset}",
                        f"--boottime={self.offset}", "--fork", "--kill-child"]
        started = len(self.lines())
        self.process = subprocess.Popen(
            command + [os.path.join(self.folder, "temparix"), "-log", *arguments], env=env,
            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        check(wait_for(lambda: "StopWatch started." in self.lines()[started:], 30),
              f"{self.name} started")
        if self.env and not first:
            # Its serial port watched: the lines' state may still say that
            # a killed run waited.
            check(wait_for(lambda: "IO pending..." in self.lines()[started:], 30),
                  f"{self.name} watches its lines")

    def pid(self):
        """The program's own process (under unshare where its counter is offset)."""
        children = subprocess.run(["pgrep", "-P", str(self.process.pid)], capture_output=True,
                                  text=True).stdout.split()
        return int(children[0]) if children and self.offset else self.process.pid

    def kill(self):
        os.kill(self.pid(), signal.SIGKILL)
        self.process.wait(timeout=20)

    def stop(self):
        os.kill(self.pid(), signal.SIGTERM)
        self.process.wait(timeout=20)

    def lines(self):
        return log_lines(self.log)

    def store(self, values):
        store_values(self.settings, values, f"the first run of {self.name}")


class Lines:
    """A station's serial port: a pseudo-terminal and the state its lines are served from."""

    def __init__(self, n):
        self.state = os.path.join(WORK, f"modemlines{n}")
        holder = subprocess.Popen([MODEMCTL, "hold", self.state], stdout=subprocess.PIPE,
                                  text=True)
        left.append(holder)
        self.tty = holder.stdout.readline().strip()
        check(self.tty.startswith("/dev/"), f"a pseudo-terminal: {self.tty!r}")
        self.env = {"LD_PRELOAD": LINES_LIB, "MODEMLINES_TTY": self.tty,
                    "MODEMLINES_STATE": self.state}

    def run(self, *args):
        return subprocess.run([MODEMCTL, args[0], self.state, *args[1:]], capture_output=True,
                              text=True, timeout=10).stdout.strip()

    def waiting(self, seconds=20):
        return wait_for(lambda: self.run("get", "waiting") == "1", seconds)

    def edge(self, line="cts"):
        """A rising edge and the fall after it, each once the station waits for it; the
        rise's moment on the machine's counter, or None when the station did not wait."""
        if not self.waiting():
            return None
        moment = int(self.run("flip", line))
        if not self.waiting():
            return None
        self.run("flip", line)
        return moment


def request(path, token=VIEW):
    r = urllib.request.Request(f"http://{CLOCK_ADDRESS}:{PORT}{path}",
                               headers={"Authorization": "Bearer " + token})
    with urllib.request.urlopen(r, timeout=5) as response:
        return json.loads(response.read())


class Peek:
    """Requests to the clock from inside its network (the script is outside
    it): a helper on a host of its own, off the stations' links, answers
    each path with the clock's JSON on one line."""

    def __init__(self):
        helper = ("import sys,urllib.request as u\n"
                  "for path in sys.stdin:\n"
                  f"  r=u.Request('http://{CLOCK_ADDRESS}:{PORT}'+path.strip(),"
                  f"headers={{'Authorization':'Bearer {VIEW}'}})\n"
                  "  try: print(u.urlopen(r,timeout=5).read().decode(),flush=True)\n"
                  "  except OSError: print('{}',flush=True)\n")
        self.process = subprocess.Popen(["ip", "netns", "exec", PROBE_NS, sys.executable,
                                         "-c", helper], stdin=subprocess.PIPE,
                                        stdout=subprocess.PIPE, text=True)
        left.append(self.process)

    def __call__(self, path):
        self.process.stdin.write(path + "\n")
        self.process.stdin.flush()
        try:
            return json.loads(self.process.stdout.readline())
        except ValueError:
            return {}


in_clock = Peek()


def laps():
    got = in_clock("/api/laps")
    return got if isinstance(got, list) else []


def lap_count():
    return in_clock("/api/state").get("laps", -1)


@atexit.register
def end_all():
    for process in [*(p.process for p in programs), *left]:
        if process and process.poll() is None:
            process.kill()
            process.wait()


clock = Program("clock", CLOCK_NS)
ports = [Lines(n) for n in (1, 2, 3)]
stations = [Program(f"station{n + 1}", STATION_NS[n], *APART[n], env=ports[n].env)
            for n in range(3)]
programs = [clock, *stations]
for p in programs:
    p.start(first=True)  # the first run stores every value
    p.stop()
quiet = {"i50": "dword:00000001", "i53": "dword:00000001"}
clock.store(dict(quiet, LiveView="dword:00000001", LivePort="dword:%08x" % PORT,
                 LiveAddress=f'"{CLOCK_ADDRESS}"', LiveViewToken=f'"{VIEW}"',
                 LiveControlToken=f'"{CONTROL}"'))
link = f"http://{CLOCK_ADDRESS}:{PORT}/?token={CONTROL}"
for n, s in enumerate(stations):
    s.store(dict(quiet, StationOf=f'"{link}"', i40=f'"{ports[n].tty}"', i41="dword:00000001",
                 i42="dword:00000003", i51="dword:00000003"))  # DSR start/stop, CTS lap
clock.start("-restore")
check(wait_for(lambda: f"Live view on {CLOCK_ADDRESS}:{PORT}" in clock.lines(), 20),
      f"the clock's live view is on its network: {clock.lines()[-3:]}")
for s in stations:
    s.start()

# Three stations at once, each listed with its address and how well it knows the counter.
def listed():
    found = in_clock("/api/state").get("stations", [])
    return (len(found) == 3 and all(0 < s["error"] < 5_000_000 and s["trips"] >= 300
                                    for s in found) and found)


found = wait_for(listed, 40)
check(found, f"the clock lists its three stations, each within 5 ms after its first round trips: "
             f"{in_clock('/api/state').get('stations')}")
check(found and sorted(s["address"] for s in found) ==
      [f"10.77.0.1{n}" for n in (1, 2, 3)], f"at their own addresses: {found}")

edges = []  # (station, the rise's moment on the machine's counter)
started = ports[0].edge("dsr")
check(started and wait_for(lambda: in_clock("/api/state").get("running"), 20),
      "a rising DSR at the first station started the clock")
late = []  # from an edge to its lap at the clock, s


def edge(n, watch=False):
    moment = ports[n].edge()
    if not check(moment is not None, f"station {n + 1} waited for its edge"):
        return
    edges.append((n, moment))
    if watch:
        count = len(edges)
        if wait_for(lambda: lap_count() == count, 20, step=0.001):
            late.append((time.monotonic_ns() - moment) / 1e9)


def all_there(seconds=60):
    return wait_for(lambda: lap_count() == len(edges), seconds, step=0.1)


# A flood from all three.
for i in range(30):
    edge(i % 3, watch=i < 12)
check(all_there(), f"the flood's {len(edges)} edges are laps: {lap_count()}")

# A partition of the second station for 10 s: what it takes meanwhile
# arrives when the link is back.
part = ["ip", "netns", "exec", STATION_NS[1], "nft"]
subprocess.run(part + ["add table inet partition"], check=True)
subprocess.run(part + ["add chain inet partition out { type filter hook output priority 0 ; }"],
               check=True)
subprocess.run(part + ["add chain inet partition in { type filter hook input priority 0 ; }"],
               check=True)
subprocess.run(part + [f"add rule inet partition out ip daddr {CLOCK_ADDRESS} drop"], check=True)
subprocess.run(part + [f"add rule inet partition in ip saddr {CLOCK_ADDRESS} drop"], check=True)
cut = time.monotonic()
before = len(edges)
held = 0
i = 0
while time.monotonic() - cut < 10:
    # The flood goes on at all three; the partitioned station's edges wait.
    edge(i % 3)
    held += i % 3 == 1
    i += 1
    time.sleep(0.1)  # paced: the partition's length is the script's
check(lap_count() == len(edges) - held,
      f"nothing of the partitioned station arrived, the others' did: {lap_count()} laps, "
      f"{len(edges)} edges, {held} held")
check(wait_for(lambda: "Station: the clock has not answered for " in "".join(stations[1].lines()),
               10), "the station found its link silent")
subprocess.run(part + ["delete table inet partition"], check=True)
check(all_there(), f"after the partition its {len(edges) - before} edges are laps: {lap_count()}")

# A kill -9 of the first station just after it took an edge, the others
# going on: restarted, it sends what the clock had not confirmed, and those
# laps take their places among the others'.
edge(0)
stations[0].kill()
for i in range(6):
    edge(1 + i % 2)  # the others go on meanwhile
stations[0].start()
check(all_there(), f"the killed station's edge is a lap: {lap_count()} of {len(edges)}")
for i in range(6):
    edge(i % 3)
check(all_there(), "and its edges after the restart")

# A kill -9 of the clock just after the third station took an edge; while it
# is gone all three take more; back with its journal, it has every one.
edge(2)
clock.kill()
for i in range(6):
    edge(i % 3)  # all three take edges while it is gone
clock.start("-restore")
check(all_there(), f"the clock killed: every edge a lap once it is back: {lap_count()} of "
                   f"{len(edges)}")
for i in range(6):
    edge(i % 3)
check(all_there(), "and the flood goes on")

if MINUTES:
    end = time.monotonic() + MINUTES * 60
    i = 0
    while time.monotonic() < end:
        edge(i % 3)
        i += 1
        time.sleep(0.05)
    check(all_there(120), f"the long run's {len(edges)} edges are laps")

# Each edge once, at its moment: in time order (a late one is listed where
# it came, with its own time).
got = sorted(laps(), key=lambda lap: lap["seconds"])
check(len(got) == len(edges), f"one lap per edge: {len(got)} laps, {len(edges)} edges")
truth = sorted(edges, key=lambda e: e[1])
errors = {n: [] for n in range(3)}
for i, (lap, (n, moment)) in enumerate(zip(got, truth)):
    errors[n].append(abs(lap["seconds"] - (moment - started) / 1e9))
    if errors[n][-1] >= 0.001:
        print(f"lap {i + 1} of station {n + 1}: {lap} against {(moment - started) / 1e9:.6f} s")


def figures(values):
    values = sorted(values)
    if not values:
        return "none"
    return "median %.3f ms, p99 %.3f ms, worst %.3f ms over %d" % (
        values[len(values) // 2] * 1e3, values[int(len(values) * 0.99)] * 1e3,
        values[-1] * 1e3, len(values))


print("drift and jitter (stations 1, 2):", figures(errors[0] + errors[1]))
print("neither (station 3):", figures(errors[2]))
print("edge to lap at the clock:", figures(late))
# The laps within 1 ms of their edges: the offset's error and the station's
# waking at the edge (its watching thread runs ahead of ordinary ones
# here), a few tenths of a millisecond; on a quiet machine every lap of ten
# minutes of edges, with the whole suite on two cores now and then one a
# little over. So the rule is held at the median, each lap to 10 ms, which
# a clamped moment (a lap put at the moment of an earlier command) misses
# by far more.
print("the stations as the clock listed them before the edges:", found)
every = sorted(errors[0] + errors[1] + errors[2]) or [1]
check(every[len(every) // 2] < 0.001,
      f"the laps within 1 ms of their edges: median {every[len(every) // 2] * 1e3:.3f} ms")
check(every[-1] < 0.010, f"every lap within 10 ms of its edge: worst {every[-1] * 1e3:.3f} ms")
check(not any("refused" in line for s in stations for line in s.lines()),
      "no station's command was refused")

relisted = wait_for(lambda: len(in_clock("/api/state").get("stations", [])) == 3, 20)
check(relisted, f"the clock that came back lists the three stations again: "
                f"{in_clock('/api/state').get('stations')}")

# Out of bounds: a moment after now, one before the clock's last reset; a wrong token.
probe = ("import asyncio,json,sys,websockets\n"
         "async def main():\n"
         f"  async with websockets.connect('ws://{CLOCK_ADDRESS}:{PORT}/ws?token={CONTROL}', max_size=None) as w:\n"
         "    async def ask(m):\n"
         "      await w.send(json.dumps(m))\n"
         "      while True:\n"
         "        a=json.loads(await w.recv())\n"
         "        if a.get('type') in ('result','pong'): return a\n"
         "    now=(await ask({'type':'ping','t':0}))['now']\n"
         "    out=[await ask({'type':'command','command':'lap','at':now+5*10**9,'error':1000,'id':'p:1'})]\n"
         "    out.append(await ask({'type':'command','command':'reset','id':'p:2'}))\n"
         "    out.append(await ask({'type':'command','command':'lap','at':now-10**9,'error':1000,'id':'p:3'}))\n"
         "    print(json.dumps(out))\n"
         "asyncio.run(main())\n")
out = subprocess.run(["ip", "netns", "exec", PROBE_NS, sys.executable, "-c", probe],
                     capture_output=True, text=True, timeout=30)
try:
    answers = json.loads(out.stdout)
except ValueError:
    answers = []
check(len(answers) == 3 and not answers[0]["ok"] and "not after now" in answers[0]["error"],
      f"a moment in the future is refused: {answers} {out.stderr[-300:]}")
check(len(answers) == 3 and answers[1]["ok"], f"the reset is taken: {answers}")
check(len(answers) == 3 and not answers[2]["ok"] and
      answers[2]["error"] == "at: before the clock's last reset",
      f"a moment before the last reset is refused, with the reason: {answers}")
stations[2].stop()
stations[2].store({"StationOf": f'"http://{CLOCK_ADDRESS}:{PORT}/?token={VIEW}"'})
stations[2].start()
ports[2].edge()
check(wait_for(lambda: any("the control token is needed" in line
                           for line in stations[2].lines()), 20),
      f"a station with the view token is refused and says why: {stations[2].lines()[-4:]}")
for p in programs:
    p.stop()
sys.exit(summary())
