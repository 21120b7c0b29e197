#!/usr/bin/env python3
"""Writes the town gazetteer towns2.nec from the GeoNames list of towns above 15,000 people.

The source is the tab-separated cities15000.txt that Debian's libtimezonemap-data ships
(GeoNames, CC-BY-4.0). Each output line is 28 characters, ended by CR LF:

  columns  1-16  ASCII town name in upper case, commas and double quotes removed,
                 cut to 16 characters and padded with blanks
  columns 17-21  latitude  ddXmm  (X = N or S)
  column  22     one blank
  columns 23-28  longitude dddXmm (X = E or W)

Coordinates are rounded to whole minutes. City districts (feature code PPLX) are left out.
Towns are written biggest first, so that the first line whose six leading characters match
a typed town is the likeliest place.

Usage: make_towns.py [SOURCE [OUTPUT]]
"""

import sys
from decimal import ROUND_HALF_UP, Decimal

DEFAULT_SOURCE = "/usr/share/libtimezonemap/ui/cities15000.txt"
DEFAULT_OUTPUT = "data/towns2.nec"
MIN_TOWNS = 20000

# GeoNames columns (0-based).
COL_ID, COL_ASCII_NAME, COL_LAT, COL_LON, COL_FEATURE_CODE, COL_POPULATION = 0, 2, 4, 5, 7, 14


def whole_minutes(text):
    """Degrees and minutes of |value| rounded to the nearest whole minute (halves up)."""
    total = (abs(Decimal(text)) * 60).quantize(Decimal(1), rounding=ROUND_HALF_UP)
    return divmod(int(total), 60)


def coordinate(text, positive, negative, degree_digits):
    deg, mins = whole_minutes(text)
    letter = negative if Decimal(text) < 0 and (deg or mins) else positive
    return f"{deg:0{degree_digits}d}{letter}{mins:02d}"


def town_name(ascii_name):
    name = ascii_name.replace(",", "").replace('"', "")
    name = " ".join(name.split()).upper()
    return name[:16].ljust(16)


def read_towns(path):
    towns = []
    with open(path, encoding="utf-8") as source:
        for lineno, line in enumerate(source, 1):
            fields = line.rstrip("\n").split("\t")
            if len(fields) < 15:
                raise SystemExit(f"{path}:{lineno}: expected at least 15 fields")
            if fields[COL_FEATURE_CODE] == "PPLX":
                continue
            name = town_name(fields[COL_ASCII_NAME])
            if not name.strip():
                continue
            if whole_minutes(fields[COL_LAT])[0] > 89:
                continue  # the entry dialog refuses a latitude of 90 degrees
            population = int(fields[COL_POPULATION] or 0)
            line_text = (name + coordinate(fields[COL_LAT], "N", "S", 2) + " "
                         + coordinate(fields[COL_LON], "E", "W", 3))
            assert len(line_text) == 28 and line_text.isascii(), line_text
            towns.append((-population, int(fields[COL_ID]), line_text))
    towns.sort()
    return [t[2] for t in towns]


def main(argv):
    source = argv[1] if len(argv) > 1 else DEFAULT_SOURCE
    output = argv[2] if len(argv) > 2 else DEFAULT_OUTPUT
    lines = read_towns(source)
    if len(lines) < MIN_TOWNS:
        raise SystemExit(f"only {len(lines)} towns in {source}; at least {MIN_TOWNS} expected")
    with open(output, "w", encoding="ascii", newline="") as out:
        out.write("".join(line + "\r\n" for line in lines))
    print(f"{output}: {len(lines)} towns")


if __name__ == "__main__":
    main(sys.argv)
