"""The program's hotkeys on Wayland through a desktop's real portal: Debian's
xdg-desktop-portal with its KDE backend, and the KDE shortcut daemon, all
started by the private bus from service files of the test's own. The daemon
takes the keys on an X server of the test's own, where xdotool presses them;
the program runs on a headless weston and hears the presses only from the
portal.
"""

import os
import shutil
import subprocess
import sys

import dbus

import wayland_test as w
from testlib import check, summary, wait_for

PORTAL_EXEC = "/usr/libexec/xdg-desktop-portal"
KDE_EXEC = "/usr/lib/x86_64-linux-gnu/libexec/xdg-desktop-portal-kde"
DAEMON_EXEC = "/usr/bin/kglobalaccel5"
KDE_PORTAL_FILE = "/usr/share/xdg-desktop-portal/portals/kde.portal"


def services():
    """The three services, and the portal's folder with the KDE backend only."""
    folder = os.environ["TEST_BUS_SERVICES"]
    for name, command in (("org.freedesktop.portal.Desktop", PORTAL_EXEC),
                          ("org.freedesktop.impl.portal.desktop.kde", KDE_EXEC),
                          ("org.kde.kglobalaccel", DAEMON_EXEC)):
        with open(os.path.join(folder, name + ".service"), "w") as f:
            f.write("[D-BUS Service]\nName=%s\nExec=%s\n" % (name, command))
    portals = os.path.join(w.WORK, "portals")
    os.makedirs(portals, exist_ok=True)
    with open(KDE_PORTAL_FILE) as src, open(os.path.join(portals, "kde.portal"), "w") as dst:
        dst.write(src.read())
    return portals


def x_server():
    path = os.path.join(w.WORK, "display")
    with open(path, "w") as out:
        w.spawn(["Xvfb", "-displayfd", str(out.fileno()), "-screen", "0", "640x480x24",
                 "-nolisten", "tcp"], pass_fds=(out.fileno(),), stdout=subprocess.DEVNULL,
                stderr=subprocess.DEVNULL)
    if not wait_for(lambda: os.path.getsize(path) > 0):
        raise SystemExit("FAIL: no X server")
    with open(path) as f:
        return ":" + f.read().split()[0]


def main():
    missing = [p for p in (PORTAL_EXEC, KDE_EXEC, DAEMON_EXEC, KDE_PORTAL_FILE)
               if not os.path.exists(p)]
    if missing:
        print("SKIP: not installed: %s" % " ".join(missing))
        return 77
    shutil.copytree(w.BIN, w.PROGRAM)
    display = x_server()
    home = os.path.join(w.WORK, "home")
    os.makedirs(home, exist_ok=True)
    # What the services started by the bus see: the test's X server for the
    # daemon's keys, a KDE desktop, and folders of the test's own.
    environment = {"DISPLAY": display, "XDG_CURRENT_DESKTOP": "KDE", "HOME": home,
                   "XDG_CONFIG_HOME": os.environ["XDG_CONFIG_HOME"],
                   "XDG_CACHE_HOME": os.path.join(w.WORK, "cache"),
                   "XDG_DATA_DIRS": os.environ["XDG_DATA_DIRS"] + ":/usr/local/share:/usr/share",
                   "XDG_DESKTOP_PORTAL_DIR": services(), "QT_QPA_PLATFORM": "xcb"}
    w.bus.get_object("org.freedesktop.DBus", "/org/freedesktop/DBus").UpdateActivationEnvironment(
        dbus.Dictionary(environment, signature="ss"), dbus_interface="org.freedesktop.DBus")
    x = dict(os.environ, DISPLAY=display)

    def key(name):
        subprocess.run(["xdotool", "key", name], env=x, check=False)

    headless = w.Weston("headless", "headless-backend.so")
    app = w.start(headless, "-log")
    w.end(app)
    w.set_value("i20", 0x78); w.set_value("i21", 2)  # Ctrl+F9   Start/Stop
    w.set_value("i22", 0x79); w.set_value("i23", 2)  # Ctrl+F10  reset
    w.set_value("i62", 0x5a); w.set_value("i63", 6)  # Ctrl+Shift+Z  lap
    w.set_value("i53", 1)                            # logging on
    w.set_value("i50", 1)                            # no notice

    # Twice: the first run registers the shortcuts with the daemon, the second
    # finds them registered already.
    for run in ("first", "second"):
        app = w.start(headless, platform="wayland")
        check(wait_for(lambda: headless.shows(w.MAIN_TITLE)), "%s run: no main window" % run)
        # The portal names a shortcut's key once the daemon holds it; until
        # then a press goes nowhere, so it is pressed again until it is heard.
        said = lambda: [l for l in w.lines() if l.startswith("Hotkeys ")]
        if not check(wait_for(lambda: said() or key("ctrl+F9") or w.count("StartStop(Start)") == 1,
                              30, 1.0) and not said(),
                     "%s run: Ctrl+F9 through the portal did not start: %s" % (run, w.lines()[-6:])):
            break
        key("ctrl+shift+z")
        check(wait_for(lambda: w.count("HotKey Zwischenzeit.") == 1),
              "%s run: Ctrl+Shift+Z did not take a lap: %s" % (run, w.lines()[-6:]))
        key("ctrl+F9")
        check(wait_for(lambda: w.count("StartStop(Stop)") == 1),
              "%s run: Ctrl+F9 did not stop: %s" % (run, w.lines()[-6:]))
        key("ctrl+F10")
        check(wait_for(lambda: w.count("HotKey Reset.") == 1 and w.clock() == 0.0),
              "%s run: Ctrl+F10 did not reset: %s" % (run, w.lines()[-6:]))
        check(w.count("StartStop(Start)") == 1, "%s run: a press was taken twice: %s" %
              (run, [l for l in w.lines() if "StartStop" in l]))
        check(not said(), "%s run: %s" % (run, said()))
        w.end(app)
    headless.stop()
    return summary()


if __name__ == "__main__":
    try:
        code = main()
    finally:
        for child in reversed(w.children[:]):
            w.end(child)
    sys.exit(code)
