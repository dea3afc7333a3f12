"""Measures the live view against the real program (not a test: it prints figures).

  bench/live_bench.sh [seconds per CPU phase, default 20]

- command (D-Bus StartStop) -> the browser's display changed: median and p99,
- the browser's shown time against the program's, sampled for a minute,
- the program's CPU with 0, 10 and 200 viewers against the running clock alone.
"""

import asyncio
import json
import os
import re
import shutil
import signal
import socket
import statistics
import subprocess
import sys
import threading
import time
import urllib.request

import dbus
import websockets
from selenium import webdriver
from selenium.webdriver.chrome.options import Options
from selenium.webdriver.chrome.service import Service

BIN, WORK, PHASE = sys.argv[1], sys.argv[2], float(sys.argv[3])
NAME, PATH, CONTROL = "Temparix.Control", "/Control", "Temparix.IControl"
VIEW, COMMAND = "bench-view-token", "bench-control-token"
SETTINGS = os.path.join(WORK, "config", "Brandolimex", "user.reg")
bus = dbus.SessionBus()


def free_port():
    with socket.socket() as s:
        s.bind(("127.0.0.1", 0))
        return s.getsockname()[1]


PORT = free_port()
folder = os.path.join(WORK, "program")
shutil.copytree(BIN, folder)


def has_owner():
    return bool(bus.get_object("org.freedesktop.DBus", "/org/freedesktop/DBus").NameHasOwner(
        NAME, dbus_interface="org.freedesktop.DBus"))


def wait_for(condition, seconds=20):
    end = time.monotonic() + seconds
    while time.monotonic() < end:
        if condition():
            return True
        time.sleep(0.02)
    return False


def start():
    return subprocess.Popen([os.path.join(folder, "temparix")], stdout=subprocess.DEVNULL,
                            stderr=subprocess.DEVNULL)


p = start()
wait_for(has_owner)
p.send_signal(signal.SIGTERM)
p.wait()
with open(SETTINGS, encoding="utf-8") as f:
    store = f.read()
store = re.sub(r'"i50"=dword:[0-9a-f]{8}', '"i50"=dword:00000001', store)
for name, value in {"LiveView": "dword:00000001", "LivePort": f"dword:{PORT:08x}",
                    "LiveAddress": '"127.0.0.1"', "LiveViewToken": f'"{VIEW}"',
                    "LiveControlToken": f'"{COMMAND}"'}.items():
    store = re.sub(r'"%s"=[^\r\n]*' % name, lambda m: f'"{name}"={value}', store)
with open(SETTINGS, "w", encoding="utf-8") as f:
    f.write(store)
program = start()
wait_for(has_owner)
control = bus.get_object(NAME, PATH)


def up():
    try:
        return urllib.request.urlopen(f"http://127.0.0.1:{PORT}/api/state?token={VIEW}").status == 200
    except Exception:
        return False


wait_for(up)


def cpu_ticks():
    with open(f"/proc/{program.pid}/stat") as f:
        fields = f.read().rsplit(")", 1)[1].split()
    return int(fields[11]) + int(fields[12])


def cpu_percent(seconds):
    hz = os.sysconf("SC_CLK_TCK")
    t0, c0 = time.monotonic(), cpu_ticks()
    time.sleep(seconds)
    return 100.0 * (cpu_ticks() - c0) / hz / (time.monotonic() - t0)


def shown_by_program():
    props = control.GetAll(CONTROL, dbus_interface="org.freedesktop.DBus.Properties")
    return int(props["Stunde"]) * 3600 + int(props["Minute"]) * 60 + float(props["Sekunde"])


def seconds_of(text):
    value = 0.0
    for part in text.lstrip("-").replace(",", ".").split(":"):
        value = value * 60 + float(part)
    return value


options = Options()
for argument in ("--headless=new", "--no-sandbox", "--disable-gpu", "--window-size=1280,720"):
    options.add_argument(argument)
options.binary_location = "/usr/bin/chromium"
browser = webdriver.Chrome(service=Service("/usr/bin/chromedriver"), options=options)
browser.get(f"http://127.0.0.1:{PORT}/?token={VIEW}")
wait_for(lambda: browser.execute_script("return document.getElementById('time').textContent"))
# Every change of the digits, stamped in the page on the wall clock this process also reads.
browser.execute_script("""
  window.changes = [];
  new MutationObserver(() => window.changes.push(performance.timeOrigin + performance.now()))
    .observe(document.getElementById('time'), {childList: true, characterData: true, subtree: true});
""")

# Start/Stop from outside is taken at most about once a second: each step waits longer.
starts, stops = [], []
for _ in range(30):
    browser.execute_script("window.changes = []")
    sent = time.time() * 1000
    control.StartStop(1, dbus_interface=CONTROL)
    time.sleep(1.2)
    changes = browser.execute_script("return window.changes")
    if changes:
        starts.append(changes[0] - sent)
    browser.execute_script("window.changes = []")
    sent = time.time() * 1000
    control.Stop(dbus_interface=CONTROL)
    time.sleep(1.2)
    changes = [c for c in browser.execute_script("return window.changes") if c >= sent]
    if changes:
        stops.append(changes[-1] - sent)  # the last change: the stopped time shown


def summary(values):
    values = sorted(values)
    return (f"median {statistics.median(values):.1f} ms, "
            f"p99 {values[min(len(values) - 1, int(len(values) * 0.99))]:.1f} ms (n={len(values)})")


print("command -> display changed, start:", summary(starts))
print("command -> stopped time shown, stop:", summary(stops))

control.StartStop(1, dbus_interface=CONTROL)
differences = []
end = time.monotonic() + 60
while time.monotonic() < end:
    before = time.monotonic()
    shown = shown_by_program()
    page = seconds_of(browser.execute_script("return document.getElementById('time').textContent"))
    after = time.monotonic()
    differences.append(max(0.0, abs(page - shown) - (after - before)) * 1000)
    time.sleep(0.1)
print("shown time - program's, beyond the reads' own time, over a minute:", summary(differences))
browser.quit()

print(f"CPU, running clock, no viewers: {cpu_percent(PHASE):.2f} %")


def with_viewers(count):
    result = {}

    async def run():
        sockets = [await websockets.connect(f"ws://127.0.0.1:{PORT}/ws?token={VIEW}")
                   for _ in range(count)]

        async def drain(ws):
            try:
                async for _ in ws:
                    pass
            except Exception:
                pass
        tasks = [asyncio.create_task(drain(ws)) for ws in sockets]
        await asyncio.sleep(1)
        loop = asyncio.get_running_loop()
        result["cpu"] = await loop.run_in_executor(None, cpu_percent, PHASE)
        for ws in sockets:
            await ws.close()
        for t in tasks:
            t.cancel()
    asyncio.run(run())
    return result["cpu"]


for count in (10, 200):
    print(f"CPU, running clock, {count} viewers: {with_viewers(count):.2f} %")


def resident_kib():
    with open(f"/proc/{program.pid}/status") as f:
        return int(next(line for line in f if line.startswith("VmRSS:")).split()[1])


async def one_after_another(count):
    for _ in range(count):
        async with websockets.connect(f"ws://127.0.0.1:{PORT}/ws?token={VIEW}") as ws:
            await ws.recv()


# Viewers that come and go leave nothing behind: memory after each thousand.
before = resident_kib()
for thousand in range(1, 6):
    asyncio.run(one_after_another(1000))
    print(f"resident after {thousand * 1000} viewers one after another: "
          f"{resident_kib() / 1024:.1f} MiB (before them {before / 1024:.1f} MiB)")

program.send_signal(signal.SIGTERM)
program.wait()
