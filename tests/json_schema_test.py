#!/usr/bin/env python3
"""The command line's JSON records against docs/chart.schema.json, and its CSV rows.

Runs the built program: single charts (plain, zoned, polar, far years), a stream of 1,000
lines with blank lines, comments and bad lines, and the conversion of a chart file and a
batch file. Every JSON line must validate; the stream's records must carry the right line
numbers and its bad lines must be named on standard error. Usage:
json_schema_test.py ZODIORA SOURCE_DIR
"""
import csv
import io
import json
import os
import random
import subprocess
import sys
import tempfile

import jsonschema

BINARY, SOURCE = sys.argv[1], sys.argv[2]
with open(os.path.join(SOURCE, "docs", "chart.schema.json")) as f:
    SCHEMA = json.load(f)
jsonschema.Draft202012Validator.check_schema(SCHEMA)
VALIDATOR = jsonschema.Draft202012Validator(SCHEMA)
failures = []


def run(args, stdin=""):
    p = subprocess.run([BINARY] + args, input=stdin.encode("utf-8"), capture_output=True,
                       cwd=SOURCE + "/data")
    return p.returncode, p.stdout.decode("utf-8"), p.stderr.decode("utf-8")


def records(out, what):
    found = []
    for line in out.splitlines():
        try:
            record = json.loads(line)
        except json.JSONDecodeError as e:
            failures.append(f"{what}: not JSON ({e}): {line[:80]}")
            continue
        for error in VALIDATOR.iter_errors(record):
            failures.append(f"{what}: {error.json_path}: {error.message}")
        found.append(record)
    return found


def check(condition, message):
    if not condition:
        failures.append(message)


# Single charts: plain, zoned (with seconds from a local mean time), polar, far years.
for args in (["01/03/1990", "12:00", "51N30", "000W10"],
             ["1990-03-01T12:00:30", "51.51", "-0.1667", "--harmonic", "-7"],
             ["01/06/1890", "12:00", "51N30", "000W10", "--zone", "europe/london"],
             ["21/06/1990", "06:00", "75N00", "020E00"],
             ["21/12/1990", "06:00", "78S30", "166E40", "--mode-letter", "R"],
             ["01/03/-500", "12:00", "00N00", "000E00"],
             ["31/12/2999", "23:59:59", "89N59", "180W00"],
             ["01/03/1990", "12:00", "51N30", "000W10", "--ephemeris", "precise"],
             ["21/12/1990", "06:00", "78S30", "166E40", "--ephemeris", "precise", "--node",
              "true", "--ayanamsa", "lahiri"],
             ["01/03/2500", "12:00", "51N30", "000W10", "--ephemeris", "precise"],
             ["01/03/3500", "12:00", "51N30", "000W10", "--ephemeris", "classic"]):
    status, out, err = run(["--chart"] + args + ["--format", "json"])
    check(status == 0, f"{args}: status {status}: {err}")
    got = records(out, " ".join(args))
    check(len(got) == 1, f"{args}: {len(got)} records")
    if args[0] == "21/06/1990":
        check(None in got[0]["Houses"]["Placidus"], "polar chart without a null Placidus cusp")
        check(all(b["House"] is None for b in got[0]["Bodies"].values()),
              "polar chart with a Placidus house number")

# A stream of 1,000 lines: charts on consecutive days, with blank lines, comments and bad
# lines among them.
random.seed(20)
lines, expected_good, expected_bad = [], [], []
for n in range(1, 1001):
    kind = random.random()
    if kind < 0.05:
        lines.append("")
    elif kind < 0.10:
        lines.append("# comment %d" % n)
    elif kind < 0.15:
        lines.append("31/02/1990 12:00 51N30 000W10")
        expected_bad.append(n)
    elif kind < 0.18:
        lines.append("01/03/1990 12:00 51N30")
        expected_bad.append(n)
    else:
        day = 1 + n % 28
        zone = " Etc/GMT-3" if n % 7 == 0 else ""
        lines.append("%02d/%02d/%d %02d:%02d %02dN%02d %03dW%02d%s" %
                     (day, 1 + n % 12, 1900 + n % 150, n % 24, n % 60, n % 90, n % 60,
                      n % 181 if n % 181 < 180 else 0, n % 60, zone))
        expected_good.append(n)
status, out, err = run(["--chart", "-", "--format", "json"], "\n".join(lines) + "\n")
check(status == 2, f"stream: status {status}")
got = records(out, "stream")
check([r["Line"] for r in got] == expected_good, "stream: the records' line numbers")
named = [int(m.split(":")[1].split()[1]) for m in err.splitlines()]
check(named == expected_bad, f"stream: the lines named on standard error {named[:5]}...")
check(all(m.startswith("zodiora --chart: line ") for m in err.splitlines()),
      "stream: a message without its line")

# The CSV of the same stream: a header, one row per good line, the same number of fields.
status, out, err = run(["--chart", "-", "--format", "csv"], "\n".join(lines) + "\n")
rows = list(csv.reader(io.StringIO(out, newline="")))
check(len(rows) == 1 + len(expected_good), f"csv: {len(rows)} rows")
check(all(len(r) == len(rows[0]) for r in rows), "csv: rows of different lengths")
check([int(r[0]) for r in rows[1:]] == expected_good, "csv: the Line column")
check(out.count("\r\n") == len(rows), "csv: records not ended by CR LF")
with open(os.path.join(SOURCE, "docs", "json.md"), encoding="utf-8") as f:
    doc = f.read()
# The column set as docs/json.md states it.
BODIES = ["Sun", "Moon", "Mercury", "Venus", "Mars", "Jupiter", "Saturn", "Uranus", "Neptune",
          "Pluto", "Asc", "MC"]
SYSTEMS = ["Placidus", "Regiomontanus", "Campanus", "Porphyry", "Morinus", "Equal"]
columns = ["Line", "Name", "UT", "Zone", "Offset", "JD", "T", "GST", "LST", "SVP", "Node",
           "NodeLongitude"]
columns += [b + s for b in BODIES for s in ("", "Sidereal", "Harmonic", "House")]
columns += [s + str(k) for s in SYSTEMS for k in range(1, 13)]
check(rows[0] == columns, "csv: the header is not the documented column set")
for name in columns[:12] + BODIES + SYSTEMS + ["SunSidereal", "SunHarmonic", "SunHouse"]:
    check("`" + name + "`" in doc, f"docs/json.md does not name `{name}`")
check("%d columns" % len(columns) in doc, "docs/json.md: the count of columns")

# A chart file and a batch file converted; names from code page 437 become UTF-8.
with tempfile.TemporaryDirectory() as tmp:
    dat = os.path.join(tmp, "ANNA.DAT")
    with open(dat, "wb") as f:
        f.write(b'340.6,215.3,320.1,296.4,286,93.2,293.6,278.4,283.9,227.2,232.5,150.8,5.5,'
                b'2447952.52,1.5,2,-100.5,"Anna Sm\x94th ","00:30","01/03/1990","51N30",'
                b'"000W10","LONDON         "\r\n')
    status, out, err = run(["--convert", dat])
    check(status == 0, f"convert DAT: status {status}: {err}")
    got = records(out, "convert DAT")
    check(len(got) == 1 and got[0].get("Name") == "Anna Sm\u00f6th" and
          got[0]["Positions"][0] == 340.6 and got[0]["JD"] == 2447952.52,
          f"convert DAT: {out[:120]}")
    bch = os.path.join(tmp, "MANY.BCH")
    with open(bch, "wb") as f:
        f.write(b"M\x81ller    01/03/199012:0051N30000W10\r\n"
                b"Bad       31/02/199012:0051N30000W10\r\n"
                b"Short\r\n"
                b"Ada       10/12/181512:0051N30000W07\r\n")
    status, out, err = run(["--convert", bch, "--format", "json"])
    check(status == 2, f"convert BCH: status {status}")
    got = records(out, "convert BCH")
    check([(r["Line"], r["Name"]) for r in got] == [(1, "Müller"), (4, "Ada")],
          f"convert BCH: {[(r.get('Line'), r.get('Name')) for r in got]}")
    check("line 2: date" in err and "line 3: has the wrong length" in err, f"convert BCH: {err}")

if failures:
    for f in failures[:40]:
        print(f)
    print(f"{len(failures)} failures")
    sys.exit(1)
print("every record validates")
