#include "analysis/kalachakra.h"

#include <cmath>
#include <cstdio>

#include "analysis/details.h"
#include "core/text.h"
#include "engine/calendar.h"

namespace zd {

namespace {

double Unit(double x) {
  x = std::fmod(x, 360.0);
  if (x < 0) x += 360;
  return x >= 360 ? 0 : x;
}

constexpr double kMansionSpan = 13.333;

class NamesSchema : public TextSchema {
 public:
  bool KnownSection(std::string_view s) const override {
    return Count(s) > 0 || s == "half";
  }
  bool KnownKey(std::string_view s, std::string_view key) const override {
    if (s == "half") return key == "waxing" || key == "waning";
    const int n = Number(key);
    return n >= 1 && n <= Count(s);
  }
  static int Count(std::string_view s) {
    if (s == "tithi") return 30;
    if (s == "yoga") return 27;
    if (s == "karana") return 11;
    if (s == "ruler") return 9;
    return 0;
  }
  // A key of one or two digits without a leading zero, or 0.
  static int Number(std::string_view key) {
    if (key.empty() || key.size() > 2 || key[0] == '0') return 0;
    int n = 0;
    for (char c : key) {
      if (c < '0' || c > '9') return 0;
      n = n * 10 + (c - '0');
    }
    return n;
  }
};

std::string Printf(const char* format, auto... args) {
  char buf[160];
  std::snprintf(buf, sizeof buf, format, args...);
  return buf;
}

// A name of the data (UTF-8) for the screen, or the fallback when the file lacks it.
std::string Shown(const std::string& name, const std::string& fallback) {
  return name.empty() ? fallback : Utf8ToCp437(name);
}

}  // namespace

bool ParseKalachakraNames(std::string_view text, std::string_view fileName,
                          KalachakraNames& names, std::string& error) {
  TextSections sections;
  if (!ParseTextSections(text, fileName, NamesSchema(), sections, error)) return false;
  KalachakraNames n;
  auto fill = [&](const char* section, std::string* table, int count) {
    auto it = sections.find(section);
    if (it == sections.end()) return;
    for (int i = 1; i <= count; ++i) {
      auto k = it->second.find(std::to_string(i));
      if (k != it->second.end()) table[i] = k->second.text;
    }
  };
  fill("tithi", n.tithi, 30);
  fill("yoga", n.yoga, 27);
  fill("karana", n.karana, 11);
  fill("ruler", n.ruler, 9);
  if (auto it = sections.find("half"); it != sections.end()) {
    if (auto k = it->second.find("waxing"); k != it->second.end()) n.half[0] = k->second.text;
    if (auto k = it->second.find("waning"); k != it->second.end()) n.half[1] = k->second.text;
  }
  names = n;
  return true;
}

int KaranaOfHalfDay(int halfDay) {
  if (halfDay <= 1) return 11;
  if (halfDay >= 58) return halfDay - 50;  // 58 Shakuni (8), 59 Chatushpada, 60 Naga
  return (halfDay - 2) % 7 + 1;
}

Panchanga PanchangaOf(double jd, double siderealSun, double siderealMoon) {
  Panchanga l;
  l.weekday = DayOfWeek(jd);
  const double sun = Unit(siderealSun), moon = Unit(siderealMoon);
  l.elongation = Unit(moon - sun);
  l.tithi = std::min(30, static_cast<int>(l.elongation / 12) + 1);
  l.waxing = l.tithi <= 15;
  l.halfDay = std::min(60, static_cast<int>(l.elongation / 6) + 1);
  l.karana = KaranaOfHalfDay(l.halfDay);
  l.mansion = std::min(27, static_cast<int>(moon / kMansionSpan));
  l.mansionPassed = (moon - l.mansion * kMansionSpan) / kMansionSpan;
  if (l.mansionPassed < 0) l.mansionPassed = 0;
  if (l.mansionPassed >= 1) l.mansionPassed = std::nextafter(1.0, 0.0);
  l.quarter = std::min(4, static_cast<int>(l.mansionPassed * 4) + 1);
  l.yoga = std::min(27, static_cast<int>(Unit(sun + moon) / (360.0 / 27)) + 1);
  return l;
}

std::vector<Period> VimshottariPeriods(double birthJd, const Panchanga& limbs) {
  std::vector<Period> out;
  const int first = limbs.mansion % 9;
  const double end120 = birthJd + 120 * kDaysPerYear;
  double fullStart = birthJd - limbs.mansionPassed * kRulerYears[first] * kDaysPerYear;
  for (int i = 0; fullStart < end120; ++i) {
    Period p;
    p.ruler = (first + i) % 9;
    p.fullStart = fullStart;
    p.start = std::max(fullStart, birthJd);
    p.end = std::min(fullStart + kRulerYears[p.ruler] * kDaysPerYear, end120);
    if (p.end > p.start) out.push_back(p);
    fullStart += kRulerYears[p.ruler] * kDaysPerYear;
  }
  return out;
}

std::vector<Period> SubPeriods(const Period& period) {
  std::vector<Period> out;
  double start = period.fullStart;
  const double years = kRulerYears[period.ruler];
  for (int i = 0; i < 9; ++i) {
    Period s;
    s.ruler = (period.ruler + i) % 9;
    s.fullStart = start;
    const double length = years * kRulerYears[s.ruler] / 120 * kDaysPerYear;
    s.start = std::max(start, period.start);
    s.end = std::min(start + length, period.end);
    if (s.end > s.start) out.push_back(s);
    start += length;
  }
  return out;
}

double BirthMoment(const Chart& chart) {
  const BirthRecord& r = chart.record;
  float month = r.monthCopy, year = r.yearCopy, day = r.day;
  return JulianDay(month, year, day) + r.ut / 24;
}

std::string DayText(double jd) {
  const CalendarDate d = JulianToDate(jd);
  return Printf("%02d/%02d/%04d", static_cast<int>(std::floor(d.day)), d.month, d.year);
}

std::vector<std::string> KalachakraLines(const Program& p, const KalachakraNames& names,
                                         double today) {
  static const char* const kRulers[9] = {"Ketu",    "Venus",  "Sun",    "Moon",   "Mars",
                                         "Rahu",    "Jupiter", "Saturn", "Mercury"};
  const CurrentChart& chart = p.chart;
  const ChartTables& t = chart.tables;
  const double jd = BirthMoment(chart);
  const Panchanga l = PanchangaOf(jd, t.SiderealPositions[kSun], t.SiderealPositions[kMoon]);
  std::vector<std::string> out;
  out.push_back("Kalachakra: " + TrimRight(chart.record.nameNotes));
  out.push_back("Born " + TrimRight(chart.record.dateText) + " " + TrimRight(chart.record.timeText) +
                " UT   sidereal Sun " + PositionText(p.names, t.SiderealPositions[kSun]) +
                "   Moon " + PositionText(p.names, t.SiderealPositions[kMoon]));
  out.push_back("");
  out.push_back("Weekday    " + p.names.weekday[l.weekday]);
  const std::string half = l.waxing ? Shown(names.half[0], "waxing") : Shown(names.half[1], "waning");
  const std::string tithiName = Shown(names.tithi[l.tithi], "");
  out.push_back("Tithi      " + std::to_string(l.tithi) + (tithiName.empty() ? "" : " " + tithiName) +
                ", " + half + " half (" + Printf("%.2f", l.elongation) +
                "\xF8 from the Sun)");
  const std::string mansionName = l.mansion < 27 ? TrimRight(p.names.mansion[l.mansion]) : "";
  out.push_back("Mansion    " + std::to_string(l.mansion + 1) +
                (mansionName.empty() ? "" : " " + mansionName) + ", quarter " +
                std::to_string(l.quarter) + Printf(" (%.0f%% of it passed)", l.mansionPassed * 100));
  const std::string yogaName = Shown(names.yoga[l.yoga], "");
  out.push_back("Yoga       " + std::to_string(l.yoga) + (yogaName.empty() ? "" : " " + yogaName));
  out.push_back("Karana     " + Shown(names.karana[l.karana], std::to_string(l.karana)) +
                " (half-day " + std::to_string(l.halfDay) + " of 60)");
  out.push_back("");

  const std::vector<Period> periods = VimshottariPeriods(jd, l);
  auto rulerName = [&](int r) { return Shown(names.ruler[r + 1], kRulers[r]); };
  out.push_back("Vimshottari periods from the Moon's mansion (years of 365.25 days)");
  out.push_back("  Ruler          Years  From        To");
  const Period* running = periods.empty() ? nullptr : &periods.front();
  for (const Period& per : periods) {
    std::string name = rulerName(per.ruler);
    out.push_back("  " + PadCut(name, 14) + Printf("%6.2f", (per.end - per.start) / kDaysPerYear) +
                  "  " + DayText(per.start) + "  " + DayText(per.end));
    if (today >= per.start && today < per.end) running = &per;
  }
  if (running) {
    out.push_back("");
    const bool now = today >= running->start && today < running->end;
    out.push_back("Sub-periods of the " + rulerName(running->ruler) + " period" +
                  (now ? ", running on " + DayText(today) : ""));
    out.push_back("  Ruler          Years  From        To");
    for (const Period& s : SubPeriods(*running))
      out.push_back("  " + PadCut(rulerName(s.ruler), 14) +
                    Printf("%6.2f", (s.end - s.start) / kDaysPerYear) + "  " + DayText(s.start) +
                    "  " + DayText(s.end));
  }
  return out;
}

}  // namespace zd
