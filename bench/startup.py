#!/usr/bin/env python3
"""Start-up of the program against the bare label (bench/bare_label.cpp).

Both run on one X server of the bench's own, interleaved run by run so they
see the same machine. The time is from the start of the process to the X
server's MapNotify for its first top-level window, as a client listening on
the root window receives it (a poll of the window tree adds milliseconds of
its own to both). Each program keeps its configuration from run to run as a
user's does; the first run of each (a first start) is left out. Prints each
run, the medians, their ratio and the resident size a moment after the map.

    bench/startup.py [runs, default 15]
"""

import os
import re
import statistics
import subprocess
import sys
import tempfile
import time

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
PROGRAMS = {
    "bare": os.path.join(ROOT, "build/bench/bare_label"),
    "temparix": os.path.join(ROOT, "build/bin/temparix"),
}


def start_display(work):
    read, write = os.pipe()
    server = subprocess.Popen(
        ["Xvfb", "-displayfd", str(write), "-screen", "0", "1920x1080x24", "-nolisten", "tcp"],
        pass_fds=(write,), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    os.close(write)
    with os.fdopen(read) as f:
        number = f.readline().strip()
    return server, ":" + number


def resident_kb(pid):
    with open(f"/proc/{pid}/status") as f:
        return int(re.search(r"VmRSS:\s+(\d+)", f.read()).group(1))


def once(program, env):
    # The listener reports "MapNotify" on a line of its own once it is set up
    # for the root window's children; it is started and ready before the program.
    listener = subprocess.Popen(["stdbuf", "-oL", "xev", "-root", "-event", "substructure"],
                                stdout=subprocess.PIPE, text=True, bufsize=1, env=env)
    ready = subprocess.run(["xdpyinfo"], env=env, capture_output=True)
    if ready.returncode != 0:
        sys.exit("the X server does not answer")
    time.sleep(0.2)
    t0 = time.monotonic()
    app = subprocess.Popen([program], env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    while True:
        line = listener.stdout.readline()
        if not line:
            sys.exit(f"{program} mapped no window")
        if line.startswith("MapNotify"):
            mapped = (time.monotonic() - t0) * 1000
            break
    time.sleep(0.5)
    rss = resident_kb(app.pid)
    app.kill()
    app.wait()
    listener.kill()
    listener.wait()
    return mapped, rss


def main():
    runs = int(sys.argv[1]) if len(sys.argv) > 1 else 15
    for program in PROGRAMS.values():
        if not os.access(program, os.X_OK):
            sys.exit("build first: ./tools/build")
    with tempfile.TemporaryDirectory() as work:
        server, display = start_display(work)
        try:
            envs = {}
            for name in PROGRAMS:
                home = os.path.join(work, name)
                envs[name] = dict(os.environ, DISPLAY=display, XDG_CONFIG_HOME=home,
                                  XDG_STATE_HOME=os.path.join(home, "state"),
                                  DBUS_SESSION_BUS_ADDRESS="disabled:")
                envs[name].pop("QT_QPA_PLATFORM", None)
                envs[name].pop("WAYLAND_DISPLAY", None)
                once(PROGRAMS[name], envs[name])  # the first start
            results = {name: [] for name in PROGRAMS}
            for _ in range(runs):
                for name, program in PROGRAMS.items():
                    mapped, rss = once(program, envs[name])
                    results[name].append((mapped, rss))
                    print(f"{name} {mapped:.1f} ms {rss / 1024:.1f} MB", flush=True)
        finally:
            server.kill()
            server.wait()
    start = {n: statistics.median(m for m, _ in r) for n, r in results.items()}
    rss = {n: statistics.median(k for _, k in r) / 1024 for n, r in results.items()}
    print(f"median start to mapped: bare label {start['bare']:.1f} ms, "
          f"Temparix {start['temparix']:.1f} ms, ratio {start['temparix'] / start['bare']:.2f}")
    print(f"median resident size: bare label {rss['bare']:.1f} MB, Temparix {rss['temparix']:.1f} MB")


if __name__ == "__main__":
    main()
