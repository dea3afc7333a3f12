#!/usr/bin/python3
"""Draws the two seven-segment clock fonts of Temparix.

    /usr/bin/python3 tools/make-fonts.py data/fonts

writes DIGIRU__.TTF (face "Digital Readout Upright": slim upright segments)
and DIGITALDREAM.TTF (face "Digital dream": broad, heavy segments). Both hold
the characters a clock shows: the digits, colon, comma, full stop, minus,
plus and blank. Ascent plus descent equal the em, so a font's pixel size is
its cell height. Needs fontTools (Debian: python3-fonttools); the build uses
the files committed beside this script's output and does not run it.
"""

import sys
from pathlib import Path

from fontTools.fontBuilder import FontBuilder
from fontTools.pens.ttGlyphPen import TTGlyphPen

EM = 1000
ASCENT = 800
DESCENT = 200

SEGMENTS = {
    "0": "abcdef", "1": "bc", "2": "abged", "3": "abgcd", "4": "fgbc",
    "5": "afgcd", "6": "afgedc", "7": "abc", "8": "abcdefg", "9": "abcdfg",
}


def area(points):
    return sum(x0 * y1 - x1 * y0 for (x0, y0), (x1, y1) in zip(points, points[1:] + points[:1])) / 2


def polygon(pen, points):
    # TrueType wants outer contours clockwise (negative area in y-up coordinates).
    if area(points) > 0:
        points = list(reversed(points))
    pen.moveTo(points[0])
    for p in points[1:]:
        pen.lineTo(p)
    pen.closePath()


def hbar(x0, x1, y, t):
    h = t / 2
    return [(x0, y), (x0 + h, y + h), (x1 - h, y + h), (x1, y), (x1 - h, y - h), (x0 + h, y - h)]


def vbar(x, y0, y1, t):
    h = t / 2
    return [(x, y0), (x + h, y0 + h), (x + h, y1 - h), (x, y1), (x - h, y1 - h), (x - h, y0 + h)]


def rounded_box(x0, y0, x1, y1, cut):
    return [(x0 + cut, y0), (x1 - cut, y0), (x1, y0 + cut), (x1, y1 - cut),
            (x1 - cut, y1), (x0 + cut, y1), (x0, y1 - cut), (x0, y0 + cut)]


class Style:
    def __init__(self, family, postscript, advance, left, right, height, thickness, gap, dot):
        self.family = family
        self.postscript = postscript
        self.advance = advance
        self.left, self.right = left, right
        self.height = height
        self.t = thickness
        self.gap = gap
        self.dot = dot

    def segment(self, name):
        l, r, top, t, g = self.left, self.right, self.height, self.t, self.gap
        mid = top / 2
        return {
            "a": hbar(l + g, r - g, top - t / 2, t),
            "d": hbar(l + g, r - g, t / 2, t),
            "g": hbar(l + g, r - g, mid, t),
            "f": vbar(l + t / 2, mid + g, top - g, t),
            "b": vbar(r - t / 2, mid + g, top - g, t),
            "e": vbar(l + t / 2, g, mid - g, t),
            "c": vbar(r - t / 2, g, mid - g, t),
        }[name]


def glyph(style, char):
    pen = TTGlyphPen(None)
    d = style.dot
    if char in SEGMENTS:
        for s in SEGMENTS[char]:
            polygon(pen, style.segment(s))
        return pen.glyph(), style.advance
    narrow = d * 3
    if char == ":":
        x = (narrow - d) / 2
        y = style.height / 2
        polygon(pen, rounded_box(x, y * 0.45 - d / 2, x + d, y * 0.45 + d / 2, d / 5))
        polygon(pen, rounded_box(x, y * 1.55 - d / 2, x + d, y * 1.55 + d / 2, d / 5))
        return pen.glyph(), narrow
    if char == ",":
        x = (narrow - d) / 2
        polygon(pen, [(x, d), (x + d, d), (x + d, 0), (x + d * 0.3, -d), (x - d * 0.3, -d), (x, 0)])
        return pen.glyph(), narrow
    if char == ".":
        x = (narrow - d) / 2
        polygon(pen, rounded_box(x, 0, x + d, d, d / 5))
        return pen.glyph(), narrow
    if char == "-":
        polygon(pen, style.segment("g"))
        return pen.glyph(), style.advance
    if char == "+":
        polygon(pen, style.segment("g"))
        cx = (style.left + style.right) / 2
        polygon(pen, vbar(cx, style.height / 2 - style.height / 4, style.height / 2 - style.t / 2 - 10, style.t))
        polygon(pen, vbar(cx, style.height / 2 + style.t / 2 + 10, style.height / 2 + style.height / 4, style.t))
        return pen.glyph(), style.advance
    if char == " ":
        pen = TTGlyphPen(None)
        return pen.glyph(), style.advance
    raise ValueError(char)


def notdef(style):
    pen = TTGlyphPen(None)
    polygon(pen, [(50, 0), (50, style.height), (style.advance - 50, style.height), (style.advance - 50, 0)])
    polygon(pen, list(reversed([(100, 50), (100, style.height - 50), (style.advance - 100, style.height - 50),
                                (style.advance - 100, 50)])))
    return pen.glyph(), style.advance


NAMES = {"0": "zero", "1": "one", "2": "two", "3": "three", "4": "four", "5": "five", "6": "six",
         "7": "seven", "8": "eight", "9": "nine", ":": "colon", ",": "comma", ".": "period",
         "-": "hyphen", "+": "plus", " ": "space"}


def build(style, path):
    order = [".notdef"] + list(NAMES.values())
    glyphs, metrics = {}, {}
    g, adv = notdef(style)
    glyphs[".notdef"] = g
    metrics[".notdef"] = (adv, 0)
    for char, name in NAMES.items():
        g, adv = glyph(style, char)
        glyphs[name] = g
        metrics[name] = (adv, 0)
    fb = FontBuilder(EM, isTTF=True)
    fb.setupGlyphOrder(order)
    fb.setupCharacterMap({ord(c): n for c, n in NAMES.items()})
    fb.setupGlyf(glyphs)
    glyf = fb.font["glyf"]
    fb.setupHorizontalMetrics({n: (metrics[n][0], getattr(glyf[n], "xMin", 0)) for n in order})
    fb.setupHorizontalHeader(ascent=ASCENT, descent=-DESCENT)
    fb.setupNameTable({
        "familyName": style.family,
        "styleName": "Regular",
        "uniqueFontIdentifier": style.postscript + "-Temparix-1.0",
        "fullName": style.family,
        "psName": style.postscript,
        "version": "Version 1.000",
        "copyright": "Drawn for Temparix by its developers",
    })
    fb.setupOS2(sTypoAscender=ASCENT, sTypoDescender=-DESCENT, sTypoLineGap=0,
                usWinAscent=ASCENT, usWinDescent=DESCENT, sxHeight=style.height // 2,
                sCapHeight=style.height, achVendID="TPRX", fsType=0)
    fb.setupPost(isFixedPitch=0)
    fb.font.save(str(path))


def main():
    out = Path(sys.argv[1] if len(sys.argv) > 1 else "data/fonts")
    out.mkdir(parents=True, exist_ok=True)
    build(Style("Digital Readout Upright", "DigitalReadoutUpright", advance=600, left=70, right=530,
                height=700, thickness=70, gap=8, dot=90), out / "DIGIRU__.TTF")
    build(Style("Digital dream", "DigitalDream", advance=760, left=60, right=700,
                height=700, thickness=130, gap=14, dot=130), out / "DIGITALDREAM.TTF")


if __name__ == "__main__":
    main()
