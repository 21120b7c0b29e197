#!/usr/bin/python3
"""Writes the expected positions of tests/engine_ephemeris_test.cpp: for each chart moment
the apparent geocentric ecliptic longitude of the Sun, the Moon and Mercury to Pluto,
referred to the equinox of the date, from PyEphem (Debian python3-ephem: VSOP87 planets,
ELP2000 Moon).

The program applies no Delta T (it takes UT as the time of its theories), so each body is
computed at the dynamical time equal to the chart's UT: date = UT - ephem.delta_t, iterated.
Julian days are of the proleptic Gregorian calendar, as the program counts (PyEphem's own
date parser uses the Julian calendar before 1582, so the day number is formed here).

Run: /usr/bin/python3 tools/make_ephemeris_cases.py > table.txt, then paste the table in
place of kCases (its first line names this tool and the PyEphem version).
"""
import math

import ephem

# Day/month/year and UT of each case, 1000 AD to 2100 AD.
MOMENTS = [
    ("15/06/1000", "06:00"), ("01/03/1200", "18:00"), ("20/09/1500", "00:00"),
    ("04/07/1776", "15:00"), ("31/12/1899", "12:00"), ("21/06/1950", "03:00"),
    ("01/01/1980", "00:00"), ("01/03/1990", "12:00"), ("01/01/2000", "12:00"),
    ("10/05/2024", "20:00"), ("11/11/2050", "07:00"), ("28/02/2100", "23:00"),
]
BODIES = [ephem.Sun, ephem.Moon, ephem.Mercury, ephem.Venus, ephem.Mars, ephem.Jupiter,
          ephem.Saturn, ephem.Uranus, ephem.Neptune, ephem.Pluto]
DUBLIN_JD = 2415020.0  # PyEphem counts days from 1899 December 31, 12h


def gregorian_jd(day, month, year, hours):
    """Julian day of a date of the proleptic Gregorian calendar."""
    a = (14 - month) // 12
    y = year + 4800 - a
    m = month + 12 * a - 3
    jdn = day + (153 * m + 2) // 5 + 365 * y + y // 4 - y // 100 + y // 400 - 32045
    return jdn - 0.5 + hours / 24.0


def longitude(body_class, ut_dublin):
    date = ut_dublin
    for _ in range(5):  # dynamical time equal to the chart's UT
        date = ut_dublin - ephem.delta_t(ephem.Date(date)) / 86400.0
    body = body_class()
    body.compute(ephem.Date(date), epoch=ephem.Date(date))
    eq = ephem.Equatorial(body.g_ra, body.g_dec, epoch=ephem.Date(date))
    return math.degrees(ephem.Ecliptic(eq, epoch=ephem.Date(date)).lon)


def main():
    print("// Written by tools/make_ephemeris_cases.py from PyEphem %s." % ephem.__version__)
    print("constexpr EphemerisCase kCases[] = {")
    for date, time in MOMENTS:
        day, month, year = (int(x) for x in date.split("/"))
        hour, minute = (int(x) for x in time.split(":"))
        jd = gregorian_jd(day, month, year, hour + minute / 60.0)
        lons = ["%.5f" % longitude(b, jd - DUBLIN_JD) for b in BODIES]
        print('    {"%s", "%s", %.6f,' % (date, time, jd))
        print("     {%s," % ", ".join(lons[:5]))
        print("      %s}}," % ", ".join(lons[5:]))
    print("};")


if __name__ == "__main__":
    main()
