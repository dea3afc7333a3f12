#!/usr/bin/python3
"""The manual in both languages: every link inside a page, its style sheet
and every picture resolve, and both languages have the same sections in the same order.

  manual_test.py <folder the pages lie in>
"""
import os
import sys
from html.parser import HTMLParser

# The sections, German and English, in their order.
SECTIONS = [
    ("inhalt", "contents"),
    ("bedienung", "handling"),
    ("tasten", "keys"),
    ("anzeige", "display"),
    ("zwischenzeiten", "laps"),
    ("vorgabe", "preset"),
    ("countdown", "countdown"),
    ("aktionen", "actions"),
    ("freigabe", "release"),
    ("einstellungen", "settings"),
    ("profile", "profiles"),
    ("hotkeys", "hotkeys"),
    ("seriell", "serial"),
    ("adapter", "adapters"),
    ("geraeusch", "noise"),
    ("sprache", "speech"),
    ("zwischenablage", "clipboard"),
    ("automation", "automation"),
    ("neueversion", "newversion"),
    ("liveansicht", "liveview"),
    ("journal", "journal"),
    ("dateien", "files"),
    ("installation", "installing"),
    ("probleme", "troubleshooting"),
]


class Page(HTMLParser):
    def __init__(self):
        super().__init__()
        self.ids, self.sections, self.links, self.pictures = set(), [], [], []

    def handle_starttag(self, tag, attrs):
        a = dict(attrs)
        if "id" in a:
            self.ids.add(a["id"])
            if tag == "h2":
                self.sections.append(a["id"])
        if tag in ("a", "link") and "href" in a:
            self.links.append(a["href"])
        if tag == "img":
            self.pictures.append(a.get("src", ""))


def main():
    folder = sys.argv[1]
    faults = []
    for column, name in ((0, "Temparix-de.html"), (1, "Temparix-en.html")):
        page = Page()
        with open(os.path.join(folder, name), encoding="utf-8") as f:
            page.feed(f.read())
        expected = [row[column] for row in SECTIONS]
        if page.sections != expected:
            faults.append(f"{name}: sections {page.sections}, expected {expected}")
        for link in page.links:
            if link.startswith("#"):
                if link[1:] not in page.ids:
                    faults.append(f"{name}: link {link} goes nowhere")
            elif "://" not in link and not os.path.exists(os.path.join(folder, link)):
                faults.append(f"{name}: link {link} goes nowhere")
        if not page.pictures:
            faults.append(f"{name}: no pictures")
        for src in page.pictures:
            if not os.path.isfile(os.path.join(folder, src)):
                faults.append(f"{name}: picture {src} is missing")
            # Each manual shows the program in its own language.
            if (column == 1) != src.startswith("help/en/"):
                faults.append(f"{name}: picture {src} is of the other language")
    for fault in faults:
        print("FAIL:", fault)
    if faults:
        sys.exit(1)
    print("PASS: both manuals,", len(SECTIONS), "sections each")


main()
