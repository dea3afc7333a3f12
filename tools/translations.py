#!/usr/bin/env python3
"""The program's catalogues against its source.

  translations.py own-german DE.ts   every unfinished German entry becomes its own text
  translations.py check TS...        lists entries without a finished translation
  translations.py verify LUPDATE SRC DIRS TS...
                                     reads the folders DIRS (comma-separated, below SRC)
                                     into copies of the catalogues and fails when a text is
                                     missing from one of them, or a catalogue keeps a text
                                     the source no longer has
"""
import os
import shutil
import subprocess
import sys
import tempfile
import xml.etree.ElementTree as ET

def messages(path):
    root = ET.parse(path).getroot()
    for context in root.iter("context"):
        name = context.findtext("name")
        for message in context.iter("message"):
            yield name, message


def own_german(path):
    tree = ET.parse(path)
    for message in tree.getroot().iter("message"):
        translation = message.find("translation")
        if translation is not None and translation.get("type") == "unfinished":
            translation.text = message.findtext("source")
            del translation.attrib["type"]
    tree.write(path, encoding="utf-8", xml_declaration=True)


def problems(path):
    found = []
    for context, message in messages(path):
        translation = message.find("translation")
        kind = translation.get("type") if translation is not None else "unfinished"
        source = message.findtext("source")
        if kind in ("vanished", "obsolete"):
            found.append(f"{context}: no longer in the source: {source!r}")
        elif kind == "unfinished" or not (translation.text or "").strip():
            found.append(f"{context}: no translation: {source!r}")
    return found


def check(paths):
    bad = 0
    for path in paths:
        for line in problems(path):
            print(f"{os.path.basename(path)}: {line}")
            bad += 1
    return bad


def verify(lupdate, src, folders, paths):
    with tempfile.TemporaryDirectory() as tmp:
        copies = []
        for path in paths:
            copy = os.path.join(tmp, os.path.basename(path))
            shutil.copy(path, copy)
            copies.append(copy)
        dirs = [os.path.join(src, d) for d in folders.split(",")]
        subprocess.run([lupdate, "-silent", "-locations", "none", "-I", src, *dirs, "-ts", *copies],
                       check=True)
        bad = check(copies)
    if bad:
        print(f"{bad} catalogue entries do not match the source; "
              "run tools/update-translations and translate what it leaves open")
    return bad


def main(argv):
    if len(argv) >= 3 and argv[1] == "own-german":
        own_german(argv[2])
        return 0
    if len(argv) >= 3 and argv[1] == "check":
        return 1 if check(argv[2:]) else 0
    if len(argv) >= 6 and argv[1] == "verify":
        return 1 if verify(argv[2], argv[3], argv[4], argv[5:]) else 0
    print(__doc__)
    return 2


if __name__ == "__main__":
    sys.exit(main(sys.argv))
