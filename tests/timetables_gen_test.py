#!/usr/bin/env python3
"""The summer-time and time-zone table generator against the time-zone database.

For chosen years in each country the moments and offsets a line states are compared with
the changes this test finds in the database itself (its own scan, not the generator's);
a few lines are compared with the historical record written out below. Every line of
US.NEC is checked against the database: the zones' offsets and since when they hold, and
the federal rules' dates in every year they name. The committed tables in data/ must
equal the generator's output from the machine's database, whatever its version, line by
line (the heading of US.NEC aside).

Exit status 77 (which CTest reports as skipped) when the machine has no time-zone
database or a test was skipped.
"""

import os
import re
import sys
import tempfile
import unittest
from datetime import date, datetime, timedelta, timezone
from zoneinfo import ZoneInfo, ZoneInfoNotFoundError

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
sys.path.insert(0, os.path.join(ROOT, "tools"))
import make_timetables as gen  # noqa: E402

SKIPPED = 77
ZONES = {31: "Europe/London", 32: "Europe/Paris", 33: "Europe/Berlin", 34: "Europe/Madrid",
         35: "Europe/Amsterdam"}
MONTHS = ["Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"]
CHOSEN_YEARS = [1900, 1911, 1916, 1917, 1920, 1935, 1937, 1938, 1939, 1940, 1941, 1942,
                1944, 1945, 1946, 1947, 1949, 1968, 1969, 1971, 1975, 1976, 1981, 1990, 1996,
                2024, 2099, 2100, 2399]
FIRST_YEAR, LAST_YEAR = 1900, 2399

MOMENT = re.compile(r"(\d{1,2}) (" + "|".join(MONTHS) + r") (\d{1,2})(?::(\d\d))?(?::(\d\d))?h?")
OFFSET = re.compile(r"UT([+-])(\d{1,2})(?::(\d\d))?(?::(\d\d))?")


def database_present():
    try:
        ZoneInfo("Europe/London")
        return True
    except ZoneInfoNotFoundError:
        return False


def unix(year, month=1, day=1, hour=0):
    return int(datetime(year, month, day, hour, tzinfo=timezone.utc).timestamp())


def at(zone, seconds):
    """(UT offset, daylight saving) at a Unix time."""
    local = datetime.fromtimestamp(seconds, timezone.utc).astimezone(zone)
    return local.utcoffset(), local.dst()


def db_year(zone_name, year):
    """From the database, by a scan of its own: the local clock times (just before each
    change) at which the offset changed, the offsets kept as summer time in the year and
    the offsets kept outside it. Summer time: the database's daylight-saving flag, or
    clocks ahead of the zone's standard time of 2399."""
    zone = ZoneInfo(zone_name)
    std = min(at(zone, unix(2399, m, 15))[0] for m in (1, 7))

    def summer(s):
        return bool(s[1]) or s[0] > std

    # Local midnight to local midnight, taken with the offset of UT midnight.
    t0, t1 = unix(year), unix(year + 1)
    t0 -= int(at(zone, t0)[0].total_seconds())
    t1 -= int(at(zone, t1)[0].total_seconds())
    moments, offsets, others = set(), set(), set()
    s = at(zone, t0)
    (offsets if summer(s) else others).add(s[0])
    t = t0
    while t < t1:
        u = min(t + 1800, t1)
        n = at(zone, u)
        if n[0] != s[0] or summer(n) != summer(s):
            lo, hi = t, u
            while hi - lo > 1:
                mid = (lo + hi) // 2
                if at(zone, mid) == s:
                    lo = mid
                else:
                    hi = mid
            n = at(zone, hi)
            if n[0] != s[0]:
                when = datetime.fromtimestamp(hi, timezone.utc).replace(tzinfo=None) + s[0]
                moments.add(when)
            (offsets if summer(n) else others).add(n[0])
            s, t = n, hi
        else:
            s, t = n, u
    return moments, offsets, others, std


def line_moments(line, year):
    out = set()
    for day, mon, hour, minute, second in MOMENT.findall(line):
        out.add(datetime(year, MONTHS.index(mon) + 1, int(day), int(hour), int(minute or 0),
                         int(second or 0)))
    return out


def line_offsets(line):
    out = set()
    for sign, h, m, s in OFFSET.findall(line):
        off = timedelta(hours=int(h), minutes=int(m or 0), seconds=int(s or 0))
        out.add(off if sign == "+" else -off)
    return out


def not_kept(line):
    return " Summer Time not kept: " in line or " no summer" in line


class YearLines(unittest.TestCase):
    def test_chosen_years_state_every_change_and_offset_of_the_database(self):
        for code, zone_name in ZONES.items():
            for year in CHOSEN_YEARS:
                with self.subTest(zone=zone_name, year=year):
                    line = gen.year_line(ZoneInfo(zone_name), year)
                    moments, offsets, others, std = db_year(zone_name, year)
                    self.assertTrue(line.startswith(f"{year} "), line)
                    self.assertLessEqual(len(line), 57, line)
                    self.assertNotIn(",", line)
                    self.assertEqual(not_kept(line), not offsets, line)
                    self.assertEqual(line_moments(line, year), moments, line)
                    # Every offset the line names was kept; every offset kept is named,
                    # except today's standard time and, in the "summer" form, the hour
                    # behind the summer offset. Amsterdam's 1937 has no room for its two
                    # mean times (UT+0:19:32, and UT+0:20 from 1 July).
                    stated = line_offsets(line)
                    self.assertLessEqual(stated, offsets | others, line)
                    implied = {std}
                    if " summer UT" in line:
                        implied |= {off - timedelta(hours=1) for off in offsets}
                    if (code, year) == (35, 1937):
                        implied |= {timedelta(minutes=19, seconds=32), timedelta(minutes=20)}
                    self.assertLessEqual((offsets | others) - stated, implied, line)

    def test_lines_from_the_historical_record(self):
        # British Summer Time 1990: 25 March 01:00 GMT to 28 October 02:00 BST; 2024: 31
        # March to 27 October. 1941: BST kept all year, double summer time 4 May to 10
        # August. 1968-71: British Standard Time, UT+1 all year. French summer time came
        # back on 28 March 1976 (01:00) until 26 September (01:00). Germany 1990: 25 March
        # 02:00 to 30 September 03:00. Berlin 1945: Moscow time (UT+3) 24 May to 24
        # September. France, Germany and the Netherlands kept central European time (UT+1)
        # all year in 1968 and 1975; Spain moved from UT+0 to UT+1 on 16 March 1940 at 23:00.
        cases = [
            (31, 1990, "1990 summer UT+1 from 25 Mar 01:00 to 28 Oct 02:00"),
            (31, 2024, "2024 summer UT+1 from 31 Mar 01:00 to 27 Oct 02:00"),
            (31, 1941, "1941 UT+1 all year; UT+2 4 May 02:00 to 10 Aug 03:00"),
            (31, 1969, "1969 UT+1 all year"),
            (31, 1970, "1970 UT+1 all year"),
            (32, 1976, "1976 summer UT+2 from 28 Mar 01:00 to 26 Sep 01:00"),
            (33, 1990, "1990 summer UT+2 from 25 Mar 02:00 to 30 Sep 03:00"),
            (32, 1941, "1941 UT+2 all year"),
            (32, 1968, "1968 Summer Time not kept: UT+1 all year"),
            (32, 1975, "1975 Summer Time not kept: UT+1 all year"),
            (33, 1968, "1968 Summer Time not kept: UT+1 all year"),
            (33, 1975, "1975 Summer Time not kept: UT+1 all year"),
            (35, 1968, "1968 Summer Time not kept: UT+1 all year"),
            (35, 1975, "1975 Summer Time not kept: UT+1 all year"),
            (34, 1940, "1940 Summer Time not kept: UT+0 to 16 Mar 23h; UT+1 after"),
        ]
        for code, year, expected in cases:
            with self.subTest(code=code, year=year):
                self.assertEqual(gen.year_line(ZoneInfo(ZONES[code]), year), expected)
        berlin = gen.year_line(ZoneInfo(ZONES[33]), 1945)
        self.assertIn("UT+3 24 May 2h-24 Sep 3h", berlin)

    def test_years_without_summer_time_state_their_clock(self):
        # Spain kept no summer time in 1935 (western European time) nor from 1950 to 1973
        # (central European time); Britain none before 1916 (Greenwich time), Germany none
        # in 1960, Amsterdam none in 1910 (its mean time, 19 min 32 s ahead of Greenwich).
        for code, year, clock in [(34, 1935, "UT+0"), (34, 1968, "UT+1"), (34, 1950, "UT+1"),
                                  (31, 1900, "UT+0"), (31, 1915, "UT+0"), (33, 1960, "UT+1"),
                                  (35, 1910, "UT+0:19:32")]:
            with self.subTest(code=code, year=year):
                self.assertEqual(gen.year_line(ZoneInfo(ZONES[code]), year),
                                 f"{year} Summer Time not kept: {clock} all year")

    def test_amsterdam_mean_time_offsets(self):
        # Amsterdam kept its mean time (UT+0:19:32, summer UT+1:19:32) until 1 July 1937,
        # then UT+0:20 (summer UT+1:20) until the occupation in May 1940.
        zone = ZoneInfo(ZONES[35])
        self.assertEqual(gen.year_line(zone, 1930),
                         "1930 UT+1:19:32 15 May 2h-5 Oct 3h; winter UT+0:19:32")
        line = gen.year_line(zone, 1937)
        self.assertIn("UT+1:19:32", line)
        self.assertIn("UT+1:20", line)
        self.assertIn("1 Jul", line)
        self.assertTrue(gen.year_line(zone, 1939).endswith("; winter UT+0:20"))


# United States ---------------------------------------------------------------------------

US_CITIES = {"New York": "America/New_York", "Chicago": "America/Chicago",
             "Denver": "America/Denver", "Los Angeles": "America/Los_Angeles",
             "Anchorage": "America/Anchorage", "Honolulu": "Pacific/Honolulu"}
MAINLAND = ["America/New_York", "America/Chicago", "America/Denver", "America/Los_Angeles"]
MONTH_NAMES = ["January", "February", "March", "April", "May", "June", "July", "August",
               "September", "October", "November", "December"]
ORDINALS = ["first", "second", "third", "fourth"]
LAST_CHECKED_YEAR = 2030  # an open period ("2007-") is checked up to here


def offset(text):
    (off,) = line_offsets(text)
    return off


def day(text):
    d, mon, y = text.split()
    return date(int(y), MONTHS.index(mon) + 1, int(d))


def standard(zone, d):
    """The standard offset (offset less daylight saving) at noon UT of a day."""
    off, dst = at(zone, unix(d.year, d.month, d.day, 12))
    return off - dst


def sunday(year, rule):
    """The date of "last Sunday in October", "second Sunday in March" and the like."""
    which, _, _, month = rule.split()
    m = MONTH_NAMES.index(month) + 1
    sundays = [date(year, m, d) for d in range(1, 32)
               if d <= 28 or (date(year, m, 28) + timedelta(days=d - 28)).month == m]
    sundays = [d for d in sundays if d.weekday() == 6]
    return sundays[-1] if which == "last" else sundays[ORDINALS.index(which)]


def dst_changes(zone, year):
    """Local date and clock (just before the change) of each daylight-saving change."""
    out = []
    t, end = unix(year) + 12 * 3600, unix(year + 1) + 12 * 3600
    s = at(zone, t)
    while t < end:
        u = t + 86400
        n = at(zone, u)
        if n != s:
            lo, hi = t, u
            while hi - lo > 1:
                mid = (lo + hi) // 2
                if at(zone, mid) == s:
                    lo = mid
                else:
                    hi = mid
            when = datetime.fromtimestamp(hi, timezone.utc).replace(tzinfo=None) + s[0]
            out.append((when, bool(at(zone, hi)[1])))
            s = at(zone, hi)
            t = hi
        else:
            t = u
    return out


def check_us_table(test, lines):
    """Every line of a US.NEC text against the database."""
    test.assertLessEqual(len(lines), 19)
    for line in lines:
        test.assertLessEqual(len(line), 74, line)
    test.assertTrue(lines[0].startswith("United States time zones and summer time"))
    test.assertEqual(lines[1], "Zone      Standard Summer  City         Standard offset since")
    zones, i = [], 2
    while lines[i].strip() and not lines[i].startswith("Federal"):
        line = lines[i]
        if line.startswith(" " * 40):
            m = re.fullmatch(r" {40}but (UT\S+) (\d+ \w{3} \d{4}) to (\d+ \w{3} \d{4})", line)
            test.assertIsNotNone(m, line)
            zones[-1]["spells"].append((offset(m[1]), day(m[2]), day(m[3])))
        else:
            m = re.fullmatch(r"(\w+) +(UT\S+) +(UT\S+|none) +(\S+(?: \S+)?) +"
                             r"(\d+ \w{3} \d{4}) \((.+) before\)", line)
            test.assertIsNotNone(m, line)
            zones.append({"line": line, "std": offset(m[2]), "summer": m[3], "city": m[4],
                          "since": day(m[5]), "before": m[6], "spells": []})
        i += 1
    test.assertEqual([z["city"] for z in zones], list(US_CITIES))
    for z in zones:
        with test.subTest(line=z["line"]):
            zone = ZoneInfo(US_CITIES[z["city"]])
            winter, summer = at(zone, unix(2025, 1, 15)), at(zone, unix(2025, 7, 15))
            test.assertEqual(winter, (z["std"], timedelta(0)))
            test.assertEqual(z["summer"], gen.fmt_offset(summer[0]) if summer[1] else "none")
            # From the day after "since" to today the standard offset is the zone's, except
            # inside each spell; the change days themselves are left out.
            spells = z["spells"]
            d, last = z["since"] + timedelta(days=1), date(2025, 12, 31)
            while d <= last:
                inside = [off for off, b, e in spells if b < d < e]
                edge = any(d in (b, e) for _, b, e in spells)
                if not edge:
                    test.assertEqual(standard(zone, d), inside[0] if inside else z["std"],
                                     str(d))
                d += timedelta(days=1)
            # Before "since": the offset named, back to the end of local mean time (an
            # offset of no whole quarter hour).
            d = z["since"] - timedelta(days=1)
            before = standard(zone, d)
            test.assertNotEqual(before, z["std"])
            if z["before"] == "mean time":
                test.assertNotEqual(before.total_seconds() % 900, 0)
            while d.year >= 1870 and standard(zone, d).total_seconds() % 900 == 0:
                test.assertEqual(standard(zone, d), offset(z["before"]), str(d))
                d -= timedelta(days=1)
    while not lines[i].startswith("Federal"):
        i += 1
    m = re.fullmatch(r"Federal summer time \(clocks change at (\d\d):(\d\d) local time\):",
                     lines[i])
    test.assertIsNotNone(m, lines[i])
    clock = (int(m[1]), int(m[2]))
    i += 1
    periods = []
    while not lines[i].startswith("Other years"):
        m = re.fullmatch(r"(\d{4})(?:(-)(\d{4})?)? +(.+)", lines[i])
        test.assertIsNotNone(m, lines[i])
        first = int(m[1])
        last = int(m[3]) if m[3] else (LAST_CHECKED_YEAR if m[2] else first)
        periods.append((first, last, m[4]))
        i += 1
    for zone_name in MAINLAND:
        zone = ZoneInfo(zone_name)
        for first, last, rule in periods:
            for year in range(first, last + 1):
                with test.subTest(zone=zone_name, year=year, rule=rule):
                    changes = dst_changes(zone, year)
                    for when, _ in changes:
                        test.assertEqual((when.hour, when.minute), clock)
                    war = re.fullmatch(r"War Time all year: (\d+ \w{3} \d{4}) to "
                                       r"(\d+ \w{3} \d{4})", rule)
                    if war:
                        begin, end = day(war[1]), day(war[2])
                        expected = [(d, on) for d, on in [(begin, True), (end, False)]
                                    if d.year == year]
                    else:
                        start, stop = rule.split(" to ")
                        if "Sunday" in start:
                            begin, end = sunday(year, start), sunday(year, stop)
                        else:
                            begin, end = (datetime.strptime(f"{t} {year}", "%d %B %Y").date()
                                          for t in (start, stop))
                        expected = [(begin, True), (end, False)]
                    test.assertEqual([(w.date(), on) for w, on in changes], expected)
    m = re.fullmatch(r"Other years: local rules\. (.+) keep no summer time\.", lines[i])
    test.assertIsNotNone(m, lines[i])
    places = {"Arizona": "America/Phoenix", "Hawaii": "Pacific/Honolulu"}
    for place in m[1].split(" and "):
        zone = ZoneInfo(places[place])
        test.assertFalse(any(at(zone, unix(2025, month, 15))[1] for month in range(1, 13)))
    test.assertEqual(i, len(lines) - 1)


class Files(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.dir = tempfile.TemporaryDirectory()
        gen.main(["make_timetables.py", cls.dir.name])

    @classmethod
    def tearDownClass(cls):
        cls.dir.cleanup()

    def lines(self, folder, name):
        with open(os.path.join(folder, name), "rb") as f:
            text = f.read().decode("ascii")
        self.assertTrue(text.endswith("\r\n"), name)
        return text.split("\r\n")[:-1]

    def test_summer_tables_have_one_line_for_every_year_and_the_end_line(self):
        for code, zone_name in ZONES.items():
            with self.subTest(code=code):
                lines = self.lines(self.dir.name, f"bst{code}.NEC")
                self.assertEqual(lines[-1], "THEE")
                years = [int(line[:4]) for line in lines[:-1]]
                self.assertEqual(years, list(range(FIRST_YEAR, LAST_YEAR + 1)))
                for line in lines:
                    self.assertLessEqual(len(line), 57, line)
                    self.assertNotIn(",", line)
                    self.assertNotIn('"', line)

    def test_every_us_line_against_the_database(self):
        check_us_table(self, self.lines(os.path.join(ROOT, "data"), "US.NEC"))

    def test_the_us_check_finds_a_wrong_line(self):
        # The Central line as it once read: UT-6 only since 15 November 1936.
        lines = self.lines(os.path.join(ROOT, "data"), "US.NEC")
        wrong = [line for line in lines if not line.startswith(" " * 40)]
        wrong = [("Central   UT-6     UT-5    Chicago      15 Nov 1936 (UT-5 before)"
                  if line.startswith("Central") else line) for line in wrong]
        with self.assertRaises(AssertionError):
            check_us_table(_Strict(), wrong)

    def test_committed_tables_are_the_generator_output(self):
        # The data lines, whatever the version of the machine's database; the heading of
        # US.NEC names that version.
        for name in [f"bst{c}.NEC" for c in ZONES] + ["US.NEC"]:
            with self.subTest(name=name):
                committed = self.lines(os.path.join(ROOT, "data"), name)
                generated = self.lines(self.dir.name, name)
                if name == "US.NEC":
                    committed, generated = committed[1:], generated[1:]
                differ = [g[:4] if name != "US.NEC" else g for c, g in
                          zip(committed, generated) if c != g]
                self.assertEqual(differ, [], f"{name}: the machine's database differs in "
                                 f"{', '.join(differ)}; regenerate with "
                                 "python3 tools/make_timetables.py")
                self.assertEqual(len(committed), len(generated))


class _Strict(unittest.TestCase):
    """A test case whose subtests fail at once, for checking that a check fails."""

    def runTest(self):
        pass

    def subTest(self, msg=None, **params):
        import contextlib
        return contextlib.nullcontext()


def main():
    if not database_present():
        print("skipped: the machine has no time-zone database")
        return SKIPPED
    result = unittest.main(exit=False).result
    if not result.wasSuccessful():
        return 1
    return SKIPPED if result.skipped else 0


if __name__ == "__main__":
    sys.exit(main())
