"""The real program on Wayland: a weston of the test's own (headless, and on an
X server of its own where keys must reach the window), a desktop portal of
the test's own (a python-dbusmock template) on the session bus that
run_wayland_test.sh provides.

What the windows do is read from the compositor's own protocol dump (weston
--debug, the "proto" stream): a window is there from its title until its
toplevel is destroyed. The clock is read over the automation interface.
"""

import os
import re
import shutil
import signal
import subprocess
import sys
import time

import dbus

BIN, WORK = sys.argv[1], sys.argv[2]
HERE = os.path.dirname(os.path.abspath(__file__))
MAIN_TITLE = "Temparix V 8.15.4"
SETTINGS = os.path.join(WORK, "config", "Brandolimex", "user.reg")
PROGRAM = os.path.join(WORK, "program")
LOG = os.path.join(PROGRAM, "Temparix.log")
PORTAL = "org.freedesktop.portal.Desktop"
PORTAL_PATH = "/org/freedesktop/portal/desktop"
MOCK = "org.freedesktop.DBus.Mock"
CONVERT = "/usr/bin/convert-im6.q16"

os.environ.update(XDG_CONFIG_HOME=os.path.join(WORK, "config"),
                  XDG_STATE_HOME=os.path.join(WORK, "state"))
bus = dbus.SessionBus()
children = []
sys.path.insert(0, os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
from testlib import check, summary, wait_for  # noqa: E402


def spawn(args, **kwargs):
    process = subprocess.Popen(args, **kwargs)
    children.append(process)
    return process


def end(process):
    if process.poll() is None:
        process.send_signal(signal.SIGTERM)
        try:
            process.wait(timeout=10)
        except subprocess.TimeoutExpired:
            process.kill()
            process.wait()
    if process in children:
        children.remove(process)


class Weston:
    """A compositor with its protocol dump; `windows()` are the titles shown."""

    def __init__(self, name, backend, extra_env=None):
        self.socket = "temparix-%d-%s" % (os.getpid(), name)
        self.dump = os.path.join(WORK, name + "-proto.log")
        env = dict(os.environ, **(extra_env or {}))
        self.env = env
        self.process = spawn(["weston", "--backend=" + backend, "--use-pixman", "--debug",
                              "--no-config", "--idle-time=0", "--socket=" + self.socket,
                              "--width=1024", "--height=768",
                              "--log=" + os.path.join(WORK, name + "-weston.log")],
                             env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        path = os.path.join(os.environ["XDG_RUNTIME_DIR"], self.socket)
        if not wait_for(lambda: os.path.exists(path)):
            raise SystemExit("FAIL: weston (%s) did not start" % backend)
        self.client_env = dict(env, WAYLAND_DISPLAY=self.socket)
        with open(self.dump, "wb") as out:
            self.dumper = spawn(["weston-debug", "proto"], env=self.client_env, stdout=out,
                                stderr=subprocess.DEVNULL)

    def mark(self):
        """From here on, windows() sees only the clients that come later."""
        self.since = os.path.getsize(self.dump)

    def windows(self):
        shown = {}
        with open(self.dump, encoding="utf-8", errors="replace") as f:
            f.seek(getattr(self, "since", 0))
            for line in f:
                m = re.search(r"client (\S+) rq xdg_toplevel@(\d+)\.(set_title\(\"(.*)\"\)|destroy\(\))",
                              line)
                if not m:
                    continue
                key = (m.group(1), m.group(2))
                if m.group(3).startswith("destroy"):
                    shown.pop(key, None)
                else:
                    shown[key] = m.group(4)
        return sorted(shown.values())

    def focused(self):
        """The title of the window with the keyboard focus, None for none."""
        surface_of, toplevel_of, title, focus = {}, {}, {}, None
        with open(self.dump, encoding="utf-8", errors="replace") as f:
            f.seek(getattr(self, "since", 0))
            for line in f:
                m = re.search(r"client (\S+) .*get_xdg_surface\(new id xdg_surface@(\d+), wl_surface@(\d+)\)",
                              line)
                if m:
                    surface_of[(m.group(1), m.group(2))] = m.group(3)
                m = re.search(r"client (\S+) rq xdg_surface@(\d+)\.get_toplevel\(new id xdg_toplevel@(\d+)\)",
                              line)
                if m:
                    toplevel_of[(m.group(1), m.group(3))] = surface_of.get((m.group(1), m.group(2)))
                m = re.search(r"client (\S+) rq xdg_toplevel@(\d+)\.set_title\(\"(.*)\"\)", line)
                if m:
                    title[(m.group(1), toplevel_of.get((m.group(1), m.group(2))))] = m.group(3)
                m = re.search(r"client (\S+) ev wl_keyboard@\d+\.(enter|leave)\(\d+, wl_surface@(\d+)", line)
                if m:
                    focus = (m.group(1), m.group(3)) if m.group(2) == "enter" else None
        return title.get(focus) if focus else None

    def shows(self, title):
        return title in self.windows()

    def screenshot(self, name):
        folder = os.path.join(WORK, "shots-" + name)
        os.makedirs(folder, exist_ok=True)
        subprocess.run(["weston-screenshooter"], cwd=folder, env=self.client_env, check=False,
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, timeout=30)
        shots = sorted(os.listdir(folder))
        return os.path.join(folder, shots[-1]) if shots else None

    def shows_colour(self, name, colour, least):
        """Whether the screen comes to show at least this share of a colour: a
        window is mapped before it is painted, later on a busy machine."""
        shares = []

        def painted():
            shot = self.screenshot(name)
            shares.append(share(shot, colour) if shot else 0.0)
            return shares[-1] > least

        if wait_for(painted, 20):
            return True
        print("%s: %s covered %s of the screen at most" % (name, colour, max(shares or [0])),
              file=sys.stderr)
        return False

    def stop(self):
        end(self.dumper)
        end(self.process)


def share(png, colour):
    """The share of pixels of a colour in a picture, 0 to 1."""
    out = subprocess.run([CONVERT, png, "-fuzz", "25%", "-fill", "white", "-opaque", colour,
                          "-fill", "black", "+opaque", "white", "-format", "%[fx:mean]", "info:"],
                         capture_output=True, text=True, check=False)
    try:
        return float(out.stdout.strip())
    except ValueError:
        return 0.0


# --- the store and the log ---------------------------------------------------

def set_value(name, dword):
    with open(SETTINGS, encoding="utf-8") as f:
        text = f.read()
    text, n = re.subn(r'(?m)^"%s"=dword:.*$' % re.escape(name), '"%s"=dword:%08x' % (name, dword),
                      text)
    assert n >= 1, name
    with open(SETTINGS, "w", encoding="utf-8") as f:
        f.write(text)


def lines():
    if not os.path.exists(LOG):
        return []
    with open(LOG, encoding="utf-8", errors="replace") as f:
        return [line.rstrip("\r\n")[25:] for line in f]


def count(prefix):
    return sum(1 for line in lines() if line.startswith(prefix))


# --- the program -------------------------------------------------------------

def start(weston, *args, platform=None):
    if os.path.exists(LOG):
        os.remove(LOG)
    env = dict(weston.client_env)
    env.pop("QT_QPA_PLATFORM", None)
    if platform:
        env["QT_QPA_PLATFORM"] = platform
    weston.mark()
    err = open(os.path.join(WORK, "program.err"), "ab")
    process = spawn([os.path.join(PROGRAM, "temparix"), *args], env=env, stdout=err, stderr=err)
    if not wait_for(lambda: count("StopWatch started.") == 1 and has_owner("Temparix.Control")):
        raise SystemExit("FAIL: the program did not start: %s" % lines())
    return process


def has_owner(name):
    return bool(bus.get_object("org.freedesktop.DBus", "/org/freedesktop/DBus").NameHasOwner(
        name, dbus_interface="org.freedesktop.DBus"))


def clock():
    control = bus.get_object("Temparix.Control", "/Control")
    return float(control.Get("Temparix.IControl", "Sekunde",
                             dbus_interface="org.freedesktop.DBus.Properties"))


def start_stop():
    bus.get_object("Temparix.Control", "/Control").StartStop(dbus.Int32(0),
                                                             dbus_interface="Temparix.IControl")


# --- the portal --------------------------------------------------------------

def start_portal(template=True):
    log = open(os.path.join(WORK, "portal.log"), "ab")
    if template:
        args = ["-m", "dbusmock", "--template", os.path.join(HERE, "portal_mock.py")]
    else:
        # A portal without global shortcuts: another of its interfaces only.
        args = ["-m", "dbusmock", PORTAL, PORTAL_PATH, "org.freedesktop.portal.Settings"]
    process = spawn(["/usr/bin/python3", *args], stdout=log, stderr=log)
    if not wait_for(lambda: has_owner(PORTAL)):
        raise SystemExit("FAIL: no mock portal")
    return process


def portal():
    return bus.get_object(PORTAL, PORTAL_PATH)


def bound():
    return {str(i): (str(d), str(t)) for i, d, t in portal().Bound(dbus_interface=MOCK)}


def press(shortcut):
    portal().Press(shortcut, dbus_interface=MOCK)


def main():
    shutil.copytree(BIN, PROGRAM)
    if os.path.exists(LOG):
        os.remove(LOG)
    headless = Weston("headless", "headless-backend.so")
    mock = start_portal()

    # First start: WAYLAND_DISPLAY alone makes it a Wayland client; a store with every value.
    app = start(headless, "-log")
    check(wait_for(lambda: headless.shows(MAIN_TITLE)), "the main window did not map on Wayland")
    check(count("Wayland: the desktop places the windows") == 1, "Wayland not said once: %s" % lines())
    check(count("Hotkeys not available") == 0, "hotkeys said unavailable: %s" % lines())
    end(app)
    check(os.path.exists(SETTINGS), "no store written")
    set_value("i20", 0x78); set_value("i21", 2)   # Ctrl+F9       Start/Stop
    set_value("i22", 0x79); set_value("i23", 2)   # Ctrl+F10      reset
    set_value("i22t", 0x7a); set_value("i23t", 4)  # Shift+F11    transparency
    set_value("i62", 0x5a); set_value("i63", 6)   # Ctrl+Shift+Z  lap
    set_value("i95", 0x7b); set_value("i96", 1)   # Alt+F12       copy
    set_value("i53", 1)                           # logging on
    set_value("i50", 1)                           # no notice
    set_value("i3", 123); set_value("i4", 45)     # where the window was on another desktop

    # The desktop gives the lap another key than the one asked for.
    portal().SetBindAnswer(dbus.UInt32(0), {"lap": "Ctrl+Alt+L"}, dbus_interface=MOCK)
    app = start(headless, platform="wayland")
    check(wait_for(lambda: len(bound()) == 5), "the five shortcuts were not bound: %s" % bound())
    b = bound()
    check({k: v[1] for k, v in b.items()} == {"startstop": "CTRL+F9", "reset": "CTRL+F10",
                                               "transparency": "SHIFT+F11", "lap": "CTRL+SHIFT+z",
                                               "copy": "ALT+F12"}, "preferred triggers: %s" % b)
    check(all(v[0].startswith("Temparix: ") for v in b.values()), "descriptions: %s" % b)
    check(wait_for(lambda: headless.shows(MAIN_TITLE)), "no main window")
    check(wait_for(lambda: count("Wayland: the desktop places the windows") == 1),
          "Wayland not said when the settings turn the log on: %s" % lines())

    # The digits on the screen, through the compositor's screenshooter.
    check(headless.shows_colour("clock", "#00ff00", 0.03), "the screenshot shows no digits")

    # Each shortcut the desktop reports does its command.
    check(clock() == 0.0, "the clock does not stand at 0")
    press("startstop")
    check(wait_for(lambda: count("StartStop(Start)") == 1), "startstop did not start: %s" % lines())
    first = clock()
    check(wait_for(lambda: clock() > first), "the clock does not run")
    press("lap")
    check(wait_for(lambda: count("HotKey Zwischenzeit.") == 1), "lap: %s" % lines())
    press("copy")
    check(wait_for(lambda: count("HotKey Zeit in Zwischenablage.") == 1), "copy: %s" % lines())
    press("transparency")
    check(wait_for(lambda: headless.shows("Temparix digits") and not headless.shows(MAIN_TITLE)),
          "transparency did not swap the window for the overlay: %s" % headless.windows())
    check(headless.shows_colour("overlay", "#00ff00", 0.02), "the overlay shows no digits")
    press("transparency")
    check(wait_for(lambda: headless.shows(MAIN_TITLE) and not headless.shows("Temparix digits")),
          "transparency did not bring the window back: %s" % headless.windows())
    press("startstop")
    check(wait_for(lambda: count("StartStop(Stop)") == 1), "startstop did not stop: %s" % lines())
    press("reset")
    check(wait_for(lambda: count("HotKey Reset.") == 1 and clock() == 0.0), "reset: %s" % lines())
    end(app)
    check(count("Hotkeys refused") == 0, "a refusal: %s" % lines())
    with open(SETTINGS, encoding="utf-8") as f:
        stored = f.read()
    check('"i3"=dword:0000007b' in stored and '"i4"=dword:0000002d' in stored,
          "a Wayland run saved its window position over the stored one")

    # The desktop refuses: said once, in the log; the program runs on.
    portal().SetBindAnswer(dbus.UInt32(1), {}, dbus_interface=MOCK)
    app = start(headless, platform="wayland")
    check(wait_for(lambda: count("Hotkeys refused by the desktop: the user cancelled.") == 1),
          "the refusal was not logged: %s" % lines())
    start_stop()
    check(wait_for(lambda: clock() > 0), "the clock does not run after a refusal")
    check(count("Hotkeys refused") == 1, "the refusal said more than once: %s" % lines())
    end(app)
    end(mock)

    # A portal without global shortcuts, then none at all: said once each; the program runs.
    other = start_portal(template=False)
    app = start(headless, platform="wayland")
    check(wait_for(lambda: count("Hotkeys not available: the desktop portal has no GlobalShortcuts") == 1),
          "no line for the missing interface: %s" % lines())
    start_stop()
    check(wait_for(lambda: clock() > 0), "the clock does not run without the interface")
    end(app)
    end(other)
    wait_for(lambda: not has_owner(PORTAL))
    app = start(headless, platform="wayland")
    check(wait_for(lambda: count("Hotkeys not available: no desktop portal on the session bus.") == 1),
          "no line for the missing portal: %s" % lines())
    check(wait_for(lambda: headless.shows(MAIN_TITLE)), "no window without a portal")
    end(app)
    # The desktop cover: a full-screen window of its own colour, the clock still on the screen.
    set_value("i56", 1)
    set_value("i57", 0xff)  # red
    app = start(headless, platform="wayland")
    check(wait_for(lambda: headless.shows("Temparix cover") and headless.shows(MAIN_TITLE)),
          "no cover: %s" % headless.windows())
    check(headless.shows_colour("cover", "#ff0000", 0.3), "the screenshot shows no red cover")
    # The clock stays above the cover: its green digits are on the screen.
    check(headless.shows_colour("digits over the cover", "#00ff00", 0.002),
          "the cover hides the clock's digits")
    end(app)
    set_value("i56", 0)
    headless.stop()

    # Keys reach the window: a weston on an X server of the test's own passes them on.
    xvfb_display = os.path.join(WORK, "display")
    with open(xvfb_display, "w") as out:
        # The server picks a free display itself and writes its number once it answers.
        spawn(["Xvfb", "-displayfd", str(out.fileno()), "-screen", "0", "1280x900x24", "-nolisten",
               "tcp"], pass_fds=(out.fileno(),), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    if not wait_for(lambda: os.path.getsize(xvfb_display) > 0):
        raise SystemExit("FAIL: no X server")
    with open(xvfb_display) as f:
        display = ":" + f.read().split()[0]
    windowed = Weston("windowed", "x11-backend.so", {"DISPLAY": display})
    running = [start(windowed, platform="wayland")]
    check(wait_for(lambda: windowed.shows(MAIN_TITLE)), "no main window on the windowed weston")
    x = dict(os.environ, DISPLAY=display)
    out = subprocess.run(["xdotool", "search", "--classname", "weston"], env=x,
                         capture_output=True, text=True, check=False).stdout.split()
    check(bool(out), "no weston window on the X server")
    if out:

        def keyboard_on_main():
            # The X focus given before weston's window took it, or before the
            # program's window mapped, leaves the keyboard nowhere: given again.
            info = subprocess.run(["xwininfo", "-root"], env=x, capture_output=True, text=True,
                                  check=False).stdout
            root = re.search(r"Window id: (0x[0-9a-f]+)", info)
            for attempt in range(5):
                if attempt and root:  # away first, so that weston hears the focus come in again
                    subprocess.run(["xdotool", "windowfocus", root.group(1)], env=x, check=False)
                if attempt == 2:
                    # A window mapped while weston had no keyboard is never
                    # activated: the program is started again, weston focused.
                    end(running[0])
                    running[0] = start(windowed, platform="wayland")
                    wait_for(lambda: windowed.shows(MAIN_TITLE))
                subprocess.run(["xdotool", "windowfocus", "--sync", out[0]], env=x, check=False)
                if wait_for(lambda: windowed.focused() == MAIN_TITLE, 6):
                    return True
            return False

        def popups():
            with open(windowed.dump, encoding="utf-8", errors="replace") as f:
                f.seek(windowed.since)
                return f.read().count(".get_popup(")

        def key(name):
            subprocess.run(["xdotool", "key", name], env=x, check=False)

        dialog = "Einstellungen - Profil <>"
        check(keyboard_on_main(), "the main window has no focus: %s" % windowed.focused())
        # Keys that come before the window has the focus, or before its menu
        # takes them, go nowhere: the menu is asked for again until it works.
        for _ in range(5):
            before = popups()
            key("alt+e")
            if not wait_for(lambda: popups() > before, 10):
                continue
            key("e")
            if wait_for(lambda: windowed.shows(dialog), 10):
                break
            key("Escape")  # the menu that did not take the key
        check(popups() > 0, "Alt+E opened no menu")
        check(wait_for(lambda: windowed.shows(dialog)), "E opened no settings dialog: %s" %
              windowed.windows())
        check(wait_for(lambda: windowed.focused() == dialog), "the dialog did not get the keys: %s" %
              windowed.focused())
        key("Escape")
        check(wait_for(lambda: not windowed.shows(dialog) and windowed.shows(MAIN_TITLE)),
              "Escape did not close the settings dialog: %s" % windowed.windows())
    end(running[0])
    windowed.stop()

    return summary()


if __name__ == "__main__":
    try:
        code = main()
    finally:
        for child in reversed(children[:]):
            end(child)
    sys.exit(code)
