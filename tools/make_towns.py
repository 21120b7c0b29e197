#!/usr/bin/env python3
"""Writes the town gazetteer towns2.nec from the GeoNames list of towns above 15,000 people.

The source is the tab-separated cities15000.txt that Debian's libtimezonemap-data ships
(GeoNames, CC-BY-4.0). Each output line is 28 characters of code page 437, ended by CR LF:

  columns  1-16  town name in upper case, commas and double quotes removed, blanks
                 collapsed, cut to 16 characters and padded with blanks
  columns 17-21  latitude  ddXmm  (X = N or S)
  column  22     one blank
  columns 23-28  longitude dddXmm (X = E or W)

Coordinates are rounded to whole minutes. City districts (feature code PPLX) are left out.

Each town gets a line for each name people type for it (its names, in this order):
  1. its ASCII name (GeoNames column 2);
  2. its own name (column 1) when code page 437 has all its letters and it differs from
     the ASCII name: KOELN gets KÖLN, MUNICH gets MÜNCHEN, ZURICH gets ZÜRICH;
  3. the parts of a slash-joined own name that its alternate names (column 3) also hold
     alone: Biel/Bienne gets BIEL and BIENNE, Gasteiz / Vitoria GASTEIZ and VITORIA;
  4. the parts of a hyphen-joined own name that its alternate names also hold alone and
     that are no other town's own name (1 to 3): Cluj-Napoca gets CLUJ and NAPOCA,
     Aix-en-Provence AIX, but Baden-Baden no BADEN, which is a town of its own;
  5. for towns of at least EXONYM_POPULATION people, the exonyms among its alternate
     names that pass the junk rule of exonym_ok(): one word of letters that code page 437
     has and hyphens, MIN_EXONYM_LENGTH to 16 characters, a capital first and at least
     one small letter (which drops airport codes and the lower-case transliterations). An
     exonym is left out when it is the whole own name (1 to 3) of another town that has
     at least RIVAL_POPULATION people or RIVAL_SHARE of this town's: Bienne, one of
     Vienna's alternate names, stays Biel's, while Naples (Florida, 19,537 people) and
     Geneva (Illinois, 21,495) go to Napoli and Genève.
Every name is written whole (cut to 16 characters); a name the town already has is not
written again. Names are upper-cased as the program upper-cases a typed town
(core/text.cpp UpperTown): a to z, and the code page 437 small letters whose capitals it
has (ä ö ü é å æ ç ñ).

All lines are written biggest town first (ties: GeoNames id, then the order above). The
program takes the first line of the whole typed name, else the first line of its six
leading characters, so a typed name finds the likeliest place: "Cologne" finds Köln
before Cologno Monzese, "Naples" Napoli before Naples in Florida, and "Konstanz" finds
Konstanz although Istanbul's KONSTANTINOPEL comes first.

Beside the gazetteer it writes its time zones, towns2.zon: for each gazetteer line that has
a zone, the line itself (name and coordinates, the key the program looks it up by), one
blank and the town's IANA zone (GeoNames column 18), ended by CR LF, in the same order. The
zone names are those of the system's time-zone database: a name that is a zone there, or
one that its zone.tab lists for a country (Europe/Bratislava), is kept; another name that
the database has as a link, an old name such as Europe/Kiev, becomes the zone it links to
(Europe/Kyiv); a name the database does not have at all gives the town no zone line (the
program then takes the zone of the nearest town that has one).

Usage: make_towns.py [SOURCE [OUTPUT [ZONES_OUTPUT [TZDIR]]]]
"""

import os
import re
import sys
from decimal import ROUND_HALF_UP, Decimal

DEFAULT_SOURCE = "/usr/share/libtimezonemap/ui/cities15000.txt"
DEFAULT_OUTPUT = "data/towns2.nec"
DEFAULT_TZDIR = "/usr/share/zoneinfo"
MIN_TOWNS = 20000
EXONYM_POPULATION = 100000
MIN_EXONYM_LENGTH = 4
MIN_PART_LENGTH = 3
# A town whose own name is an exonym of a bigger town keeps the name for itself when it has
# at least this many people, or this share of the bigger town's.
RIVAL_POPULATION = 25000
RIVAL_SHARE = Decimal(1) / 8

# GeoNames columns (0-based).
(COL_ID, COL_NAME, COL_ASCII_NAME, COL_ALTERNATES, COL_LAT, COL_LON, COL_FEATURE_CODE,
 COL_POPULATION, COL_TIMEZONE) = 0, 1, 2, 3, 4, 5, 7, 14, 17

# Code page 437 small letters and their capitals, as the program's UpperTown.
CP437_CAPITALS = {"ä": "Ä", "ö": "Ö", "ü": "Ü", "é": "É", "å": "Å", "æ": "Æ", "ç": "Ç",
                  "ñ": "Ñ"}


def whole_minutes(text):
    """Degrees and minutes of |value| rounded to the nearest whole minute (halves up)."""
    total = (abs(Decimal(text)) * 60).quantize(Decimal(1), rounding=ROUND_HALF_UP)
    return divmod(int(total), 60)


def coordinate(text, positive, negative, degree_digits):
    deg, mins = whole_minutes(text)
    letter = negative if Decimal(text) < 0 and (deg or mins) else positive
    return f"{deg:0{degree_digits}d}{letter}{mins:02d}"


def upper_town(name):
    """The program's upper case of a town: a to z and the code page 437 pairs."""
    return "".join(CP437_CAPITALS.get(c, c.upper() if "a" <= c <= "z" else c) for c in name)


def typed_town(name):
    """A name as the gazetteer writes it, uncut: no commas or quotes, single blanks,
    upper case."""
    return upper_town(" ".join(name.replace(",", "").replace('"', "").split()))


def town_name(name):
    """The 16 name columns for a name, or None when code page 437 cannot hold it."""
    name = typed_town(name)
    try:
        name.encode("cp437")
    except UnicodeEncodeError:
        return None
    if not name or any(ord(c) < 32 for c in name):
        return None
    return name[:16].ljust(16)


def exonym_ok(name):
    if len(name) < MIN_EXONYM_LENGTH or not name[0].isupper():
        return False
    if not all(c.isalpha() or c in " -" for c in name):
        return False
    try:
        name.encode("cp437")
    except UnicodeEncodeError:
        return False
    if not any(c.islower() for c in name):
        return False
    # One word: the longer forms are mostly descriptions ("Lungsod ng Milano", "Temple
    # City of India") that take the six leading characters of real towns.
    return " " not in name and len(name) <= 16


def name_parts(name, alternates):
    """The parts of a name joined by slashes or hyphens that the town's alternate names
    also give alone: how people write the town ("Biel/Bienne": Biel and Bienne)."""
    separators = r"\s*/\s*|-" if "/" not in name else r"\s*/\s*"
    parts = [p.strip() for p in re.split(separators, name)]
    if len(parts) < 2:
        return []
    return [p for p in parts if len(p) >= MIN_PART_LENGTH and p in alternates]


def zone_namer(zi_text, tab_text):
    """A function from a GeoNames zone name to the database's name for it, or None: zones
    (Z lines of tzdata.zi) and zone.tab's names stay, other links (L lines) become their
    zone, anything else is None."""
    zones, links = set(), {}
    for line in zi_text.splitlines():
        fields = line.split()
        if len(fields) >= 2 and fields[0] == "Z":
            zones.add(fields[1])
        elif len(fields) >= 3 and fields[0] == "L":
            links[fields[2]] = fields[1]
    listed = {line.split("\t")[2].strip() for line in tab_text.splitlines()
              if line.strip() and not line.startswith("#") and len(line.split("\t")) >= 3}

    def name(zone):
        seen = set()
        while zone not in zones and zone not in listed and zone in links and zone not in seen:
            seen.add(zone)
            zone = links[zone]
        return zone if zone in zones or zone in listed else None
    return name


def system_zone_namer(tzdir=DEFAULT_TZDIR):
    with open(os.path.join(tzdir, "tzdata.zi"), encoding="utf-8") as zi, \
            open(os.path.join(tzdir, "zone.tab"), encoding="utf-8") as tab:
        return zone_namer(zi.read(), tab.read())


def read_towns(path):
    """Towns as (population, id, latitude text, longitude text, own names, slash parts,
    hyphen parts, exonyms, GeoNames zone): names in their 16 columns; parts are those of
    slash-joined names, then of hyphen-joined ones (name_parts)."""
    towns = []
    with open(path, encoding="utf-8") as source:
        for lineno, line in enumerate(source, 1):
            fields = line.rstrip("\n").split("\t")
            if len(fields) < 15:
                raise SystemExit(f"{path}:{lineno}: expected at least 15 fields")
            if fields[COL_FEATURE_CODE] == "PPLX":
                continue
            ascii_name = town_name(fields[COL_ASCII_NAME])
            if ascii_name is None or not ascii_name.strip():
                continue
            if whole_minutes(fields[COL_LAT])[0] > 89:
                continue  # the entry dialog refuses a latitude of 90 degrees
            population = int(fields[COL_POPULATION] or 0)
            own = [ascii_name]
            native = town_name(fields[COL_NAME])
            if native is not None and native.strip():
                own.append(native)
            alternates = [a.strip() for a in fields[COL_ALTERNATES].split(",")]
            slashed, hyphened = [], []
            for name in (fields[COL_NAME], fields[COL_ASCII_NAME]):
                for part in name_parts(name, set(alternates)):
                    part = town_name(part)
                    if part is not None:
                        (slashed if "/" in name else hyphened).append(part)
            exonyms = []
            if population >= EXONYM_POPULATION:
                exonyms = [town_name(a) for a in alternates if exonym_ok(a)]
            towns.append((population, int(fields[COL_ID]),
                          coordinate(fields[COL_LAT], "N", "S", 2),
                          coordinate(fields[COL_LON], "E", "W", 3), own, slashed, hyphened,
                          exonyms, fields[COL_TIMEZONE].strip() if len(fields) > COL_TIMEZONE
                          else ""))
    return towns


def gazetteer_lines(towns):
    return [line for line, _ in gazetteer_entries(towns)]


def gazetteer_entries(towns):
    """The gazetteer's lines with their towns' GeoNames zones, in file order."""
    # The towns (by id) whose own name is each name, and the biggest of them.
    own_towns = {}
    for population, town_id, _, _, own, slashed, _, _, _ in towns:
        for name in own + slashed:
            own_towns.setdefault(name, {})[town_id] = population

    def rival(name, town_id):
        """The population of the biggest other town whose own name this is, or -1."""
        return max((pop for tid, pop in own_towns.get(name, {}).items() if tid != town_id),
                   default=-1)

    entries = []
    for population, town_id, lat, lon, own, slashed, hyphened, exonyms, zone in towns:
        names = []
        for name in own + slashed:
            if name not in names:
                names.append(name)
        for name in hyphened:
            # A short form that is no other town's own name.
            if name not in names and rival(name, town_id) < 0:
                names.append(name)
        for name in exonyms:
            if name in names:
                continue
            if rival(name, town_id) >= min(RIVAL_POPULATION, population * RIVAL_SHARE):
                continue  # a real town of that name is big enough to be the one meant
            names.append(name)
        for order, name in enumerate(names):
            line = name + lat + " " + lon
            assert len(line) == 28, line
            entries.append((-population, town_id, order, line, zone))
    entries.sort()
    return [(e[3], e[4]) for e in entries]


def zone_lines(entries, namer):
    """The lines of towns2.zon, and the GeoNames zone names the database does not have."""
    lines, unknown = [], set()
    for line, zone in entries:
        name = namer(zone) if zone else None
        if name is None:
            if zone:
                unknown.add(zone)
            continue
        lines.append(line + " " + name)
    return lines, sorted(unknown)


def main(argv):
    source = argv[1] if len(argv) > 1 else DEFAULT_SOURCE
    output = argv[2] if len(argv) > 2 else DEFAULT_OUTPUT
    zones_output = argv[3] if len(argv) > 3 else os.path.join(os.path.dirname(output),
                                                                "towns2.zon")
    tzdir = argv[4] if len(argv) > 4 else DEFAULT_TZDIR
    towns = read_towns(source)
    if len(towns) < MIN_TOWNS:
        raise SystemExit(f"only {len(towns)} towns in {source}; at least {MIN_TOWNS} expected")
    entries = gazetteer_entries(towns)
    with open(output, "w", encoding="cp437", newline="") as out:
        out.write("".join(line + "\r\n" for line, _ in entries))
    print(f"{output}: {len(entries)} lines for {len(towns)} towns")
    zoned, unknown = zone_lines(entries, system_zone_namer(tzdir))
    with open(zones_output, "w", encoding="cp437", newline="") as out:
        out.write("".join(line + "\r\n" for line in zoned))
    print(f"{zones_output}: {len(zoned)} lines with zones")
    if unknown:
        print(f"zones the database does not have (their towns get none): {', '.join(unknown)}")


if __name__ == "__main__":
    main(sys.argv)
