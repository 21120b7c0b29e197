#!/usr/bin/env python3
"""Writes the summer-time tables bst31.NEC to bst35.NEC and the time-zone table US.NEC.

Everything comes from the IANA time-zone database as the system ships it (Debian's tzdata
package, read through Python's zoneinfo); nothing is typed by hand.

Summer-time tables: one line for each year from 1900 to 2399, then the end line "THEE"; a
year the table does not hold is one it does not cover (the program says so). A year counts
as kept when at some moment of it the database marks daylight saving, or the clocks were
ahead of the zone's standard time at the end of the range (Britain's standard time of
1968-71). The program finds a year by the first four characters of a line, reads each line
as one text item and shows at most 57 characters, so a line is at most 57 characters and
holds no comma. Every date and time is the local clock time at which the clocks were
changed, in the time in force just before the change. A year without summer time states
the clock it kept:

  1968 Summer Time not kept: UT+1 all year
  1940 Summer Time not kept: UT+0 to 16 Mar 23h; UT+1 after
      ("no summer time:" or "no summer:" where the line would not fit otherwise)

A year with summer time takes the first of these forms that fits:

  1990 summer UT+1 from 25 Mar 01:00 to 28 Oct 02:00
      one summer period inside the year, one hour ahead of the time before and after it
  1930 UT+1:19:32 15 May 2h-5 Oct 3h; winter UT+0:19:32
      the same around a time that is not a whole number of hours ahead of UT; such a
      winter offset is stated after any form where the line has room for it
  1947 UT+1 16 Mar 2h-2 Nov 3h; UT+2 13 Apr 1h-10 Aug 2h
      nested periods: each offset is named with the span in which the clocks were at least
      that far ahead; the inner span overrides the outer one
  1937 UT+1:19:32 22 May 2h-1 Jul 0h; UT+1:20 to 3 Oct 3h
      the summer offsets one after another, each with its span; a period that follows the
      one before without a break gives only its end ("to D Mon T"), or "after" when it
      lasts into the next year
  1940 UT+0 to 25 Feb 2h; UT+1 to 14 Jun 23h; UT+2 after
      every offset of the year in turn, each to the change that ends it
A span is "D Mon T-D Mon T", "from D Mon T" (kept into the next year), "to D Mon T" (kept
since the year before) or "all year". Times are "HH:MM", or "Hh" where the line would not
fit otherwise. The time outside summer is stated ("; winter UT+0", or first after the year)
wherever the reader could not take it for the zone's standard time of today or, in the
first form, for an hour behind the summer offset; only Amsterdam's 1937, with two mean
times, has no room for it.

US.NEC: 19 lines: the six zones with their present standard and summer offsets and since
when the standard offset holds, with a line under a zone for each spell of another
standard offset since then (Chicago's Eastern time of 1936), then the federal summer-time
rules by period, each worded from the database's changes of the four mainland zones (which
must agree). The heading names the database version; only it depends on the machine.

Usage: make_timetables.py [OUTPUT_DIR]     (default data/)
"""

import os
import sys
from datetime import datetime, timedelta, timezone
from zoneinfo import ZoneInfo

COUNTRIES = [  # table code, zone
    (31, "Europe/London"),
    (32, "Europe/Paris"),
    (33, "Europe/Berlin"),
    (34, "Europe/Madrid"),
    (35, "Europe/Amsterdam"),
]
FIRST_YEAR, LAST_YEAR = 1900, 2399
MAX_LINE = 57
END_LINE = "THEE"
MONTHS = ["Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"]
STEP = 6 * 3600  # scan step in seconds; no zone changes its clocks twice within it


def tzdata_version():
    """The version line of the database the system ships, for example "2026f"."""
    for path in ("/usr/share/zoneinfo/tzdata.zi",):
        try:
            with open(path, encoding="ascii") as f:
                first = f.readline().split()
                if len(first) == 3 and first[1] == "version":
                    return first[2]
        except OSError:
            pass
    return "unknown"


def state(zone, seconds):
    """(UT offset, daylight saving) at a Unix time, both as timedelta."""
    local = datetime.fromtimestamp(seconds, timezone.utc).astimezone(zone)
    return local.utcoffset(), local.dst()


def unix(year, month=1, day=1):
    return int(datetime(year, month, day, tzinfo=timezone.utc).timestamp())


def changes(zone, start, end):
    """Every change of UT offset or daylight-saving flag in [start, end): a list of
    (Unix time of the change, state before, state after)."""
    out = []
    s = start
    before = state(zone, s)
    while s < end:
        nxt = min(s + STEP, end)
        after = state(zone, nxt)
        if after != before:
            lo, hi = s, nxt  # state(lo) == before, state(hi) != before
            while hi - lo > 1:
                mid = (lo + hi) // 2
                if state(zone, mid) == before:
                    lo = mid
                else:
                    hi = mid
            new = state(zone, hi)
            out.append((hi, before, new))
            before = new
            s = hi
        else:
            s = nxt
    return out


def standard_today(zone):
    """The zone's standard offset at the end of the tables' range."""
    for month in (1, 7):
        off, dst = state(zone, unix(LAST_YEAR, month, 15))
        if not dst:
            return off
    raise SystemExit(f"{zone.key}: no standard time in {LAST_YEAR}")


def fmt_offset(off, prefix="UT"):
    total = int(off.total_seconds())
    sign = "+" if total >= 0 else "-"
    total = abs(total)
    h, rest = divmod(total, 3600)
    m, s = divmod(rest, 60)
    text = f"{h}"
    if m or s:
        text += f":{m:02d}"
    if s:
        text += f":{s:02d}"
    return f"{prefix}{sign}{text}"


def local_before(seconds, offset):
    """Local clock time just before a change, as a naive datetime."""
    return datetime.fromtimestamp(seconds, timezone.utc).replace(tzinfo=None) + offset


def fmt_moment(moment, terse):
    date = f"{moment.day} {MONTHS[moment.month - 1]}"
    if terse:
        if moment.second:
            clock = f"{moment.hour}:{moment.minute:02d}:{moment.second:02d}"
        elif moment.minute:
            clock = f"{moment.hour}:{moment.minute:02d}"
        else:
            clock = f"{moment.hour}h"
    else:
        clock = f"{moment.hour:02d}:{moment.minute:02d}"
        if moment.second:
            clock += f":{moment.second:02d}"
    return f"{date} {clock}"


class Year:
    """The clocks of one zone through one year: the offset at its start, and each change
    of offset as (local time before the change, new offset, summer after the change)."""

    def __init__(self, zone, year, std_today):
        self.year = year
        start, end = unix(year), unix(year + 1)
        # The year runs from local midnight: the offset at UT midnight is close enough to
        # find it, since no zone here changes its clocks around New Year.
        off0, dst0 = state(zone, start)
        self.start_offset = off0
        self.start_summer = bool(dst0) or off0 > std_today
        self.steps = []  # (local moment, new offset, summer)
        summer = self.start_summer
        for when, before, after in changes(zone, start - int(off0.total_seconds()),
                                           end - int(off0.total_seconds())):
            new_summer = bool(after[1]) or after[0] > std_today
            if after[0] == before[0] and new_summer == summer:
                continue  # only the name or the flag changed, not the clocks
            self.steps.append((local_before(when, before[0]), after[0], new_summer))
            summer = new_summer

    def kept(self):
        return self.start_summer or any(s for _, _, s in self.steps)

    def timeline(self):
        """[(from moment or None, to moment or None, offset, summer)] for the whole year."""
        out = []
        begin, off, summer = None, self.start_offset, self.start_summer
        for moment, new_off, new_summer in self.steps:
            out.append((begin, moment, off, summer))
            begin, off, summer = moment, new_off, new_summer
        out.append((begin, None, off, summer))
        return out


def span(begin, end, terse, dash):
    if begin is None and end is None:
        return "all year"
    if begin is None:
        return "to " + fmt_moment(end, terse)
    if end is None:
        return "from " + fmt_moment(begin, terse)
    sep = "-" if dash else " to "
    return fmt_moment(begin, terse) + sep + fmt_moment(end, terse)


def pair_form(y, terse, dash):
    """One summer period inside the year, an hour ahead of the time around it."""
    t = y.timeline()
    if len(t) != 3 or t[0][3] or not t[1][3] or t[2][3]:
        return None
    if t[0][2] != t[2][2] or t[1][2] - t[0][2] != timedelta(hours=1):
        return None
    if t[0][2] % timedelta(hours=1):  # the winter offset is stated after the line
        return f"{y.year} {fmt_offset(t[1][2])} " + span(t[1][0], t[1][1], terse, True)
    if dash:
        return f"{y.year} summer {fmt_offset(t[1][2])} " + span(t[1][0], t[1][1], terse, True)
    return f"{y.year} summer {fmt_offset(t[1][2])} from {fmt_moment(t[1][0], terse)} " \
           f"to {fmt_moment(t[1][1], terse)}"


def nested_form(y, terse, dash):
    """Each summer offset with the one span in which the clocks were at least that far
    ahead; None when a level is not one unbroken span."""
    t = y.timeline()
    levels = sorted({off for _, _, off, summer in t if summer})
    parts = []
    for level in levels:
        inside = [i for i, (_, _, off, summer) in enumerate(t) if summer and off >= level]
        if inside != list(range(inside[0], inside[-1] + 1)):
            return None
        parts.append(f"{fmt_offset(level)} {span(t[inside[0]][0], t[inside[-1]][1], terse, dash)}")
    # Reading inward needs the offsets to rise and fall, and the time outside summer to be
    # behind every summer offset; otherwise a span would claim clocks it does not cover.
    outside = [off for _, _, off, summer in t if not summer]
    if outside and max(outside) >= levels[0]:
        return None
    summer_runs = [off for _, _, off, summer in t if summer]
    peak = summer_runs.index(max(summer_runs))
    rising, falling = summer_runs[:peak + 1], summer_runs[peak:]
    if rising != sorted(rising) or falling != sorted(falling, reverse=True):
        return None
    return f"{y.year} " + "; ".join(parts)


def runs_form(y, terse, dash):
    """The summer offsets one after another, each with its span."""
    t = y.timeline()
    parts = []
    previous_end = "none"
    for begin, end, off, summer in t:
        if not summer:
            continue
        if begin is not None and begin == previous_end:  # straight after the one before
            text = "to " + fmt_moment(end, terse) if end is not None else "after"
        else:
            text = span(begin, end, terse, dash)
        parts.append(f"{fmt_offset(off)} {text}")
        previous_end = end
    return f"{y.year} " + "; ".join(parts)


def timeline_text(t, terse):
    """Every offset of the year in turn: "UT+0 to 25 Feb 02:00; UT+1 after"."""
    if len(t) == 1:
        return f"{fmt_offset(t[0][2])} all year"
    parts = []
    for begin, end, off, _ in t:
        parts.append(f"{fmt_offset(off)} " + ("after" if end is None
                                              else "to " + fmt_moment(end, terse)))
    return "; ".join(parts)


def timeline_form(y, terse, dash):
    return f"{y.year} " + timeline_text(y.timeline(), terse)


NOT_KEPT = ["Summer Time not kept: ", "no summer time: ", "no summer: "]


def not_kept_line(y):
    for prefix in NOT_KEPT:
        for terse in (False, True):
            line = f"{y.year} {prefix}" + timeline_text(y.timeline(), terse)
            if len(line) <= MAX_LINE:
                return line
    raise SystemExit(f"{y.year}: no line without summer time fits in {MAX_LINE} characters")


def year_line(zone, year, std_today=None):
    """The table line of one year."""
    if std_today is None:
        std_today = standard_today(zone)
    y = Year(zone, year, std_today)
    if not y.kept():
        return not_kept_line(y)
    t = y.timeline()
    winter = sorted({off for _, _, off, summer in t if not summer})
    winter_text = " and ".join(fmt_offset(off) for off in winter)
    styles = ((False, False), (False, True), (True, True))

    def fits(line):
        return line is not None and len(line) <= MAX_LINE and "," not in line

    # The time outside summer is stated where a reader could not take it for today's
    # standard time, nor (in the first form) for an hour behind the summer offset; a local
    # mean time also where the line has room.
    hidden = [off for off in winter if off != std_today]
    odd = any(off % timedelta(hours=1) for off in winter)
    for form in (pair_form, nested_form, runs_form):
        implied = form is pair_form and not odd
        if (hidden or odd) and not implied:
            for terse, dash in styles:
                line = form(y, terse, dash)
                if line is not None and fits(line + "; winter " + winter_text):
                    return line + "; winter " + winter_text
            continue
        for terse, dash in styles:
            line = form(y, terse, dash)
            if fits(line):
                return line
    for terse, dash in styles:
        line = timeline_form(y, terse, dash)
        if fits(line):
            return line
    # The winter offset first, where the year begins outside summer.
    if len(winter) == 1 and not t[0][3]:
        for form in (nested_form, runs_form):
            for terse, dash in styles:
                line = form(y, terse, dash)
                if line is not None:
                    line = f"{year} {winter_text}; " + line[5:]
                    if fits(line):
                        return line
    for form in (pair_form, nested_form, runs_form):
        for terse, dash in styles:
            line = form(y, terse, dash)
            if fits(line):
                return line
    raise SystemExit(f"{zone.key} {year}: no line form fits in {MAX_LINE} characters")


def summer_table(zone_name):
    zone = ZoneInfo(zone_name)
    std = standard_today(zone)
    lines = []
    for year in range(FIRST_YEAR, LAST_YEAR + 1):
        lines.append(year_line(zone, year, std))
    lines.append(END_LINE)
    return lines


# United States --------------------------------------------------------------------------

US_ZONES = [  # name, zone, the city the zone is named after in the database
    ("Eastern", "America/New_York", "New York"),
    ("Central", "America/Chicago", "Chicago"),
    ("Mountain", "America/Denver", "Denver"),
    ("Pacific", "America/Los_Angeles", "Los Angeles"),
    ("Alaska", "America/Anchorage", "Anchorage"),
    ("Hawaii", "Pacific/Honolulu", "Honolulu"),
]
# Places whose summer-time note the table ends with, when the database gives them none.
NO_SUMMER = [("Arizona", "America/Phoenix"), ("Hawaii", "Pacific/Honolulu")]
MAINLAND = [z for _, z, _ in US_ZONES[:4]]
# The federal periods: first and last year of each. Their rules are read from the database.
US_PERIODS = [(1918, 1919), (1942, 1945), (1967, 1973), (1974, 1974), (1975, 1975),
              (1976, 1986), (1987, 2006), (2007, None)]
US_WIDTH = 74  # the window's inside from column 4
US_LINES = 19
ORDINALS = ["first", "second", "third", "fourth"]
MONTH_NAMES = ["January", "February", "March", "April", "May", "June", "July", "August",
               "September", "October", "November", "December"]


def us_year_changes(zone_name, year):
    """The local moments (before the change) at which the clocks of a zone changed."""
    zone = ZoneInfo(zone_name)
    return [(local_before(when, b[0]), a[0] - b[0])
            for when, b, a in changes(zone, unix(year) + 12 * 3600, unix(year + 1) + 12 * 3600)
            if a[0] != b[0]]


def sunday_rule(moment):
    """"last Sunday in October", "second Sunday in March" or None for another weekday."""
    if moment.weekday() != 6:
        return None
    month = MONTH_NAMES[moment.month - 1]
    if (moment + timedelta(days=7)).month != moment.month:
        return f"last Sunday in {month}"
    return f"{ORDINALS[(moment.day - 1) // 7]} Sunday in {month}"


def federal_period_text(first, last):
    """The wording of one federal period from the changes of the mainland zones."""
    per_zone = []
    for zone in MAINLAND:
        moments = []
        for year in range(first, (last or first + 2) + 1):
            moments.append(us_year_changes(zone, year))
        per_zone.append(moments)
    # The mainland zones must change on the same local dates and clock times.
    for moments in per_zone[1:]:
        for a, b in zip(per_zone[0], moments):
            if a != b:
                raise SystemExit(f"mainland zones disagree in {first}-{last}")
    years = per_zone[0]
    clocks = {m.strftime("%H:%M") for ys in years for m, _ in ys}
    if first == 1942:  # war time: forward in 1942, back in 1945, nothing between
        start = years[0][0][0]
        end = years[-1][0][0]
        assert len(years[0]) == 1 and len(years[-1]) == 1 and all(not y for y in years[1:-1])
        return (f"War Time all year: {start.day} {MONTH_NAMES[start.month - 1][:3]} "
                f"{start.year} to {end.day} {MONTH_NAMES[end.month - 1][:3]} {end.year}"), clocks
    forward = [ys[0][0] for ys in years]
    back = [ys[1][0] for ys in years]
    assert all(len(ys) == 2 for ys in years)
    rules_f = {sunday_rule(m) for m in forward}
    rules_b = {sunday_rule(m) for m in back}
    if first != last and len(rules_f) == 1 and None not in rules_f and len(rules_b) == 1 \
            and None not in rules_b:
        return f"{rules_f.pop()} to {rules_b.pop()}", clocks
    assert first == last
    f, b = forward[0], back[0]
    return f"{f.day} {MONTH_NAMES[f.month - 1]} to {b.day} {MONTH_NAMES[b.month - 1]}", clocks


def us_table():
    lines = [f"United States time zones and summer time (IANA tzdata {tzdata_version()})",
             f"{'Zone':<10}{'Standard':<9}{'Summer':<8}{'City':<13}Standard offset since"]
    for name, zone_name, city in US_ZONES:
        zone = ZoneInfo(zone_name)
        std, dst_summer = state(zone, unix(2025, 1, 15)), state(zone, unix(2025, 7, 15))
        summer = fmt_offset(dst_summer[0]) if dst_summer[1] else "none"
        # The standard offset (offset less daylight saving) through time: since when the
        # present one holds, and the spells of another one since then.
        spells = []  # [local moment it began, standard offset]
        for when, b, a in changes(zone, unix(1880), unix(2026)):
            if not spells:
                spells.append([None, b[0] - b[1]])
            if a[0] - a[1] != b[0] - b[1]:
                spells.append([local_before(when, b[0]), a[0] - a[1]])
        present = std[0] - std[1]
        first = next(i for i, (_, off) in enumerate(spells) if off == present)
        since = ""
        if spells[first][0] is not None:
            moment, old = spells[first][0], spells[first - 1][1]
            since += f"{moment.day} {MONTH_NAMES[moment.month - 1][:3]} {moment.year}"
            if old.total_seconds() % 900 == 0:
                since += f" ({fmt_offset(old)} before)"
            else:
                since += " (mean time before)"
        lines.append(f"{name:<10}{fmt_offset(std[0]):<9}{summer:<8}{city:<13}{since}")
        for i in range(first + 1, len(spells)):
            if spells[i][1] == present:
                continue
            begin, end = spells[i][0], spells[i + 1][0]
            lines.append(f"{'':40}but {fmt_offset(spells[i][1])} "
                         f"{begin.day} {MONTH_NAMES[begin.month - 1][:3]} {begin.year} to "
                         f"{end.day} {MONTH_NAMES[end.month - 1][:3]} {end.year}")
    all_clocks = set()
    period_lines = []
    for first, last in US_PERIODS:
        text, clocks = federal_period_text(first, last)
        all_clocks |= clocks
        years = f"{first}" if last == first else f"{first}-{last or ''}"
        period_lines.append(f"{years:<11}{text}")
    clock = "/".join(sorted(all_clocks))
    lines.append("")  # dropped below when the window has no room for it
    lines.append(f"Federal summer time (clocks change at {clock} local time):")
    lines.extend(period_lines)
    without = [place for place, zone_name in NO_SUMMER
               if not any(state(ZoneInfo(zone_name), unix(2025, m, 15))[1] for m in (1, 7))]
    lines.append("Other years: local rules. " + " and ".join(without) +
                 " keep no summer time.")
    if len(lines) > US_LINES:
        lines.remove("")
    if len(lines) != US_LINES:
        raise SystemExit(f"US.NEC: {len(lines)} lines, the window holds {US_LINES}")
    for line in lines:
        if len(line) > US_WIDTH:
            raise SystemExit(f"US.NEC: line longer than {US_WIDTH}: {line}")
    return lines


def write(path, lines):
    with open(path, "w", encoding="ascii", newline="") as f:
        f.write("".join(line + "\r\n" for line in lines))


def main(argv):
    out = argv[1] if len(argv) > 1 else "data"
    for code, zone_name in COUNTRIES:
        write(os.path.join(out, f"bst{code}.NEC"), summer_table(zone_name))
    write(os.path.join(out, "US.NEC"), us_table())
    print(f"written from tzdata {tzdata_version()}")


if __name__ == "__main__":
    main(sys.argv)
