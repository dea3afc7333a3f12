"""What the tests' Python scripts share: checks that are counted, waiting for
what the program, the bus or the log reports, and the port the program took.

A script imports it from the folder above its own:
    sys.path.insert(0, os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
"""

import re
import sys
import time

failures = []
counted = {"passed": 0}


def check(condition, what):
    """Counts a check; a failed one is said at once and kept for the end."""
    if condition:
        counted["passed"] += 1
    else:
        failures.append(what)
        print("FAIL:", what, file=sys.stderr)
    return condition


def fail(what):
    check(False, what)


def passed():
    return counted["passed"]


def wait_for(condition, seconds=20.0, step=0.02):
    """The condition's first true value within `seconds` of the clock, else its last."""
    end = time.monotonic() + seconds
    while time.monotonic() < end:
        value = condition()
        if value:
            return value
        time.sleep(step)
    return condition()


def summary(what="checks"):
    """Prints the count and gives the script's exit status."""
    print(f"{passed()} {what} passed, {len(failures)} failed")
    return 1 if failures else 0


def live_ports(log_path):
    """Every port the live view said it took, oldest first."""
    try:
        with open(log_path, encoding="utf-8", errors="replace") as f:
            return [int(p) for p in re.findall(r"Live view on [^\s:]*:(\d+)", f.read())]
    except FileNotFoundError:
        return []


def live_port(log_path, said_before=0, seconds=30.0):
    """The port the live view took after the `said_before` ones the log holds
    already (its setting 0: any free one).

    A port picked here and let go could be taken by another test before the
    program takes it; the program picks and says which."""
    def read():
        ports = live_ports(log_path)
        return ports[-1] if len(ports) > said_before else None
    return wait_for(read, seconds)


def log_lines(path):
    """The program's log lines without their time stamps; none before there is a log."""
    try:
        with open(path, encoding="utf-8", errors="replace") as f:
            return [line.rstrip("\r\n")[25:] for line in f]
    except FileNotFoundError:
        return []


def store_values(settings, values, who="the first run"):
    """Replaces values in a settings file the program wrote (each must be there once)."""
    with open(settings, encoding="utf-8") as f:
        text = f.read()
    for name, value in values.items():
        text, count = re.subn(r'"%s"=[^\r\n]*' % name, lambda m: f'"{name}"={value}', text)
        check(count == 1, f"{who} stored {name}")
    with open(settings, "w", encoding="utf-8") as f:
        f.write(text)
