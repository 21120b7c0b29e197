#!/usr/bin/env python3
"""Writes the three bitmap fonts of the graphics screen: data/cp437-8x8.fnt, cp437-8x14.fnt
and cp437-8x16.fnt, all 256 characters of code page 437 in cells 8 pixels wide.

Each character is taken from Debian's VGA console fonts of the cell height (console-setup-linux,
/usr/share/consolefonts/*-VGA8, -VGA14, -VGA16), looked up by its Unicode code point through
each font's Unicode table, the fonts tried in the order of FONT_ORDER. The few characters that
none of them has are drawn in tools/font_extra.txt. Position 0 and 255 are blank, as on the PC.

Output: 256 x HEIGHT bytes, character 0 first, each byte one pixel row, top row first, the
leftmost pixel in the most significant bit. The build embeds the files in the program.

Usage: make_fonts.py [FONT_DIR [OUTPUT_DIR]]
"""

import glob
import gzip
import os
import struct
import sys

DEFAULT_FONT_DIR = "/usr/share/consolefonts"
DEFAULT_OUTPUT_DIR = "data"
EXTRA = os.path.join(os.path.dirname(os.path.abspath(__file__)), "font_extra.txt")
FONT_ORDER = ["Uni2", "Uni1", "Lat15", "Lat2", "Lat38", "Lat7", "FullGreek", "Greek",
              "FullCyrSlav", "CyrSlav", "CyrKoi", "Hebrew", "Arabic"]

# Code page 437 as the PC text screen shows it: the control positions are graphic symbols.
LOW = "☺☻♥♦♣♠•◘○◙♂♀♪♫☼►◄↕‼¶§▬↨↑↓→←∟↔▲▼"
CP437 = ([0x20] + [ord(c) for c in LOW] + list(range(0x20, 0x7F)) + [0x2302] +
         [ord(bytes([i]).decode("cp437")) for i in range(0x80, 0x100)])
assert len(CP437) == 256


def load_psf(path):
    """(width, height, glyphs, {code point: glyph index}) of a PSF 1 or 2 font."""
    data = gzip.open(path).read() if path.endswith(".gz") else open(path, "rb").read()
    table = {}
    if data[:2] == b"\x36\x04":
        mode, height = data[2], data[3]
        count = 512 if mode & 1 else 256
        glyphs = [data[4 + i * height:4 + (i + 1) * height] for i in range(count)]
        if mode & 2:
            off = 4 + count * height
            for g in range(count):
                in_sequence = False
                while True:
                    (v,) = struct.unpack("<H", data[off:off + 2])
                    off += 2
                    if v == 0xFFFF:
                        break
                    if v == 0xFFFE:
                        in_sequence = True
                    elif not in_sequence:
                        table.setdefault(v, g)
        return 8, height, glyphs, table
    if data[:4] != b"\x72\xb5\x4a\x86":
        raise SystemExit(f"{path}: not a PSF font")
    _, _, header, flags, count, size, height, width = struct.unpack("<8I", data[:32])
    glyphs = [data[header + i * size:header + (i + 1) * size] for i in range(count)]
    if flags & 1:
        off = header + count * size
        for g in range(count):
            end = data.index(b"\xff", off)
            single = data[off:end].split(b"\xfe")[0].decode("utf-8")
            off = end + 1
            for c in single:
                table.setdefault(ord(c), g)
    return width, height, glyphs, table


def load_extra(path):
    """{(code point, height): rows} from the readable source."""
    out = {}
    lines = [l.rstrip("\n") for l in open(path, encoding="utf-8")]
    i = 0
    while i < len(lines):
        line = lines[i].strip()
        i += 1
        if not line or line.startswith("#"):
            continue
        code, height = line.split()
        cp, height = int(code[2:], 16), int(height)
        rows = []
        for r in lines[i:i + height]:
            if len(r) != 8 or set(r) - set("#."):
                raise SystemExit(f"{path}: {code} {height}: bad row {r!r}")
            rows.append(int(r.replace("#", "1").replace(".", "0"), 2))
        i += height
        out[(cp, height)] = bytes(rows)
    return out


def build(font_dir, height, extra):
    fonts = []
    for family in FONT_ORDER:
        for path in sorted(glob.glob(os.path.join(font_dir, f"{family}-VGA{height}.psf*"))):
            width, h, glyphs, table = load_psf(path)
            if width == 8 and h == height:
                fonts.append((glyphs, table))
    if not fonts:
        raise SystemExit(f"no 8x{height} VGA fonts in {font_dir}")
    out = bytearray()
    missing = []
    for pos, cp in enumerate(CP437):
        if pos in (0, 0xFF) or cp == 0x20:
            out += bytes(height)
            continue
        rows = extra.get((cp, height))
        if rows is None:
            # A font may map a character onto an empty glyph: the next font is tried.
            for glyphs, table in fonts:
                if cp in table and any(glyphs[table[cp]][:height]):
                    rows = glyphs[table[cp]][:height]
                    break
        if rows is None:
            missing.append(f"U+{cp:04X}")
            rows = bytes(height)
        out += rows
    if missing:
        raise SystemExit(f"8x{height}: no font has {' '.join(missing)}; draw them in {EXTRA}")
    return bytes(out)


def main():
    font_dir = sys.argv[1] if len(sys.argv) > 1 else DEFAULT_FONT_DIR
    out_dir = sys.argv[2] if len(sys.argv) > 2 else DEFAULT_OUTPUT_DIR
    extra = load_extra(EXTRA)
    for height in (8, 14, 16):
        data = build(font_dir, height, extra)
        path = os.path.join(out_dir, f"cp437-8x{height}.fnt")
        with open(path, "wb") as f:
            f.write(data)
        print(f"{path}: {len(data)} bytes")


if __name__ == "__main__":
    main()
