#!/usr/bin/env python3
"""Counts the towns of the GeoNames source that typing their own ASCII name does not find
in a gazetteer: the line the program takes (the first of the whole typed name, else the
first of its six leading characters; with --six only the latter, the older lookup) must
give that town's place or that of a bigger town of exactly the same name. The name is
typed as far as the 15-character town field holds it.

Usage: count_lost_towns.py [--six] [--list N] [SOURCE [GAZETTEER]]
"""

import sys

import make_towns as gen


def finder(lines, whole):
    first_whole, first_six = {}, {}
    for i, line in enumerate(lines):
        first_six.setdefault(line[:6], i)
        if len(line) >= 16:
            first_whole.setdefault(line[:16].rstrip(" "), i)

    def find(typed):
        key = typed[:15].ljust(15)
        if whole and key.rstrip(" ") in first_whole:
            return first_whole[key.rstrip(" ")]
        return first_six.get(key[:6])
    return find


def lost_towns(source, gazetteer, whole=True):
    with open(gazetteer, encoding="cp437", newline="") as f:
        lines = f.read().split("\r\n")[:-1]
    find = finder(lines, whole)
    towns = []  # (typed name, population, place as the gazetteer writes it)
    with open(source, encoding="utf-8") as f:
        for row in f:
            fields = row.rstrip("\n").split("\t")
            if fields[gen.COL_FEATURE_CODE] == "PPLX":
                continue
            # The towns the generator writes, their names as typed (not cut to 16).
            if gen.town_name(fields[gen.COL_ASCII_NAME]) is None:
                continue
            typed = gen.typed_town(fields[gen.COL_ASCII_NAME])
            if not typed or gen.whole_minutes(fields[gen.COL_LAT])[0] > 89:
                continue
            place = (gen.coordinate(fields[gen.COL_LAT], "N", "S", 2) + " " +
                     gen.coordinate(fields[gen.COL_LON], "E", "W", 3))
            towns.append((typed, int(fields[gen.COL_POPULATION] or 0), place))
    places = {}
    for typed, population, place in towns:
        places.setdefault(typed, []).append((population, place))
    lost = []
    for typed, population, place in towns:
        i = find(typed)
        got = lines[i][16:] if i is not None else None
        if got == place or any(p >= population and q == got for p, q in places[typed]):
            continue
        lost.append((population, typed, lines[i] if i is not None else None))
    return len(towns), sorted(lost, reverse=True)


def main(argv):
    whole = "--six" not in argv
    argv = [a for a in argv if a != "--six"]
    listed = 0
    if "--list" in argv:
        at = argv.index("--list")
        listed = int(argv[at + 1])
        del argv[at:at + 2]
    source = argv[1] if len(argv) > 1 else gen.DEFAULT_SOURCE
    gazetteer = argv[2] if len(argv) > 2 else gen.DEFAULT_OUTPUT
    total, lost = lost_towns(source, gazetteer, whole)
    longer = sum(1 for _, typed, _ in lost if len(typed) > 15)
    print(f"{len(lost)} of {total} towns not found by their ASCII name "
          f"({longer} of them longer than 15 characters)")
    for population, typed, line in lost[:listed]:
        print(f"{population:>9} {typed:<30} finds {line}")


if __name__ == "__main__":
    main(sys.argv)
