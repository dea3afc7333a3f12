"""Drives the real program over the session bus, as any automation client would.

Run through run_automation_test.sh, which provides the bus and the folders.
"""

import math
import os
import re
import shutil
import signal
import subprocess
import sys
import time

import dbus

BIN, WORK = sys.argv[1], sys.argv[2]
NAME, PATH = "Temparix.Control", "/Control"
CONTROL, WINDOW = "Temparix.IControl", "Temparix.MainWindow"
PROPS = "org.freedesktop.DBus.Properties"
SETTINGS = os.path.join(WORK, "config", "Brandolimex", "user.reg")
SERVICE = os.path.join(WORK, "data", "dbus-1", "services", "Temparix.Control.service")

bus = dbus.SessionBus()
sys.path.insert(0, os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
from testlib import check, summary, wait_for  # noqa: E402


def has_owner():
    return bool(bus.get_object("org.freedesktop.DBus", "/org/freedesktop/DBus").NameHasOwner(
        NAME, dbus_interface="org.freedesktop.DBus"))


def program_dir(tag):
    folder = os.path.join(WORK, tag)
    if not os.path.exists(folder):
        shutil.copytree(BIN, folder)
    return folder


def start(tag, *args):
    folder = program_dir(tag)
    log = os.path.join(folder, "Temparix.log")
    if os.path.exists(log):
        os.remove(log)
    return subprocess.Popen([os.path.join(folder, "temparix"), *args],
                            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL), log


def stop(process):
    process.send_signal(signal.SIGTERM)
    process.wait(timeout=10)


def log_lines(log):
    with open(log, encoding="utf-8", errors="replace") as f:
        return [line.rstrip("\r\n")[25:] for line in f]


def set_value(name, dword):
    with open(SETTINGS, encoding="utf-8") as f:
        text = f.read()
    text = re.sub(r'"%s"=dword:[0-9a-f]{8}' % name, '"%s"=dword:%08x' % (name, dword), text)
    with open(SETTINGS, "w", encoding="utf-8") as f:
        f.write(text)


def raw(member, signature, *args):
    """A call with exactly the given signature, whatever the interface says."""
    return bus.call_blocking(NAME, PATH, CONTROL, member, signature, args)


def error_name(call):
    try:
        call()
    except dbus.exceptions.DBusException as e:
        return e.get_dbus_name()
    return None


# --- registration ---------------------------------------------------------
program = os.path.join(program_dir("main"), "temparix")
for args, exists in ((["-register"], True), (["/UNREGSERVER"], False), (["-regserver"], True)):
    result = subprocess.run([program, *args], timeout=20, capture_output=True)
    check(result.returncode == 0, f"{args} ends with 0")
    check(os.path.exists(SERVICE) == exists, f"{args} leaves the activation file {'in place' if exists else 'gone'}")
with open(SERVICE, encoding="utf-8") as f:
    service = f.read()
check(f'Exec="{program}" -Automation' in service, "the activation file names the program, quoted")
check("Name=Temparix.Control" in service, "the activation file names the bus name")

# A first run writes a complete settings file; the notice is then switched off.
process, log = start("main")
check(wait_for(has_owner), "the program takes its bus name")
stop(process)
set_value("i50", 1)
set_value("i53", 1)  # event log on

# --- the members --------------------------------------------------------
process, log = start("main")
check(wait_for(has_owner), "the program takes its bus name again")
control = bus.get_object(NAME, PATH)
props = dbus.Interface(control, PROPS)
ctl = dbus.Interface(control, CONTROL)
win = dbus.Interface(control, WINDOW)


def get(name):
    return props.Get(CONTROL, name)


def put(name, value):
    props.Set(CONTROL, name, value)


# Each call's return says whether the clock ran before it, so the chain of
# returns shows what every call did; the direction shows in the log.
table = [  # member, argument, expected return
    ("Stop", None, 0),
    ("Start", 2, 0),
    ("Start", 1, 1),  # running: nothing changes, not even the direction
    ("StartStop", 0, 1),
    ("StartStop", 3, 0),
    ("Stop", None, 1),
    ("StartStop", 2, 0),
    ("StartStop", 2, 1),
]
first = len(log_lines(log))
for member, argument, returned in table:
    value = getattr(ctl, member)(*([] if argument is None else [dbus.Int32(argument)]))
    check(value == returned, f"{member}({argument}) returns {returned}, not {value}")
lines = log_lines(log)[first:]
check([l for l in lines if l in ("Plus", "Minus")] == ["Minus", "Plus", "Minus"],
      f"only 2 counts down, and Start on a running clock keeps the direction: {lines}")
check(lines[:4] == ["OLE Stop", "OLE Start", "Minus", "StartStop(Start)"], f"log lines: {lines[:4]}")
check("OLE Start/Stop UpDown=2" in lines, "StartStop logs its line")

# The member cases every automation client runs, from their shared table.
CASES = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "data", "control_cases.txt")
TYPES = {"Sekunde": dbus.Double, "BlinkSekunde": dbus.Double}
for number, line in enumerate(open(CASES, encoding="utf-8"), 1):
    words = line.split()
    if not words or words[0].startswith("#"):
        continue
    op, member = words[0], words[1]
    kind = TYPES.get(member, dbus.Int32)
    where = f"case {number} ({line.strip()})"
    if op == "put":
        put(member, kind(float(words[2]) if kind is dbus.Double else int(words[2])))
    elif op == "get":
        value = get(member)
        check(abs(value - float(words[2])) < 1e-9, f"{where}: read {value}")
    elif op == "call":
        value = getattr(ctl, member)(*([] if words[2] == "-" else [dbus.Int32(int(words[2]))]))
        if member != "Zwischenzeit":
            check(value == int(words[3]), f"{where}: returned {value}")
    elif op == "bad":
        got = error_name(lambda: put(member, kind(float(words[2]))))
        check(got == "org.freedesktop.DBus.Error.InvalidArgs", f"{where}: refused with {got}")
    else:
        check(False, f"{where}: unknown case")

# A running clock's display follows the client's own clock.
put("Stunde", dbus.Int32(0))
before = time.monotonic()
ctl.Start(dbus.Int32(1))
wait_for(lambda: get("Sekunde") >= 0.3)
shown = get("Sekunde")
elapsed = time.monotonic() - before
check(0.3 <= shown <= elapsed + 0.05, f"after {elapsed:.3f} s the clock shows {shown} s")
ctl.Zwischenzeit()
check("OLE Interim" in log_lines(log), "Zwischenzeit logs its line")
ctl.Stop()

put("BlinkSekunde", dbus.Double(3.25))
put("BlinkStunde", dbus.Int32(4))
check((get("BlinkSekunde"), get("BlinkStunde")) == (3.25, 4), "the blink time is stored")
put("Blink", dbus.Int32(5))
put("NullStop", dbus.Int32(0))
check((get("Blink"), get("NullStop")) == (1, 0), "Blink and NullStop store 1 or 0")
put("Aktiv", dbus.Int32(0))
check(get("Aktiv") == 1, "Aktiv stays 1")
check(set(props.GetAll(CONTROL).keys()) == {"Stunde", "Minute", "Sekunde", "BlinkStunde", "BlinkMinute",
                                             "BlinkSekunde", "Blink", "NullStop", "Aktiv"},
      "GetAll lists every property")
check(win.Position(dbus.Int32(5)) == -1, "Position(5) is -1")
check(isinstance(win.Position(dbus.Int32(1)), dbus.Int32), "Position(1) is a number")
win.Restore()
xml = dbus.Interface(control, "org.freedesktop.DBus.Introspectable").Introspect()
check("{885905DA-4A5C-454A-A23E-ACA29626F06D}" in xml, "the interface description carries its id")

# --- bad input ---------------------------------------------------------------
put("Stunde", dbus.Int32(3))
lines_before = log_lines(log).count("OLE Set second")
bad = [
    (lambda: put("Sekunde", dbus.Double(float("nan"))), "org.freedesktop.DBus.Error.InvalidArgs"),
    (lambda: put("Sekunde", dbus.Double(float("inf"))), "org.freedesktop.DBus.Error.InvalidArgs"),
    (lambda: put("Sekunde", dbus.Double(-float("inf"))), "org.freedesktop.DBus.Error.InvalidArgs"),
    (lambda: put("Sekunde", dbus.Double(3e9)), "org.freedesktop.DBus.Error.InvalidArgs"),
    (lambda: put("BlinkSekunde", dbus.Double(float("nan"))), "org.freedesktop.DBus.Error.InvalidArgs"),
    (lambda: put("Stunde", dbus.String("eins")), "org.freedesktop.DBus.Error.InvalidArgs"),
    (lambda: put("Minute", dbus.Double(1.0)), "org.freedesktop.DBus.Error.InvalidArgs"),
    (lambda: put("Nichts", dbus.Int32(1)), "org.freedesktop.DBus.Error.UnknownProperty"),
    (lambda: get("Nichts"), "org.freedesktop.DBus.Error.UnknownProperty"),
    (lambda: raw("StartStop", "s", "x"), "org.freedesktop.DBus.Error.InvalidArgs"),
    (lambda: raw("Stop", "i", 1), "org.freedesktop.DBus.Error.InvalidArgs"),
    (lambda: raw("Start", "", ), "org.freedesktop.DBus.Error.InvalidArgs"),
    (lambda: ctl.Fliegen(), "org.freedesktop.DBus.Error.UnknownMethod"),
]
for call, expected in bad:
    got = error_name(call)
    check(got == expected, f"a bad call gets {expected}, not {got}")
check(get("Stunde") == 3, "refused values leave the clock as it was")
check(log_lines(log).count("OLE Set second") == lines_before, "refused values log nothing")
put("Stunde", dbus.Int32(2**31 - 1))
check(0 <= get("Stunde") <= 99, "a huge preset hour stays within the hour digits")
check(has_owner(), "the program keeps running")

# A second instance runs without the automation object and says so.
second, second_log = start("second", "-log")
check(wait_for(lambda: os.path.exists(second_log) and any(
    l.startswith("Automation not available") for l in log_lines(second_log))),
    "a second instance logs that it runs without automation")
stop(second)
stop(process)

# --- lock-outs apply to automation -----------------------------------------
set_value("i84", 3)
process, log = start("main")
check(wait_for(has_owner), "the program is back")
ctl = dbus.Interface(bus.get_object(NAME, PATH), CONTROL)
check(ctl.StartStop(dbus.Int32(1)) == 0, "the first StartStop starts")
check(ctl.StartStop(dbus.Int32(1)) == 1, "the second reports the running clock")
check(ctl.Start(dbus.Int32(1)) == 1, "and it still runs: the lock-out held")
stop(process)
set_value("i84", 0)
check(wait_for(lambda: not has_owner()), "the name is free again")

# An instance the bus starts for a client while another holds the name (here
# the test itself) ends at once and leaves the store as it was.
set_value("i44", 9)
with open(SETTINGS, "rb") as f:
    stored = f.read()
check(bus.request_name(NAME, dbus.bus.NAME_FLAG_DO_NOT_QUEUE) == dbus.bus.REQUEST_NAME_REPLY_PRIMARY_OWNER,
      "the test holds the name")
late, late_log = start("late", "-Automation")
try:
    late.wait(timeout=20)
except subprocess.TimeoutExpired:
    late.kill()
    late.wait()
check(late.returncode == 0, f"an automation start without the name ends at once with 0 ({late.returncode})")
with open(SETTINGS, "rb") as f:
    check(f.read() == stored, "an automation start without the name saves nothing")
bus.release_name(NAME)

# --- activation and the end with the last client --------------------------
reply = subprocess.run(["gdbus", "call", "--session", "--dest", NAME, "--object-path", PATH,
                        "--method", PROPS + ".Get", CONTROL, "Aktiv"],
                       capture_output=True, text=True, timeout=30)
check(reply.returncode == 0 and "1" in reply.stdout,
      f"a call starts the program through the bus ({reply.stdout.strip()} {reply.stderr.strip()})")
check(wait_for(lambda: not has_owner(), 15), "started for automation, it ends when the client leaves")

sys.exit(summary())
