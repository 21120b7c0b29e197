#include "analysis/derived.h"

#include <cctype>
#include <cmath>

#include "core/ephemeris.h"
#include "core/inputfield.h"
#include "core/prompts.h"
#include "core/text.h"
#include "engine/angles.h"
#include "engine/calendar.h"
#include "engine/sunmoon.h"

namespace zd {

namespace {

// Asks a year or age in a field of `width` at (row, col) until it is a number; false when
// it comes back blank (nothing typed, or Esc).
bool AskNumber(Program& p, int row, int col, int width, bool whole, double& value) {
  for (;;) {
    const std::string text = EditAt(p, row, col, width);
    if (AllBlank(text)) return false;
    if (ReadTypedNumber(text, whole, value)) return true;
    WarningBeep(p);
  }
}

}  // namespace

bool ReadTypedNumber(std::string_view text, bool whole, double& value) {
  std::string compact;
  for (char c : text)
    if (c != ' ') compact += c;
  size_t i = 0;
  if (i < compact.size() && (compact[i] == '-' || compact[i] == '+')) ++i;
  int digits = 0, points = 0;
  for (; i < compact.size(); ++i) {
    const unsigned char c = static_cast<unsigned char>(compact[i]);
    if (std::isdigit(c)) {
      ++digits;
    } else if (c == '.' && !whole && points == 0) {
      ++points;
    } else {
      return false;
    }
  }
  if (digits == 0) return false;
  value = ReadNumber(text);
  return true;
}

double HalfTurn(double x) {
  x = Reduce360(x);
  return x > 180 ? x - 360 : x;
}

double SiderealSunAt(double jd, float year, bool yearBasedSvp, PositionSource& source) {
  const double T = JulianCenturies(jd);
  // The Moon, which the chart calculation computes next, changes nothing of the Sun's
  // apparent longitude, so it is left out here.
  const double sun = source.SunLongitude(jd);
  const PositionSource::VernalPoint vernal = source.VernalPointAndNode(T, jd);
  const double svp =
      yearBasedSvp && !vernal.svpFromSource ? SvpFromYear(year) : vernal.svpNode.SVP;
  return Reduce360(sun + svp - 30);
}

SolarReturnMoment FindSolarReturn(float day, float month, float year, double radixSun,
                                  bool yearBasedSvp, PositionSource& source) {
  SolarReturnMoment m;
  float m1 = month, y1 = year, d1 = day;
  m.jd1 = JulianDay(m1, y1, d1);
  float m2 = month, y2 = year, d2 = day + 1;  // past the month's end is the next month
  m.jd2 = JulianDay(m2, y2, d2);
  m.s1 = SiderealSunAt(m.jd1, year, yearBasedSvp, source);
  m.s2 = SiderealSunAt(m.jd2, year, yearBasedSvp, source);
  m.rate = HalfTurn(m.s2 - m.s1) / 24;
  m.hours = HalfTurn(radixSun - m.s1) / m.rate;
  return m;
}

double LifeDate(double jd0, float hour, float minute) {
  if (hour < 12) {
    const float m = hour * 60 + minute;
    return jd0 + m * kLifeDaysPerMinute;
  }
  const float m = hour * 60 - 720 + minute;
  return jd0 - m * kLifeDaysPerMinute;
}

std::string ProgressionNote(double jd0, double lifeDate, float age) {
  const CalendarDate life = JulianToDate(lifeDate);
  const std::string lifeText = ShortNumberForm(static_cast<int>(std::floor(life.day))) + " " +
                               ShortNumberForm(life.month) + " " +
                               ShortNumberForm(static_cast<float>(life.year) + age);
  const CalendarDate progressed = JulianToDate(jd0 + age);
  return " Prog " + ShortNumberForm(static_cast<int>(std::floor(progressed.day))) + " " +
         ShortNumberForm(progressed.month) + " " + ShortNumberForm(progressed.year) + "=" +
         lifeText;
}

void SolarReturn(Program& p, DerivedChartSteps& steps) {
  CurrentChart& chart = p.chart;
  BirthRecord& r = chart.record;
  chart.state.townFound = TownFound::kSolarReturn;
  const uint8_t win = WindowAttr(p);
  p.windows.Open(7, 20, 14, 44, win, 2, 2, 0);
  p.screen.Write(7, 27, "Calculate a Solar Return (SSR)", win);
  p.screen.Write(9, 22, "Year to start", win);
  chart.derivedLabel = "SSR";

  double typed = 0;
  if (!AskNumber(p, 9, 37, 4, true, typed)) {
    p.windows.Close();
    return;
  }
  const float year = static_cast<float>(typed);
  chart.derivedLabel = "SSR " + ShortNumberForm(year);

  // The radix's Sun, then the moment of the return; the record's working month and year
  // are left as the Julian day of 0h UT of the return date leaves them, as the
  // calculation's reference date expects.
  const double radixSun = chart.tables.SiderealPositions[kSun];
  const bool yearBasedSvp = p.run.modeLetter == "R";
  PositionSource* precise = ChartSource(p);
  const SolarReturnMoment m = FindSolarReturn(r.day, r.monthCopy, year, radixSun, yearBasedSvp,
                                              precise ? *precise : ClassicPositions());
  r.yearCopy = year;
  r.month = r.monthCopy;
  r.year = year;
  chart.times.JD = JulianDay(r.month, r.year, r.day);
  r.ut = m.hours;
  r.nameNotes += " SSR";

  steps.LookUpTown();

  // The return chart is a radix of its own: tropical, with no second chart beside it.
  chart.state.entryMode = EntryMode::kSolarReturn;
  chart.state.kind = ChartKind::kBirth;
  chart.state.zodiac = Zodiac::kTropical;
  chart.derivedKind = DerivedKind::kRadix;
  steps.ComputeFromJulianDay();
}

void Progression(Program& p, DerivedChartSteps& steps) {
  CurrentChart& chart = p.chart;
  BirthRecord& r = chart.record;
  chart.state.townFound = TownFound::kFound;
  chart.state.entryMode = EntryMode::kProgressions;
  const uint8_t win = WindowAttr(p);
  p.windows.Open(7, 20, 3, 40, win, 2, 2, 0);
  p.screen.Write(7, 26, "Day for a year progressions", win);
  p.screen.Write(8, 22, "Age: ", win);

  double typed = 0;
  if (!AskNumber(p, 8, 37, 3, false, typed)) {
    p.windows.Close();
    return;
  }
  const float age = static_cast<float>(typed);
  chart.derivedLabel = " Prog " + ShortNumberForm(age);

  r.month = r.monthCopy;
  r.year = r.yearCopy;
  const double jd0 = JulianDay(r.month, r.year, r.day);
  p.reports.progressionAge = age;
  p.reports.progressionNote = ProgressionNote(jd0, LifeDate(jd0, r.hour, r.minute), age);

  chart.times.JD = jd0 + age;
  r.nameNotes += " PR";
  chart.derivedKind = DerivedKind::kProgressions;
  for (int k = kSun; k <= kPluto; ++k) chart.tables.SecondPositions[k] = chart.tables.Positions[k];

  chart.state.zodiac = Zodiac::kProgressed;
  p.windows.Close();
  // The sequence puts the progressed time in place of the chart's UT once it has formed
  // the moment; the chart keeps its own UT afterwards, so that another progression is cast
  // for the birth time again.
  const double ut = r.ut;
  steps.ComputeFromJulianDay();
  r.ut = ut;
}

void SaveRadixForTransit(Program& p) {
  p.chart.derivedLabel = "Transits";
  for (int k = kSun; k <= kPluto; ++k)
    p.chart.tables.SecondPositions[k] = p.chart.tables.Positions[k];
}

void ExchangeTransit(Program& p) {
  ChartTables& t = p.chart.tables;
  for (int k = kSun; k <= kPluto; ++k) {
    const double transit = t.Positions[k];
    t.Positions[k] = t.SecondPositions[k];
    t.SecondPositions[k] = transit;
  }
}

void TransitCommand(Program& p, DerivedChartSteps& steps) {
  if (!ChartGuard(p)) return;
  const CurrentChart kept = p.chart;
  p.chart.state.kind = ChartKind::kTransit;
  p.run.activity = Activity::kTransits;
  p.chart.derivedKind = DerivedKind::kTransits;
  SaveRadixForTransit(p);
  if (!steps.EnterTransitMoment()) {
    p.chart = kept;
    return;
  }
  ExchangeTransit(p);
}

}  // namespace zd
