#!/usr/bin/env python3
"""The summer-time and time-zone table generator against the time-zone database.

For chosen years in each country the moments and offsets a line states are compared with
the changes this test finds in the database itself (its own scan, not the generator's);
a few lines are compared with the historical record written out below. The committed
tables in data/ must equal the generator's output when the system's database is the
version data/README names.
"""

import os
import re
import sys
import tempfile
import unittest
from datetime import datetime, timedelta, timezone
from zoneinfo import ZoneInfo

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
sys.path.insert(0, os.path.join(ROOT, "tools"))
import make_timetables as gen  # noqa: E402

ZONES = {31: "Europe/London", 32: "Europe/Paris", 33: "Europe/Berlin", 34: "Europe/Madrid",
         35: "Europe/Amsterdam"}
MONTHS = ["Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"]
CHOSEN_YEARS = [1900, 1916, 1917, 1920, 1935, 1937, 1938, 1940, 1941, 1942, 1944, 1945,
                1946, 1947, 1949, 1968, 1969, 1971, 1976, 1981, 1990, 1996, 2024, 2099]

MOMENT = re.compile(r"(\d{1,2}) (" + "|".join(MONTHS) + r") (\d{1,2})(?::(\d\d))?(?::(\d\d))?h?")
OFFSET = re.compile(r"UT([+-])(\d{1,2})(?::(\d\d))?(?::(\d\d))?")


def db_year(zone_name, year):
    """From the database, by a scan of its own: the local clock times (just before each
    change) at which the offset changed while summer time was kept on either side, and
    the set of offsets kept as summer time in the year. Summer time: the database's
    daylight-saving flag, or clocks ahead of the zone's standard time of 2099. Also the
    offsets kept outside summer time."""
    zone = ZoneInfo(zone_name)

    def at(seconds):
        local = datetime.fromtimestamp(seconds, timezone.utc).astimezone(zone)
        return local.utcoffset(), local.dst()

    std = min(at(int(datetime(2099, m, 15, tzinfo=timezone.utc).timestamp()))[0]
              for m in (1, 7))

    def summer(s):
        return bool(s[1]) or s[0] > std

    # Local midnight to local midnight, taken with the offset of UT midnight.
    t0 = int(datetime(year, 1, 1, tzinfo=timezone.utc).timestamp())
    t1 = int(datetime(year + 1, 1, 1, tzinfo=timezone.utc).timestamp())
    t0 -= int(at(t0)[0].total_seconds())
    t1 -= int(at(t1)[0].total_seconds())
    moments, offsets, others = set(), set(), set()
    s = at(t0)
    (offsets if summer(s) else others).add(s[0])
    t = t0
    while t < t1:
        u = min(t + 1800, t1)
        n = at(u)
        if n[0] != s[0] or summer(n) != summer(s):
            lo, hi = t, u
            while hi - lo > 1:
                mid = (lo + hi) // 2
                if at(mid) == s:
                    lo = mid
                else:
                    hi = mid
            n = at(hi)
            if n[0] != s[0] and (summer(s) or summer(n)):
                when = datetime.fromtimestamp(hi, timezone.utc).replace(tzinfo=None) + s[0]
                moments.add(when)
            (offsets if summer(n) else others).add(n[0])
            s, t = n, hi
        else:
            s, t = n, u
    return moments, offsets, others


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


class YearLines(unittest.TestCase):
    def test_chosen_years_state_the_database_changes_and_offsets(self):
        for code, zone_name in ZONES.items():
            for year in CHOSEN_YEARS:
                with self.subTest(zone=zone_name, year=year):
                    line = gen.year_line(ZoneInfo(zone_name), year)
                    moments, offsets, others = db_year(zone_name, year)
                    if not offsets:
                        self.assertIsNone(line)
                        continue
                    self.assertIsNotNone(line)
                    self.assertTrue(line.startswith(f"{year} "), line)
                    self.assertLessEqual(len(line), 57, line)
                    self.assertNotIn(",", line)
                    self.assertEqual(line_moments(line, year), moments, line)
                    summer_part, _, winter_part = line.partition("; winter ")
                    self.assertEqual(line_offsets(summer_part), offsets, line)
                    if winter_part:
                        self.assertEqual(line_offsets(winter_part), others, line)
                    # A time outside summer that is not whole hours ahead of UT is stated.
                    if any(o % timedelta(hours=1) for o in others) and year != 1937:
                        self.assertTrue(winter_part, line)  # 1937 has no room left

    def test_lines_from_the_historical_record(self):
        # British Summer Time 1990: 25 March 01:00 GMT to 28 October 02:00 BST; 2024: 31
        # March to 27 October. 1941: BST kept all year, double summer time 4 May to 10
        # August. 1968-71: British Standard Time, UT+1 all year. French summer time came
        # back on 28 March 1976 (01:00) until 26 September (01:00). Germany 1990: 25 March
        # 02:00 to 30 September 03:00. Berlin 1945: Moscow time (UT+3) 24 May to 24
        # September.
        cases = [
            (31, 1990, "1990 summer UT+1 from 25 Mar 01:00 to 28 Oct 02:00"),
            (31, 2024, "2024 summer UT+1 from 31 Mar 01:00 to 27 Oct 02:00"),
            (31, 1941, "1941 UT+1 all year; UT+2 4 May 02:00 to 10 Aug 03:00"),
            (31, 1969, "1969 UT+1 all year"),
            (31, 1970, "1970 UT+1 all year"),
            (32, 1976, "1976 summer UT+2 from 28 Mar 01:00 to 26 Sep 01:00"),
            (33, 1990, "1990 summer UT+2 from 25 Mar 02:00 to 30 Sep 03:00"),
            (32, 1941, "1941 UT+2 all year"),
        ]
        for code, year, expected in cases:
            with self.subTest(code=code, year=year):
                self.assertEqual(gen.year_line(ZoneInfo(ZONES[code]), year), expected)
        berlin = gen.year_line(ZoneInfo(ZONES[33]), 1945)
        self.assertIn("UT+3 24 May 2h-24 Sep 3h", berlin)

    def test_years_without_summer_time_have_no_line(self):
        # Spain kept no summer time in 1935 nor from 1950 to 1973; Britain none before 1916.
        for code, year in [(34, 1935), (34, 1968), (34, 1950), (31, 1900), (31, 1915),
                           (33, 1960), (35, 1910)]:
            with self.subTest(code=code, year=year):
                self.assertIsNone(gen.year_line(ZoneInfo(ZONES[code]), year))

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


class Files(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.dir = tempfile.TemporaryDirectory()
        gen.main(["make_timetables.py", cls.dir.name])

    @classmethod
    def tearDownClass(cls):
        cls.dir.cleanup()

    def read(self, folder, name):
        with open(os.path.join(folder, name), "rb") as f:
            return f.read()

    def test_summer_tables_have_one_line_per_kept_year_and_end_line(self):
        for code, zone_name in ZONES.items():
            with self.subTest(code=code):
                text = self.read(self.dir.name, f"bst{code}.NEC").decode("ascii")
                self.assertTrue(text.endswith("THEE\r\n"))
                lines = text.split("\r\n")[:-1]
                self.assertEqual(lines[-1], "THEE")
                years = [int(line[:4]) for line in lines[:-1]]
                self.assertEqual(years, sorted(set(years)))
                self.assertGreaterEqual(years[0], 1900)
                self.assertLessEqual(years[-1], 2099)
                self.assertEqual(years[-1], 2099)  # today's rules projected forward
                for line in lines:
                    self.assertLessEqual(len(line), 57, line)
                    self.assertNotIn(",", line)
                    self.assertNotIn('"', line)

    def test_us_table_fits_the_window(self):
        text = self.read(self.dir.name, "US.NEC").decode("ascii")
        lines = text.split("\r\n")[:-1]
        self.assertEqual(len(lines), 19)
        for line in lines:
            self.assertLessEqual(len(line), 74, line)
        body = "\n".join(lines)
        for zone, std, summer in [("Eastern", "UT-5", "UT-4"), ("Central", "UT-6", "UT-5"),
                                  ("Mountain", "UT-7", "UT-6"), ("Pacific", "UT-8", "UT-7"),
                                  ("Alaska", "UT-9", "UT-8"), ("Hawaii", "UT-10", "none")]:
            self.assertRegex(body, rf"(?m)^{zone} +{std} +{summer} ")
        # The federal rules: war time from 9 February 1942 to 30 September 1945; since 2007
        # from the second Sunday in March to the first Sunday in November.
        self.assertIn("9 Feb 1942 to 30 Sep 1945", body)
        self.assertRegex(body, r"(?m)^2007- +second Sunday in March to first Sunday in November$")
        self.assertRegex(body, r"(?m)^1987-2006 +first Sunday in April to last Sunday in October$")
        self.assertRegex(body, r"(?m)^1974 +6 January to 27 October$")

    def test_committed_tables_are_the_generator_output(self):
        with open(os.path.join(ROOT, "data", "README"), encoding="utf-8") as f:
            readme = f.read()
        version = gen.tzdata_version()
        if f"tzdata {version}" not in readme:
            self.skipTest(f"the system's tzdata {version} is not the one data/README names")
        for name in [f"bst{c}.NEC" for c in ZONES] + ["US.NEC"]:
            with self.subTest(name=name):
                self.assertEqual(self.read(os.path.join(ROOT, "data"), name),
                                 self.read(self.dir.name, name))


if __name__ == "__main__":
    unittest.main()
