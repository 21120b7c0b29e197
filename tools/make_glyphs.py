#!/usr/bin/env python3
"""Writes the chart wheel's two glyph sets into data/ from the drawings in tools/glyphs.txt.

For each of the 23 glyphs it writes NAME.gly (the two-colour set: 10 integers) and NAME.ega
(the sixteen-colour set: 20 integers), as plain text: the width and height on the first
line, the pixel rows on the second, separated by commas, lines ended by CR LF.

Each integer after the first two holds two bytes, low byte first. In a .gly image each row
is its 16 pixels in two bytes, the leftmost pixel in the most significant bit of the first
byte. In an .ega image each row is the four bit planes of its 8 pixels, plane 0 first; a
pixel's colour number is made of its four plane bits.

Usage: make_glyphs.py [SOURCE [OUTPUT_DIR]]
"""

import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
DEFAULT_SOURCE = os.path.join(HERE, "glyphs.txt")
DEFAULT_OUTPUT_DIR = "data"
NAMES = ["Sun", "Moo", "Mer", "Ven", "Mar", "Jup", "Sat", "Ura", "nep", "plu",
         "ari", "tau", "gem", "can", "leo", "vir", "lib", "sco", "sag", "cap", "aqu", "pis",
         "mc"]
GLY_W, GLY_H = 16, 8
EGA_W, EGA_H = 8, 9


def parse(path):
    """[(name, colour, gly rows, ega rows)] in file order."""
    lines = [l.rstrip("\r\n") for l in open(path, encoding="utf-8")]
    glyphs = []
    i = 0
    while i < len(lines):
        line = lines[i].strip()
        i += 1
        if not line or line.startswith("#"):
            continue
        words = line.split()
        if len(words) != 3 or words[0] != "glyph":
            raise SystemExit(f"{path}:{i}: expected 'glyph NAME COLOUR', found {line!r}")
        name, colour = words[1], int(words[2])
        if not 1 <= colour <= 15:
            raise SystemExit(f"{path}:{i}: colour {colour} is not 1 to 15")
        gly = lines[i:i + GLY_H]
        i += GLY_H
        if i < len(lines) and lines[i].strip() == "":
            i += 1
        ega = lines[i:i + EGA_H]
        i += EGA_H
        for rows, width, height, kind in ((gly, GLY_W, GLY_H, "gly"), (ega, EGA_W, EGA_H, "ega")):
            if len(rows) != height or any(len(r) != width or set(r) - set("#.") for r in rows):
                raise SystemExit(f"{path}: {name}: the {kind} image must be {height} rows of "
                                 f"{width} '#' or '.'")
        glyphs.append((name, colour, gly, ega))
    found = [g[0] for g in glyphs]
    if found != NAMES:
        raise SystemExit(f"{path}: glyphs must be {NAMES} in that order, found {found}")
    return glyphs


def bits(row):
    """The pixels of a row as bytes, leftmost pixel in the most significant bit."""
    out = []
    for start in range(0, len(row), 8):
        chunk = row[start:start + 8].ljust(8, ".")
        out.append(int(chunk.replace("#", "1").replace(".", "0"), 2))
    return out


def words(data):
    """Byte pairs as signed 16-bit integers, low byte first."""
    assert len(data) % 2 == 0
    out = []
    for k in range(0, len(data), 2):
        v = data[k] | data[k + 1] << 8
        out.append(v - 65536 if v >= 32768 else v)
    return out


def gly_block(rows):
    data = []
    for r in rows:
        data += bits(r)
    return [GLY_W, GLY_H] + words(data)


def ega_block(rows, colour):
    data = []
    for r in rows:
        for plane in range(4):
            lit = "#" if colour >> plane & 1 else "."
            data += bits("".join(lit if c == "#" else "." for c in r))
    return [EGA_W, EGA_H] + words(data)


def write(path, block):
    text = ",".join(map(str, block[:2])) + "\r\n" + ",".join(map(str, block[2:])) + "\r\n"
    with open(path, "w", newline="") as f:
        f.write(text)


def main():
    source = sys.argv[1] if len(sys.argv) > 1 else DEFAULT_SOURCE
    out_dir = sys.argv[2] if len(sys.argv) > 2 else DEFAULT_OUTPUT_DIR
    for name, colour, gly, ega in parse(source):
        g, e = gly_block(gly), ega_block(ega, colour)
        assert len(g) == 10 and len(e) == 20
        write(os.path.join(out_dir, name + ".gly"), g)
        write(os.path.join(out_dir, name + ".ega"), e)
    print(f"{len(NAMES)} glyphs written to {out_dir}/ as .gly and .ega")


if __name__ == "__main__":
    main()
