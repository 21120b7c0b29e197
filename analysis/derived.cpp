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

enum class Asked { kNumber, kBlank, kEscaped };

// Asks a year or age in a field of `width` at (row, col) until it is a number, or comes
// back blank or with Esc.
Asked AskNumber(const Ui& ui, int row, int col, int width, bool whole, double& value) {
  for (;;) {
    const FieldAnswer answer = AnswerAt(ui, row, col, width);
    if (answer.escaped) return Asked::kEscaped;
    if (AllBlank(answer.text)) return Asked::kBlank;
    if (ReadTypedNumber(answer.text, whole, value)) return Asked::kNumber;
    WarningBeep(ui);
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
  // The same correction at the moment found, until it moves the moment by less than
  // 0.01 s.
  while (m.steps < kSolarReturnSteps) {
    const double s = SiderealSunAt(m.jd1 + m.hours / 24, year, yearBasedSvp, source);
    const double step = HalfTurn(radixSun - s) / m.rate;
    m.hours += step;
    ++m.steps;
    if (!(std::abs(step) * 3600 >= 0.01)) break;  // NaN stops too
  }
  return m;
}

SolarReturnMoment FindSolarReturn(const Chart& radix, float year, bool yearBasedSvp,
                                  PositionSource& source) {
  return FindSolarReturn(radix.record.day, radix.record.monthCopy, year,
                         radix.tables.SiderealPositions[kSun], yearBasedSvp, source);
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
  const CurrentChart kept = p.chart;
  CurrentChart& chart = p.chart;
  BirthRecord& r = chart.record;
  // Esc at any question gives the command up: the chart as before, the window closed.
  auto giveUp = [&] {
    chart = kept;
    p.windows.Close();
  };
  chart.state.townFound = TownFound::kSolarReturn;
  const uint8_t win = WindowAttr(p);
  p.windows.Open(7, 20, 14, 44, win, 2, 2, 0);
  p.screen.Write(7, 27, "Calculate a Solar Return (SSR)", win);
  p.screen.Write(9, 22, "Year to start", win);
  chart.derivedLabel = "SSR";

  double typed = 0;
  const Asked asked = AskNumber(p, 9, 37, 4, true, typed);
  if (asked == Asked::kEscaped) return giveUp();
  if (asked == Asked::kBlank) {
    p.windows.Close();
    return;
  }
  const float year = static_cast<float>(typed);
  chart.derivedLabel = "SSR " + ShortNumberForm(year);

  // The moment of the return; the record's working month and year are left as the Julian
  // day of 0h UT of the return date leaves them, as the calculation's reference date
  // expects.
  PositionSource* precise = ChartSource(p);
  const SolarReturnMoment m = FindSolarReturn(chart, year, p.run.modeLetter == "R",
                                              precise ? *precise : ClassicPositions());
  r.yearCopy = year;
  r.month = r.monthCopy;
  r.year = year;
  chart.times.JD = JulianDay(r.month, r.year, r.day);
  r.ut = m.hours;
  r.nameNotes += " SSR";

  if (!steps.LookUpTown()) return giveUp();

  // The return chart is a radix of its own: tropical, with no second chart beside it.
  chart.state.entryMode = EntryMode::kSolarReturn;
  chart.state.kind = ChartKind::kBirth;
  chart.state.zodiac = Zodiac::kTropical;
  chart.derivedKind = DerivedKind::kRadix;
  if (steps.ComputeFromJulianDay() == SequenceResult::kAbandoned) return giveUp();
  p.windows.Close();
}

void Progression(Program& p, DerivedChartSteps& steps) {
  const CurrentChart kept = p.chart;
  CurrentChart& chart = p.chart;
  BirthRecord& r = chart.record;
  chart.state.townFound = TownFound::kFound;
  chart.state.entryMode = EntryMode::kProgressions;
  const uint8_t win = WindowAttr(p);
  p.windows.Open(7, 20, 3, 40, win, 2, 2, 0);
  p.screen.Write(7, 26, "Day for a year progressions", win);
  p.screen.Write(8, 22, "Age: ", win);

  double typed = 0;
  if (AskNumber(p, 8, 37, 3, false, typed) != Asked::kNumber) {
    chart = kept;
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
  // The sequence puts the progressed angles in Positions 11 and 12; the radix's are kept
  // (from the radix itself, not from an earlier progression).
  if (chart.derivedKind != DerivedKind::kProgressions) {
    chart.radixAngles[0] = chart.tables.Positions[kAscendant];
    chart.radixAngles[1] = chart.tables.Positions[kMC];
  }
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
  const std::string keptTime = p.entry.keptTime;
  CurrentChart& chart = p.chart;
  chart.state.kind = ChartKind::kTransit;
  p.run.activity = Activity::kTransits;
  // After progressions Positions 11 and 12 hold the progressed angles; the radix beside
  // the transits has its own.
  if (chart.derivedKind == DerivedKind::kProgressions) {
    chart.tables.Positions[kAscendant] = chart.radixAngles[0];
    chart.tables.Positions[kMC] = chart.radixAngles[1];
  }
  chart.derivedKind = DerivedKind::kTransits;
  SaveRadixForTransit(p);
  if (!steps.EnterTransitMoment()) {
    chart = kept;
    p.entry.keptTime = keptTime;
    return;
  }
  ExchangeTransit(p);

  // The transit moment goes beside the radix; the record, the time values and the chart
  // kind are the radix's again, so that a solar return, progressions or a save that
  // follow start from the radix moment.
  BirthRecord& r = chart.record;
  chart.transit = {r.timeText, r.dateText, chart.times};
  const BirthRecord& radix = kept.record;
  r.timeText = radix.timeText;
  r.dateText = radix.dateText;
  r.hour = radix.hour;
  r.minute = radix.minute;
  r.ut = radix.ut;
  r.day = radix.day;
  r.month = radix.month;
  r.year = radix.year;
  r.monthCopy = radix.monthCopy;
  r.yearCopy = radix.yearCopy;
  r.houseUt = radix.houseUt;
  chart.times = kept.times;
  chart.state.kind = kept.state.kind;
  p.entry.keptTime = keptTime;
}

}  // namespace zd
