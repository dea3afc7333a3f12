"""The live view of the real program, as users and tools meet it: a headless
browser on its pages, the API with and without tokens, and many viewers.

Run through run_live_test.sh, which provides the display, the bus and the folders.
"""

import asyncio
import json
import os
import re
import shutil
import signal
import socket
import subprocess
import sys
import time
import urllib.error
import urllib.request

import dbus
import websockets
from selenium import webdriver
from selenium.webdriver.chrome.options import Options
from selenium.webdriver.chrome.service import Service

BIN, WORK = sys.argv[1], sys.argv[2]
NAME, PATH, CONTROL = "Temparix.Control", "/Control", "Temparix.IControl"
PROPS = "org.freedesktop.DBus.Properties"
SETTINGS = os.path.join(WORK, "config", "Brandolimex", "user.reg")
VIEW, COMMAND = "view-7f3a9c2e51d84b6a", "control-0be4d1c97a2f4e83"

bus = dbus.SessionBus()
sys.path.insert(0, os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
from testlib import check, live_port, live_ports, summary, wait_for  # noqa: E402

# The program picks the port (its setting 0) and logs it: one picked here
# could be another test's by the time the program asks for it.
PORT = 0
BASE = ""


def http(path, token=None, bearer=None, body=None):
    request = urllib.request.Request(BASE + path, data=body,
                                     method="POST" if body is not None else "GET")
    if bearer:
        request.add_header("Authorization", "Bearer " + bearer)
    if token:
        request.full_url = BASE + path + ("&" if "?" in path else "?") + "token=" + token
    try:
        with urllib.request.urlopen(request, timeout=5) as response:
            return response.status, response.read()
    except urllib.error.HTTPError as e:
        return e.code, e.read()
    except urllib.error.URLError:
        return 0, b""  # not listening (yet)


folder = os.path.join(WORK, "program")
shutil.copytree(BIN, folder)
program = os.path.join(folder, "temparix")
LOG = os.path.join(folder, "Temparix.log")
if os.path.exists(LOG):
    os.remove(LOG)  # a log the build folder holds is not this run's


def start():
    return subprocess.Popen([program], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)


def stop(process):
    process.send_signal(signal.SIGTERM)
    process.wait(timeout=20)


def has_owner():
    return bool(bus.get_object("org.freedesktop.DBus", "/org/freedesktop/DBus").NameHasOwner(
        NAME, dbus_interface="org.freedesktop.DBus"))


# A first run writes the settings; the live view is then switched on in the
# store, as another tool would.
process = start()
check(wait_for(has_owner, 20), "the program takes its bus name")
stop(process)
with open(SETTINGS, encoding="utf-8") as f:
    store = f.read()
store = re.sub(r'"i50"=dword:[0-9a-f]{8}', '"i50"=dword:00000001', store)
values = {"i53": "dword:00000001", "LiveView": "dword:00000001", "LivePort": "dword:00000000",
          "LiveAddress": '"127.0.0.1"', "LiveViewToken": f'"{VIEW}"',
          "LiveControlToken": f'"{COMMAND}"'}
for name, value in values.items():
    store, count = re.subn(r'"%s"=[^\r\n]*' % name, lambda m: f'"{name}"={value}', store)
    check(count == 1, f"the first run stored {name}")
with open(SETTINGS, "w", encoding="utf-8") as f:
    f.write(store)

process = start()
check(wait_for(has_owner, 20), "the program takes its bus name again")
PORT = live_port(LOG)
BASE = f"http://127.0.0.1:{PORT}"
check(PORT, "the live view says which port it took")
check(wait_for(lambda: http("/api/state", VIEW)[0] == 200, 20), "the live view answers")
control = bus.get_object(NAME, PATH)


def shown_by_program():
    """The clock's display as the automation object reads it, in seconds."""
    props = control.GetAll(CONTROL, dbus_interface=PROPS)
    return int(props["Stunde"]) * 3600 + int(props["Minute"]) * 60 + float(props["Sekunde"])


def seconds_of(text):
    sign = -1 if text.startswith("-") else 1
    parts = text.lstrip("-").replace(",", ".").split(":")
    value = 0.0
    for part in parts:
        value = value * 60 + float(part)
    return sign * value


def program_text():
    status, body = http("/api/state", VIEW)
    return json.loads(body)["text"]


# --- tokens and the API -----------------------------------------------------------
check(http("/api/state")[0] == 401, "no token: 401")
check(http("/api/state", "wrong")[0] == 401, "a wrong token: 401")
check(http("/", None)[0] == 401, "the page without a token: 401")
status, body = http("/api/state", bearer=VIEW)
state = json.loads(body)
check(status == 200 and state["running"] is False and state["laps"] == 0,
      f"the state with the view token as bearer: {status} {body!r}")
check(http("/api/command", bearer=VIEW, body=b'{"command":"start"}')[0] == 403,
      "the view token cannot command")
check(http("/api/command", bearer=COMMAND, body=b'{"command":"fly"}')[0] == 400,
      "an unknown command: 400")
check(http("/api/command", bearer=COMMAND, body=b'{"command":')[0] == 400, "broken JSON: 400")
check(not shown_by_program(), "nothing has moved the clock")

# --- a browser on the view ------------------------------------------------------------
options = Options()
for argument in ("--headless=new", "--no-sandbox", "--disable-gpu", "--window-size=1280,720",
                 "--disable-dev-shm-usage"):
    options.add_argument(argument)
options.binary_location = "/usr/bin/chromium"
browser = webdriver.Chrome(service=Service("/usr/bin/chromedriver"), options=options)
browser.set_page_load_timeout(20)
try:
    browser.get(f"{BASE}/?token={VIEW}")
    read_page = "return document.getElementById('time').textContent"
    check(wait_for(lambda: browser.execute_script(read_page) == "00:00:00,00"),
          "the view shows the standing clock")

    status, _ = http("/api/command", bearer=COMMAND, body=b'{"command":"start"}')
    check(status == 202, f"the control token starts the clock: {status}")
    check(wait_for(lambda: shown_by_program() > 0.5), "the clock runs")
    # The page draws the time itself: sampled beside the program's own display.
    worst = 0.0
    for _ in range(30):
        before = time.monotonic()
        shown = shown_by_program()
        page = seconds_of(browser.execute_script(read_page))
        after = time.monotonic()
        # The page is at most a frame behind its own clock; the reads are apart by their time.
        worst = max(worst, abs(page - shown) - (after - before))
        time.sleep(0.05)
    print(f"largest difference beyond the reads' own time: {worst * 1000:.1f} ms")
    check(worst <= 0.020, f"the view shows the program's time within 20 ms (worst {worst:.3f} s)")

    control.Zwischenzeit(dbus_interface=CONTROL)
    control.Stop(dbus_interface=CONTROL)
    check(wait_for(lambda: not json.loads(http("/api/state", VIEW)[1])["running"]), "stopped")
    stopped = program_text()
    check(wait_for(lambda: browser.execute_script(read_page) == stopped),
          f"at Stop the view shows exactly the stopped time {stopped}")

    # The lap, and the one Stop takes, newest first.
    laps = json.loads(http("/api/laps", VIEW)[1])
    check(len(laps) == 2 and laps[1]["text"] == stopped, f"two laps, the last at Stop: {laps}")
    browser.get(f"{BASE}/laps?token={VIEW}")
    rows = "return [...document.querySelectorAll('#laps tbody tr td:nth-child(2)')].map(c => c.textContent)"
    check(wait_for(lambda: browser.execute_script(rows) == [laps[1]["text"], laps[0]["text"]]),
          "/laps lists them newest first")
    bars = "return document.querySelectorAll('#chart rect').length"
    check(browser.execute_script(bars) == 2, "and draws them in the chart")
    marks = "return [...document.querySelectorAll('#laps .mark')].map(m => m.textContent)"
    check(len(browser.execute_script(marks)) == 2,
          f"the fastest and the slowest are said in words: {browser.execute_script(marks)}")
    check(browser.execute_script("return document.querySelectorAll('#chart text').length") >= 4,
          "the chart has its axis and the laps' numbers")
    # On a phone the page fits the screen: nothing to scroll sideways.
    browser.set_window_size(390, 844)
    browser.get(f"{BASE}/laps?token={VIEW}")
    check(wait_for(lambda: browser.execute_script(rows) == [laps[1]["text"], laps[0]["text"]]),
          "/laps on a phone")
    wide = browser.execute_script("return [document.documentElement.scrollWidth, window.innerWidth]")
    check(wide[0] <= wide[1], f"the lap page fits a phone's width ({wide[0]} of {wide[1]} px)")
    browser.set_window_size(1280, 800)
    status, body = http("/api/laps?format=csv", VIEW)
    check(status == 200 and body.count(b"\r\n") == 3, f"the laps as CSV: {body!r}")

    # A colour of the profile reaches the view.
    browser.get(f"{BASE}/minimal?token={VIEW}")
    check(wait_for(lambda: browser.execute_script(read_page) == stopped), "/minimal shows the digits")
    colour = "return getComputedStyle(document.body).backgroundColor"
    check(browser.execute_script(colour) == "rgb(0, 0, 0)", "/minimal is black")
finally:
    browser.quit()


# --- many viewers -------------------------------------------------------------------------
async def viewers():
    url = f"ws://127.0.0.1:{PORT}/ws?token={VIEW}"
    sockets = []
    for _ in range(200):
        ws = await websockets.connect(url, open_timeout=10)
        while json.loads(await ws.recv())["type"] != "state":  # hello, then the state
            pass
        sockets.append(ws)
    refused = None
    try:
        extra = await websockets.connect(url, open_timeout=10)
        await extra.close()
    except websockets.exceptions.InvalidStatusCode as e:
        refused = e.status_code
    # Every viewer hears a command.
    status, _ = http("/api/command", bearer=COMMAND, body=b'{"command":"start"}')
    heard = 0
    for ws in sockets:
        message = json.loads(await asyncio.wait_for(ws.recv(), 10))
        heard += message["type"] == "state" and message["running"] is True
    for ws in sockets:
        await ws.close()
    return refused, heard


refused, heard = asyncio.run(viewers())
check(refused == 503, f"the 201st viewer is refused with 503 ({refused})")
check(heard == 200, f"all 200 viewers hear the start ({heard})")

# --- hostile clients ----------------------------------------------------------------------------
big = b'{"command":"lap","pad":"' + b"x" * 100000 + b'"}'
try:
    status = http("/api/command", bearer=COMMAND, body=big)[0]
except Exception:  # the connection is cut before the answer
    status = "cut"
check(status in (413, "cut"), f"a body over the limit is refused or cut ({status})")
with socket.create_connection(("127.0.0.1", PORT)) as s:
    s.sendall(b"GET /api/state HTTP/1.1\r\n" + b"X-Flood: " + b"y" * 60000 + b"\r\n")
    s.settimeout(5)
    try:
        cut = s.recv(100) == b""
    except (ConnectionResetError, socket.timeout):
        cut = True
    check(cut, "a header flood is cut")


async def foreign_origin():
    try:
        ws = await websockets.connect(f"ws://127.0.0.1:{PORT}/ws?token={VIEW}",
                                      origin="http://elsewhere.example", open_timeout=10)
        await ws.close()
    except websockets.exceptions.InvalidStatusCode as e:
        return e.status_code
    return None


check(asyncio.run(foreign_origin()) == 403, "a page of another origin cannot open the WebSocket")
# A flood of connections for a second, each opened and dropped at once.
opened, end = 0, time.monotonic() + 1.0
while time.monotonic() < end:
    try:
        with socket.create_connection(("127.0.0.1", PORT), timeout=1):
            opened += 1
    except OSError:
        pass
print(f"connections opened and dropped in a second: {opened}")
before = shown_by_program()
time.sleep(0.2)
check(shown_by_program() > before, "the clock runs on through the flood")
# A viewer that never reads: the server lets it go rather than queue for it.
import base64
lazy = socket.socket()
lazy.setsockopt(socket.SOL_SOCKET, socket.SO_RCVBUF, 4096)
lazy.connect(("127.0.0.1", PORT))
key = base64.b64encode(os.urandom(16)).decode()
lazy.sendall((f"GET /ws?token={VIEW} HTTP/1.1\r\nHost: 127.0.0.1:{PORT}\r\nUpgrade: websocket\r\n"
              f"Connection: Upgrade\r\nSec-WebSocket-Key: {key}\r\nSec-WebSocket-Version: 13\r\n\r\n")
             .encode())
time.sleep(0.5)
for _ in range(400):
    http("/api/command", bearer=COMMAND, body=b'{"command":"lap"}')
posted = 400


def masked_text(text):
    data, mask = text.encode(), os.urandom(4)
    return (bytes([0x81, 0x80 | len(data)]) + mask +
            bytes(b ^ mask[i % 4] for i, b in enumerate(data)))


# It is sent only the laps it lacks, but reads none; asking for the whole
# list again and again without reading gets it let go.
lazy.sendall(masked_text('{"type":"laps"}') * 200)
lazy.settimeout(10)
dropped = False
try:
    while True:
        chunk = lazy.recv(65536)
        if not chunk:
            dropped = True
            break
except ConnectionResetError:
    dropped = True
except socket.timeout:
    pass  # drained and still open: it was kept
lazy.close()
check(dropped, "a viewer that never reads is dropped")
# A client must mask its frames: an unmasked one closes the connection with 1002.
raw = socket.create_connection(("127.0.0.1", PORT), timeout=10)
raw.sendall((f"GET /ws HTTP/1.1\r\nHost: 127.0.0.1:{PORT}\r\nUpgrade: websocket\r\n"
             f"Connection: Upgrade\r\nAuthorization: bearer {VIEW}\r\n"
             f"Sec-WebSocket-Key: {key}\r\nSec-WebSocket-Version: 13\r\n\r\n").encode())
got = b""
while b"\r\n\r\n" not in got:
    got += raw.recv(65536)
answer = got.split(b"\r\n\r\n")[0].decode().lower()
check(answer.startswith("http/1.1 101") and "access-control-allow-origin" not in answer,
      f"a Bearer token opens the WebSocket, and no other site is let in: {answer!r}")
raw.sendall(b"\x81\x04ping")
try:
    while True:
        chunk = raw.recv(65536)
        if not chunk:
            break
        got += chunk
except (ConnectionResetError, socket.timeout):
    pass
raw.close()
check(b"\x88\x02\x03\xea" in got, "an unmasked frame is closed with 1002")
# Commands are queued to the clock's thread: they arrive in their time, every one.
check(wait_for(lambda: json.loads(http("/api/state", VIEW)[1])["laps"] >= posted, 20),
      "and every lap was taken")
check(http("/api/state", VIEW)[0] == 200, "the server answers after the hostile clients")
check(json.loads(http("/api/state", VIEW)[1])["running"], "and the clock still runs")

# --- framing and formats ------------------------------------------------------------------
import csv
from http.client import HTTPConnection
import io

status, body = http("/api/laps?format=csv", VIEW)
rows = list(csv.reader(io.StringIO(body.decode("utf-8"))))
check(status == 200 and len(rows) > 1 and all(len(r) == 5 for r in rows),
      f"the lap CSV has five fields in every row ({set(len(r) for r in rows)})")
check(rows[1][3].count(",") == 1, f"a lap's text keeps its decimal comma ({rows[1]})")
# HEAD sends no body: the next answer on the same connection is read whole.
for path in ["/live.css", "/live.js", f"/?token={VIEW}", f"/api/state?token={VIEW}", "/nowhere"]:
    conn = HTTPConnection("127.0.0.1", PORT, timeout=5)
    conn.request("HEAD", path)
    head = conn.getresponse()
    head.read()
    conn.request("GET", f"/api/state?token={VIEW}")
    after = conn.getresponse()
    check(after.status == 200 and "running" in json.loads(after.read()),
          f"the answer after HEAD {path} is framed")
    conn.close()


# A thousand viewers one after another, each closing: the next ones are served.
async def one_after_another(count):
    served = 0
    for _ in range(count):
        async with websockets.connect(f"ws://127.0.0.1:{PORT}/ws?token={VIEW}",
                                      open_timeout=10) as ws:
            if json.loads(await asyncio.wait_for(ws.recv(), 10))["type"] == "hello":
                served += 1
    return served


check(asyncio.run(one_after_another(1000)) == 1000, "a thousand viewers one after another")
check(http("/api/state", VIEW)[0] == 200, "and the API after them")

# --- what a stage or a race asks of the API --------------------------------------------------
def post(body):
    status, answer = http("/api/command", bearer=COMMAND, body=json.dumps(body).encode())
    return status, json.loads(answer or b"{}")


state = json.loads(http("/api/state", VIEW)[1])
check("profile" in state and "format" in state and "remaining" in state,
      f"the state has the profile, the format and the time to the target: {sorted(state)}")
check(post({"command": "clearlaps"})[0] == 202, "laps cleared")
check(wait_for(lambda: json.loads(http("/api/state", VIEW)[1])["laps"] == 0), "no laps after it")
check(post({"command": "preset", "minutes": 2})[0] == 202, "a preset set")
check(wait_for(lambda: json.loads(http("/api/state", VIEW)[1])["preset"] > 119.99), "the state has it")
check(post({"command": "direction", "countUp": False})[0] == 202, "the direction set")
check(wait_for(lambda: not json.loads(http("/api/state", VIEW)[1])["countUp"]), "counting down")
post({"command": "direction", "countUp": True})
# A lap as of its own moment, sent twice with one id (a retry): counted once.
now = json.loads(http("/api/state", VIEW)[1])["now"]
first = post({"command": "lap", "at": now - 100_000_000, "id": "gate-1/1"})
repeat = post({"command": "lap", "at": now - 100_000_000, "id": "gate-1/1"})
check(first[0] == 202 and repeat[0] == 200 and repeat[1].get("repeated"),
      f"a repeated id is answered and not taken again: {first} {repeat}")
check(wait_for(lambda: json.loads(http("/api/state", VIEW)[1])["laps"] == 1), "one lap for the two")
check(post({"command": "lap", "at": now * 10})[0] == 400, "a moment in the future is refused")

# --- acknowledged is journaled -------------------------------------------------------------
# Laps the API answered 202 for, and the program killed at once: a start
# with -restore brings every one of them back.
had = json.loads(http("/api/state", VIEW)[1])["laps"]
acknowledged = sum(http("/api/command", bearer=COMMAND, body=b'{"command":"lap"}')[0] == 202
                   for _ in range(200))
said = len(live_ports(LOG))
process.kill()
process.wait()
check(acknowledged == 200, f"every lap was acknowledged ({acknowledged})")
process = subprocess.Popen([program, "-restore"], stdout=subprocess.DEVNULL,
                           stderr=subprocess.DEVNULL)
PORT = live_port(LOG, said)
BASE = f"http://127.0.0.1:{PORT}"
check(wait_for(lambda: http("/api/state", VIEW)[0] == 200, 20), "the live view answers again")
# The journal is read a moment after the view comes up.
wait_for(lambda: json.loads(http("/api/state", VIEW)[1])["laps"] >= had + acknowledged, 20)
restored = json.loads(http("/api/state", VIEW)[1])["laps"]
check(restored == had + acknowledged,
      f"every acknowledged lap is back after kill -9 ({restored} of {had + acknowledged})")

stop(process)
sys.exit(summary())
