// The year's events: every moment against an independent search (an hourly scan of the
// engine's positions, each crossing bisected to a second), the span of a prediction, the
// kinds, the output forms, and the calendar file read back by python3-icalendar.
#include "analysis/events.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "engine/calendar.h"
#include "engine/positions.h"
#include "engine/sequence.h"
#include "entry/moment_checks.h"
#include "tests/rig.h"

namespace zd {
namespace {

// --- The independent search ---------------------------------------------------------

double Signed(double x) {
  x = std::fmod(x, 360.0);
  if (x > 180) x -= 360;
  if (x <= -180) x += 360;
  return x;
}

// The engine's tropical longitude of a body at a moment, from a chart of its own.
double EngineLongitude(int body, double jd) {
  Chart c;
  c.times.JD = jd;
  c.times.savedUtOver24 = 0;
  c.times.DaysSince1980 = static_cast<float>(jd - 2444238.5);
  ComputePositions(c);
  double x = std::fmod(c.tables.Positions[body], 360.0);
  return x < 0 ? x + 360 : x;
}

double SiderealLongitude(int body, double jd) {
  return EngineLongitude(body, jd) + SyneticVernalPoint(JulianCenturies(jd)).SVP - 30;
}

// Every zero of f (a signed angle) in [from, to): sign changes on a scan of `step` days,
// each bisected to a second. Returns the moments and whether f rose through zero.
struct Root {
  double jd;
  bool rising;
};
std::vector<Root> Bisected(const std::function<double(double)>& f, double from, double to,
                           double step = 1.0 / 24) {
  std::vector<Root> roots;
  double a = from, fa = f(a);
  while (a < to) {
    const double b = a + step, fb = f(b);
    if ((fa < 0) != (fb < 0) && std::fabs(fa - fb) < 180) {
      double lo = a, hi = b, flo = fa;
      while (hi - lo > 1.0 / 86400) {
        const double mid = (lo + hi) / 2, fm = f(mid);
        if ((fm < 0) == (flo < 0)) {
          lo = mid;
          flo = fm;
        } else {
          hi = mid;
        }
      }
      const double t = (lo + hi) / 2;
      if (t >= from && t < to) roots.push_back({t, fa < 0});
    }
    a = b;
    fa = fb;
  }
  return roots;
}

// --- Charts ---------------------------------------------------------------------------

Chart RadixOf(const char* date, const char* time, const char* lat, const char* lon) {
  Chart chart;
  BirthRecord& r = chart.record;
  r.dateText = date;
  r.timeText = time;
  r.latText = lat;
  r.lonText = lon;
  RecordNumbersFromTexts(r);
  chart.state.townFound = TownFound::kFound;
  RecordQuestions questions;
  RunCalculationSequence(chart, questions, SequenceOptions{});
  return chart;
}

std::vector<Event> Only(const std::vector<Event>& events,
                        const std::function<bool(const Event&)>& keep) {
  std::vector<Event> out;
  for (const Event& e : events)
    if (keep(e)) out.push_back(e);
  return out;
}

constexpr double kMinute = 1.0 / 1440;


// The search's moments against the independent ones: the same number, each within a
// minute, in time order.
void ExpectSameMoments(const std::vector<Event>& found, const std::vector<Root>& expected,
                       const std::string& label, double tolerance = kMinute) {
  ASSERT_EQ(found.size(), expected.size()) << label;
  for (size_t i = 0; i < found.size(); ++i)
    EXPECT_NEAR(found[i].jd, expected[i].jd, tolerance) << label << " #" << i;
}

// --- The span -----------------------------------------------------------------------

TEST(PredictionSpan, RunsFromTheYearsSiderealSolarReturnToTheNext) {
  struct Case {
    const char* date;
    const char* time;
    int year;
  };
  const Case cases[] = {
      {"14/07/1975", "06:30", 2026},
      {"01/01/1990", "23:50", 2025},  // a return near the year's turn
      {"29/02/1984", "12:00", 2027},  // a leap day's birthday in a common year
      {"11/04/1962", "03:15", 1999},  // a sidereal Sun near 0 degrees of sidereal Aries
  };
  for (const Case& c : cases) {
    const Chart radix = RadixOf(c.date, c.time, "51N30", "000W10");
    const double sun = radix.tables.SiderealPositions[kSun];
    auto f = [&](double t) { return Signed(SiderealLongitude(kSun, t) - sun); };
    float m = radix.record.monthCopy, y = static_cast<float>(c.year), d = radix.record.day;
    const double birthday = JulianDay(m, y, d);
    const std::vector<Root> first = Bisected(f, birthday - 5, birthday + 5);
    float m2 = radix.record.monthCopy, y2 = static_cast<float>(c.year + 1),
          d2 = radix.record.day;
    const double nextBirthday = JulianDay(m2, y2, d2);
    const std::vector<Root> next = Bisected(f, nextBirthday - 5, nextBirthday + 5);
    ASSERT_EQ(first.size(), 1u) << c.date;
    ASSERT_EQ(next.size(), 1u) << c.date;
    const PredictionSpan span = PredictionYear(radix, c.year, false, ClassicPositions());
    EXPECT_NEAR(span.from, first[0].jd, kMinute) << c.date;
    EXPECT_NEAR(span.to, next[0].jd, kMinute) << c.date;
  }
}

// --- Transits -----------------------------------------------------------------------

TEST(Events, TransitsMatchAnIndependentSearch) {
  struct Case {
    const char* date;
    const char* time;
    const char* lat;
    const char* lon;
    int year;
    int body, natal, aspect;
  };
  const Case cases[] = {
      {"14/07/1975", "06:30", "48N52", "002E20", 2026, kMars, kSun, 90},
      {"14/07/1975", "06:30", "48N52", "002E20", 2026, kMercury, kAscendant, 0},
      {"14/07/1975", "06:30", "48N52", "002E20", 2026, kVenus, kMC, 120},
      {"03/11/1948", "21:05", "40N43", "074W00", 2024, kJupiter, kMoon, 180},
      {"03/11/1948", "21:05", "40N43", "074W00", 2024, kSun, kVenus, 45},
      {"22/05/2001", "00:10", "33S52", "151E12", 2030, kSaturn, kMercury, 60},
      {"22/05/2001", "00:10", "33S52", "151E12", 2030, kUranus, kPluto, 150},
      {"22/05/2001", "00:10", "33S52", "151E12", 2030, kMoon, kSun, 0},
      {"09/09/1999", "15:45", "35N41", "139E41", 2021, kMoon, kMC, 135},
      {"09/09/1999", "15:45", "35N41", "139E41", 2021, kNeptune, kMars, 90},
      {"09/09/1999", "15:45", "35N41", "139E41", 2021, kPluto, kJupiter, 120},
  };
  const int major = 7, minor = 2;
  for (const Case& c : cases) {
    const std::string label = std::string(c.date) + " " + std::string(BodyName(c.body)) + " " +
                              std::to_string(c.aspect) + " " + std::string(BodyName(c.natal));
    const Chart radix = RadixOf(c.date, c.time, c.lat, c.lon);
    const PredictionSpan span = PredictionYear(radix, c.year, false, ClassicPositions());
    EventQuery q = QueryOfChart(radix, span.from, span.to, major, minor, false);
    q.kinds.moon = true;
    ClassicLongitudes source;
    const std::vector<Event> all = FindEvents(q, source);
    auto mine = [&](EventType type) {
      return Only(all, [&](const Event& e) {
        return e.type == type && e.body == c.body && e.natal == c.natal && e.aspect == c.aspect;
      });
    };

    // Exact: the separation passes the aspect angle on either side.
    const double natal = radix.tables.Positions[c.natal];
    std::vector<Root> exact;
    for (double offset : {static_cast<double>(c.aspect), -static_cast<double>(c.aspect)}) {
      if (offset == 0 && !exact.empty()) continue;
      if (offset == -180) continue;
      for (const Root& r : Bisected(
               [&](double t) { return Signed(EngineLongitude(c.body, t) - natal - offset); },
               span.from, span.to))
        exact.push_back(r);
    }
    std::sort(exact.begin(), exact.end(), [](const Root& a, const Root& b) { return a.jd < b.jd; });
    ExpectSameMoments(mine(EventType::kExact), exact, label + " exact");

    // The orb's edges: entered when the separation comes within the orb after the crossing.
    const int orb = (c.aspect == 0 || c.aspect == 90 || c.aspect == 120 || c.aspect == 180)
                        ? major
                        : minor;
    std::vector<Root> enter, leave;
    for (double edge : {c.aspect - orb, c.aspect + orb}) {
      if (edge <= 0 || edge >= 180) continue;
      for (double offset : {edge, -edge}) {
        for (const Root& r : Bisected(
                 [&](double t) { return Signed(EngineLongitude(c.body, t) - natal - offset); },
                 span.from, span.to)) {
          const double after = std::fabs(Signed(offset + (r.rising ? 0.001 : -0.001)));
          (std::fabs(after - c.aspect) < orb ? enter : leave).push_back(r);
        }
      }
    }
    auto byTime = [](const Root& a, const Root& b) { return a.jd < b.jd; };
    std::sort(enter.begin(), enter.end(), byTime);
    std::sort(leave.begin(), leave.end(), byTime);
    ExpectSameMoments(mine(EventType::kOrbEnter), enter, label + " enter");
    ExpectSameMoments(mine(EventType::kOrbLeave), leave, label + " leave");
  }
}

TEST(Events, ARetrogradeLoopOverARadixPointGivesThreeExactPasses) {
  // Saturn's loop of 2026: the radix Sun is put halfway between its two stations, in a
  // span from 1 March 2026 to 1 June 2027 (JD of 0h UT).
  const Chart radix = RadixOf("14/07/1975", "06:30", "48N52", "002E20");
  PredictionSpan span;
  span.from = 2461100.5;
  span.to = 2461557.5;
  auto speed = [](double t) {
    return Signed(EngineLongitude(kSaturn, t + 0.25) - EngineLongitude(kSaturn, t - 0.25));
  };
  const std::vector<Root> stations = Bisected(speed, span.from, span.to, 1);
  ASSERT_EQ(stations.size(), 2u);
  const double a = EngineLongitude(kSaturn, stations[0].jd);
  const double b = EngineLongitude(kSaturn, stations[1].jd);
  EventQuery q = QueryOfChart(radix, span.from, span.to, 7, 2, false);
  q.natal[kSun] = (a + b) / 2;
  const std::vector<Root> passes = Bisected(
      [&](double t) { return Signed(EngineLongitude(kSaturn, t) - q.natal[kSun]); }, span.from,
      span.to);
  ASSERT_EQ(passes.size(), 3u);
  ClassicLongitudes source;
  const std::vector<Event> found = Only(FindEvents(q, source), [](const Event& e) {
    return e.type == EventType::kExact && e.body == kSaturn && e.natal == kSun && e.aspect == 0;
  });
  ExpectSameMoments(found, passes, "Saturn conjunction");
  ASSERT_EQ(found.size(), 3u);
  EXPECT_FALSE(found[0].retrograde);
  EXPECT_TRUE(found[1].retrograde);
  EXPECT_FALSE(found[2].retrograde);
}

// --- Stations, ingresses, returns, lunations ---------------------------------------

TEST(Events, StationsMatchTheZerosOfTheSpeed) {
  const Chart radix = RadixOf("03/11/1948", "21:05", "40N43", "074W00");
  const PredictionSpan span = PredictionYear(radix, 2024, false, ClassicPositions());
  ClassicLongitudes source;
  const std::vector<Event> all = FindEvents(QueryOfChart(radix, span.from, span.to, 7, 2, false),
                                            source);
  // The speed by a central difference of the test's own span. Pluto's longitude is single
  // precision in the engine, so its turn is defined only to within about an hour.
  struct Case {
    int body;
    double halfSpan, tolerance;
  };
  const Case cases[] = {{kMercury, 0.02, kMinute}, {kVenus, 0.02, kMinute},
                        {kMars, 0.02, kMinute},    {kJupiter, 0.3, kMinute},
                        {kSaturn, 0.3, kMinute},   {kUranus, 0.7, kMinute},
                        {kNeptune, 0.7, kMinute},  {kPluto, 3, 2.0 / 24}};
  int seen = 0;
  for (const Case& c : cases) {
    auto speed = [&](double t) {
      return Signed(EngineLongitude(c.body, t + c.halfSpan) -
                    EngineLongitude(c.body, t - c.halfSpan));
    };
    const std::vector<Root> zeros = Bisected(speed, span.from, span.to, 0.5);
    const std::vector<Event> found = Only(all, [&](const Event& e) {
      return e.body == c.body && (e.type == EventType::kRetrograde || e.type == EventType::kDirect);
    });
    ExpectSameMoments(found, zeros, std::string(BodyName(c.body)), c.tolerance);
    for (size_t i = 0; i < found.size() && i < zeros.size(); ++i)
      EXPECT_EQ(found[i].type, zeros[i].rising ? EventType::kDirect : EventType::kRetrograde);
    seen += static_cast<int>(found.size());
  }
  EXPECT_GE(seen, 12);  // Mercury's three loops and one of each slow planet at least
}

TEST(Events, IngressesReturnsAndLunationsMatchAnIndependentSearch) {
  const Chart radix = RadixOf("22/05/2001", "00:10", "33S52", "151E12");
  const PredictionSpan span = PredictionYear(radix, 2030, false, ClassicPositions());
  EventQuery q = QueryOfChart(radix, span.from, span.to, 7, 2, false);
  q.kinds.moon = true;
  ClassicLongitudes source;
  const std::vector<Event> all = FindEvents(q, source);

  for (int body = kSun; body <= kPluto; ++body) {
    std::vector<Root> expected;
    for (int s = 0; s < 12; ++s)
      for (const Root& r : Bisected(
               [&](double t) { return Signed(EngineLongitude(body, t) - 30.0 * s); }, span.from,
               span.to))
        expected.push_back(r);
    std::sort(expected.begin(), expected.end(),
              [](const Root& a, const Root& b) { return a.jd < b.jd; });
    const std::vector<Event> found = Only(
        all, [&](const Event& e) { return e.type == EventType::kIngress && e.body == body; });
    ExpectSameMoments(found, expected, std::string(BodyName(body)) + " ingresses");
  }

  const double moon = radix.tables.SiderealPositions[kMoon];
  ExpectSameMoments(
      Only(all, [](const Event& e) { return e.type == EventType::kLunarReturn; }),
      Bisected([&](double t) { return Signed(SiderealLongitude(kMoon, t) - moon); }, span.from,
               span.to),
      "lunar returns");
  const std::vector<Event> solar =
      Only(all, [](const Event& e) { return e.type == EventType::kSolarReturn; });
  ASSERT_EQ(solar.size(), 1u);  // the opening one
  EXPECT_NEAR(solar[0].jd, span.from, kMinute);

  auto elongation = [](double offset) {
    return [offset](double t) {
      return Signed(EngineLongitude(kMoon, t) - EngineLongitude(kSun, t) - offset);
    };
  };
  ExpectSameMoments(Only(all, [](const Event& e) { return e.type == EventType::kNewMoon; }),
                    Bisected(elongation(0), span.from, span.to), "new moons");
  ExpectSameMoments(Only(all, [](const Event& e) { return e.type == EventType::kFullMoon; }),
                    Bisected(elongation(180), span.from, span.to), "full moons");
}

TEST(Events, AMoonEventNearMidnightKeepsItsDate) {
  // A Moon transit within a few minutes of 0h UT, from the independent search, lies on the
  // same side of midnight in the search's list and in its text.
  const Chart radix = RadixOf("09/09/1999", "15:45", "35N41", "139E41");
  const PredictionSpan span = PredictionYear(radix, 2021, false, ClassicPositions());
  EventQuery q = QueryOfChart(radix, span.from, span.to, 7, 2, false);
  q.kinds = EventKinds{};
  q.kinds.transits = q.kinds.ingresses = q.kinds.stations = q.kinds.returns = false;
  q.kinds.lunations = false;
  q.kinds.moon = true;
  ClassicLongitudes source;
  const std::vector<Event> all = FindEvents(q, source);
  bool checked = false;
  for (int n = kSun; n <= kMC && !checked; ++n) {
    const double natal = radix.tables.Positions[n];
    for (const Root& r : Bisected([&](double t) { return Signed(EngineLongitude(kMoon, t) - natal); },
                                  span.from, span.to)) {
      const double fromMidnight = std::fabs((r.jd - 0.5) - std::round(r.jd - 0.5));
      if (fromMidnight > 10 * kMinute || fromMidnight < 1.5 * kMinute) continue;
      const std::vector<Event> found = Only(all, [&](const Event& e) {
        return e.type == EventType::kExact && e.natal == n && e.aspect == 0 &&
               std::fabs(e.jd - r.jd) < 0.1;
      });
      ASSERT_EQ(found.size(), 1u);
      EXPECT_NEAR(found[0].jd, r.jd, kMinute);
      const CalendarDate day = JulianToDate(r.jd);
      const Minute m = MinuteOf(found[0].jd);
      EXPECT_EQ(m.day, static_cast<int>(day.day));
      EXPECT_EQ(m.month, day.month);
      checked = true;
      break;
    }
  }
  EXPECT_TRUE(checked) << "no Moon conjunction near midnight in this year";
}

// --- Kinds, orbs, forms --------------------------------------------------------------

TEST(Events, KindsChooseTheGroups) {
  const Chart radix = RadixOf("14/07/1975", "06:30", "48N52", "002E20");
  const PredictionSpan span = PredictionYear(radix, 2026, false, ClassicPositions());
  struct Case {
    const char* list;
    std::vector<std::string> kinds;  // the kind names present
  };
  const Case cases[] = {
      {"moon", {"moon"}},
      {"stations", {"stations"}},
      {"returns,lunations", {"returns", "lunations"}},
      {"transits,ingresses", {"transits", "ingresses"}},
      {"all", {"transits", "moon", "ingresses", "stations", "returns", "lunations"}},
  };
  for (const Case& c : cases) {
    EventQuery q = QueryOfChart(radix, span.from, span.to, 7, 2, false);
    std::string error;
    ASSERT_TRUE(ParseEventKinds(c.list, q.kinds, error)) << c.list;
    ClassicLongitudes source;
    std::set<std::string> present;
    for (const Event& e : FindEvents(q, source)) present.insert(std::string(EventKindName(e)));
    EXPECT_EQ(present, std::set<std::string>(c.kinds.begin(), c.kinds.end())) << c.list;
  }
  EventKinds k;
  std::string error;
  EXPECT_FALSE(ParseEventKinds("transits,planets", k, error));
  EXPECT_NE(error.find("planets"), std::string::npos);
  EXPECT_FALSE(ParseEventKinds("", k, error));
  EXPECT_FALSE(ParseEventKinds("moon,", k, error));
  EXPECT_EQ(k, EventKinds{});  // a refused list changes nothing
}

TEST(Events, AZeroOrbHasNoAspectsAndAWideOneKeepsItsEdgesInRange) {
  const Chart radix = RadixOf("14/07/1975", "06:30", "48N52", "002E20");
  const PredictionSpan span = PredictionYear(radix, 2026, false, ClassicPositions());
  EventQuery q = QueryOfChart(radix, span.from, span.to, 0, 0, false);
  q.kinds = EventKinds{};
  q.kinds.ingresses = q.kinds.stations = q.kinds.returns = q.kinds.lunations = false;
  ClassicLongitudes source;
  EXPECT_TRUE(FindEvents(q, source).empty());
  // An orb of 50 for the minor aspects: the semi-square's lower edge would be -5, and the
  // quincunx's upper 200; only the edges within 0..180 exist.
  q.majorOrb = 1;
  q.minorOrb = 50;
  for (const Event& e : FindEvents(q, source)) {
    if (e.type == EventType::kExact) continue;
    const double offset = std::fabs(Signed(e.longitude - q.natal[e.natal]));
    EXPECT_GT(offset, 0);
    EXPECT_LT(offset, 180);
    const int orb = (e.aspect == 0 || e.aspect == 90 || e.aspect == 120 || e.aspect == 180) ? 1 : 50;
    EXPECT_NEAR(std::fabs(offset - e.aspect), orb, 1e-6) << EventSummary(e);
  }
}

TEST(Events, SummariesAndMinutes) {
  struct Case {
    Event e;
    const char* summary;
  };
  auto ev = [](EventType t, int body, int natal, int aspect, int sign) {
    Event e;
    e.type = t;
    e.body = body;
    e.natal = natal;
    e.aspect = aspect;
    e.sign = sign;
    return e;
  };
  const Case cases[] = {
      {ev(EventType::kExact, kMars, kSun, 90, 0), "Mars square natal Sun"},
      {ev(EventType::kOrbEnter, kVenus, kMC, 120, 0), "Venus trine natal MC (enters orb)"},
      {ev(EventType::kOrbLeave, kMoon, kAscendant, 0, 0), "Moon conjunction natal Asc (leaves orb)"},
      {ev(EventType::kExact, kPluto, kMoon, 150, 0), "Pluto quincunx natal Moon"},
      {ev(EventType::kIngress, kJupiter, 0, 0, 8), "Jupiter enters Sagittarius"},
      {ev(EventType::kRetrograde, kMercury, 0, 0, 0), "Mercury stations retrograde"},
      {ev(EventType::kDirect, kNeptune, 0, 0, 0), "Neptune stations direct"},
      {ev(EventType::kSolarReturn, kSun, 0, 0, 0), "Solar return"},
      {ev(EventType::kFullMoon, kMoon, 0, 0, 0), "Full moon"},
  };
  for (const Case& c : cases) EXPECT_EQ(EventSummary(c.e), c.summary);

  // JD 2461235.5 is 0h UT of 14 July 2026 (Python: datetime(2000, 1, 1) + 9691 days).
  struct MinuteCase {
    double jd;
    Minute m;
  };
  const MinuteCase minutes[] = {
      {2461235.5, {2026, 7, 14, 0, 0}},
      {2461235.5 - 20.0 / 86400, {2026, 7, 14, 0, 0}},  // 23:59:40 rounds into the next day
      {2461235.5 - 40.0 / 86400, {2026, 7, 13, 23, 59}},
      {2461235.5 + 0.75, {2026, 7, 14, 18, 0}},
      {2461222.5 - 10.0 / 86400, {2026, 7, 1, 0, 0}},  // and into the next month
  };
  for (const MinuteCase& c : minutes) {
    const Minute m = MinuteOf(c.jd);
    EXPECT_EQ(std::vector<int>({m.year, m.month, m.day, m.hour, m.minute}),
              std::vector<int>({c.m.year, c.m.month, c.m.day, c.m.hour, c.m.minute}))
        << c.jd;
  }
}

TEST(Events, DatesOfTheCommandLine) {
  struct Case {
    const char* text;
    bool ok;
    double jd;
  };
  const Case cases[] = {
      {"2026-07-14", true, 2461235.5}, {"14/07/2026", true, 2461235.5},
      {"2000-01-01", true, 2451544.5}, {"1/1/2000", true, 2451544.5},
      {"2024-02-29", true, 2460369.5}, {"2023-02-29", false, 0},
      {"2026-13-01", false, 0},        {"2026-04-31", false, 0},
      {"2026-7-14", false, 0},         {"14.07.2026", false, 0},
      {"", false, 0},                  {"x/y/z", false, 0},
  };
  for (const Case& c : cases) {
    double jd = 0;
    EXPECT_EQ(ReadEventDate(c.text, jd), c.ok) << c.text;
    if (c.ok) {
      EXPECT_EQ(jd, c.jd) << c.text;
    }
  }
}

// The calendar file read back by the Debian package python3-icalendar: every event a
// VEVENT with its summary, a start in UTC and a UID of its own; the same UIDs again on a
// second run.
TEST(Events, TheCalendarFileReadsBackWithIcalendar) {
  if (std::system("/usr/bin/python3 -c 'import icalendar' 2>/dev/null") != 0)
    GTEST_SKIP() << "python3-icalendar is not installed";
  const Chart radix = RadixOf("14/07/1975", "06:30", "48N52", "002E20");
  const PredictionSpan span = PredictionYear(radix, 2026, false, ClassicPositions());
  ClassicLongitudes source;
  const std::vector<Event> events =
      FindEvents(QueryOfChart(radix, span.from, span.to, 7, 2, false), source);
  ASSERT_GT(events.size(), 100u);
  const std::string key = ChartKey("Paris, 1975", radix.tables.Positions);
  const std::string ics = EventsIcs(events, key, "20260101T000000Z");
  EXPECT_EQ(ics, EventsIcs(events, key, "20260101T000000Z"));
  test::TempDir dir;
  dir.WriteFile("events.ics", ics);
  const std::string script =
      "import icalendar, sys, datetime\n"
      "cal = icalendar.Calendar.from_ical(open('events.ics', 'rb').read())\n"
      "events = cal.walk('VEVENT')\n"
      "uids = [str(e['UID']) for e in events]\n"
      "assert len(set(uids)) == len(uids), 'UIDs repeat'\n"
      "for e in events:\n"
      "    start = e.decoded('DTSTART')\n"
      "    assert start.tzinfo is not None and start.utcoffset() == datetime.timedelta(0)\n"
      "    assert str(e['SUMMARY'])\n"
      "    assert e.decoded('DTSTAMP')\n"
      "print(len(events))\n"
      "print(str(events[0]['SUMMARY']))\n"
      "print(e.decoded('DTSTART').strftime('%Y%m%dT%H%M'))\n";
  dir.WriteFile("check.py", script);
  FILE* pipe = popen("/usr/bin/python3 check.py 2>&1", "r");
  ASSERT_NE(pipe, nullptr);
  std::string out;
  char buf[256];
  while (fgets(buf, sizeof buf, pipe)) out += buf;
  EXPECT_EQ(pclose(pipe), 0) << out;
  const Minute last = MinuteOf(events.back().jd);
  char lastStart[32];
  std::snprintf(lastStart, sizeof lastStart, "%04d%02d%02dT%02d%02d", last.year, last.month,
                last.day, last.hour, last.minute);
  EXPECT_EQ(out, std::to_string(events.size()) + "\n" + EventSummary(events.front()) + "\n" +
                     lastStart + "\n");
  // Long lines are folded at 75 octets.
  size_t start = 0;
  while (start < ics.size()) {
    const size_t end = ics.find("\r\n", start);
    ASSERT_NE(end, std::string::npos);
    EXPECT_LE(end - start, 75u);
    start = end + 2;
  }
}

TEST(Events, TheOutputFormsCarryEveryEvent) {
  Event e;
  e.jd = 2461235.5 + 0.25;
  e.type = EventType::kExact;
  e.body = kMars;
  e.natal = kSun;
  e.aspect = 90;
  e.longitude = 72.5;
  e.sign = 2;
  e.retrograde = true;
  const std::vector<Event> one = {e};
  static const std::string signs[12] = {"AR", "TA", "GE", "CA", "LE", "VI",
                                        "LI", "SC", "SA", "CP", "AQ", "PI"};
  const std::string text = EventsText(one, signs);
  EXPECT_NE(text.find("\n14/07/2026 06:00 Mars square natal Sun                       12 GE 30 R\n"),
            std::string::npos)
      << text;
  Event edge = e;
  edge.type = EventType::kOrbLeave;
  edge.body = kMercury;
  edge.natal = kMercury;
  edge.aspect = 135;
  edge.retrograde = true;
  // The longest summary with its edge, position and mark: 74 characters.
  const std::string longest = EventsText({edge}, signs);
  EXPECT_NE(longest.find("\n14/07/2026 06:00 Mercury sesquiquadrate natal Mercury leaves 12 GE 30 R\n"),
            std::string::npos)
      << longest;
  // With a clock of the place (here UT + 2 hours), then the UT time; the edges in short.
  const EventClock plusTwo = [](double jd) { return MinuteOf(jd + 2.0 / 24); };
  const std::string local = EventsText({edge}, signs, plusTwo, "Local");
  EXPECT_EQ(local.substr(0, local.find('\n')),
            "Date       Local UT    Event" + std::string(32, ' ') + "Orb Position");
  EXPECT_NE(local.find("\n14/07/2026 08:00 06:00 Mercury sesquiquadrate natal Mercury out 12 GE 30 R\n"),
            std::string::npos)
      << local;
  const std::string json = EventsJson(one);
  EXPECT_NE(json.find("\"time\": \"2026-07-14T06:00Z\""), std::string::npos) << json;
  EXPECT_NE(json.find("\"summary\": \"Mars square natal Sun\""), std::string::npos) << json;
  EXPECT_NE(json.find("\"retrograde\": true"), std::string::npos) << json;
  EXPECT_EQ(EventsJson({}), "[]\n");
  const std::string csv = EventsCsv(one);
  EXPECT_NE(csv.find("\r\n2026-07-14T06:00Z,2461235.750000,transits,exact,Mars square natal Sun,"
                     "Mars,Sun,square,72.500000,Gemini,true\r\n"),
            std::string::npos)
      << csv;
}

}  // namespace
}  // namespace zd
