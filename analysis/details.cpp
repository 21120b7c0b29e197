#include "analysis/details.h"

#include <algorithm>
#include <cmath>

#include "analysis/reportsink.h"
#include "core/ephemeris.h"
#include "core/prompts.h"
#include "core/text.h"
#include "engine/angles.h"

namespace zd {

PointTable PointsOf(const double (&table)[kBodies + 1]) {
  PointTable out{};
  for (int i = 1; i <= kBodies; ++i) out[i] = table[i];
  return out;
}

PointTable PointsOf(const float (&table)[kBodies + 1]) {
  PointTable out{};
  for (int i = 1; i <= kBodies; ++i) out[i] = table[i];
  return out;
}

Sexagesimal SplitSexagesimal(double x) {
  Sexagesimal s;
  double whole = std::floor(x);
  double minutes = (x - whole) * 60;
  double wholeMinutes = std::floor(minutes);
  s.whole = SaturatedInt(whole);
  s.minutes = SaturatedInt(wholeMinutes);
  s.seconds = SaturatedInt(std::floor((minutes - wholeMinutes) * 60));
  return s;
}

SignSplit SplitSign(double x) {
  x = Reduce360(x);
  if (x >= 360) x = 0;  // a tiny negative longitude reduced: 0 AR, as ElementCount counts it
  SignSplit out;
  out.sign = SaturatedInt(std::floor(x / 30));  // 0 for NaN
  if (out.sign > 11) out.sign = 11;             // x / 30 rounded up to 12 for x just below 360
  Sexagesimal s = SplitSexagesimal(x - 30 * out.sign);
  out.degrees = s.whole;
  out.minutes = s.minutes;
  out.seconds = s.seconds;
  return out;
}

namespace {

// A whole number in the short form, three characters wide.
std::string ThreeWide(int n) {
  std::string s = ShortNumberForm(n);
  if (n < 10) s = " " + s;
  return s;
}

// Whole degrees within the sign, the degree sign, minutes, "'", seconds, each a number.
std::string DegreesMinutesSeconds(double x) {
  SignSplit s = SplitSign(x);
  return NumberForm(s.degrees) + "\xF8" + NumberForm(s.minutes) + "'" + NumberForm(s.seconds);
}

// Whole degrees within the sign, a blank, the sign abbreviation, a blank, the minutes.
std::string DegreesSignMinutes(const NameTables& names, double x) {
  SignSplit s = SplitSign(x);
  return NumberForm(s.degrees) + " " + names.sign[s.sign] + " " + NumberForm(s.minutes);
}

// Hours (or degrees), minutes and seconds at columns 41, 45 and 49.
void TimeAt41(ReportSink& out, double x) {
  Sexagesimal s = SplitSexagesimal(x);
  out.At(41, NumberForm(s.whole));
  // A whole part wider than its four columns (an SVP of -104, a chart of the year 9999)
  // pushes the rest to the right instead of onto a new line through the frame.
  out.At(std::max(45, out.Column()), NumberForm(s.minutes));
  out.At(std::max(49, out.Column()), NumberForm(s.seconds));
}

// A count three characters wide: the number form, whose leading blank a count of 10 (all
// ten bodies in one cell) gives up, so the column stays inside the frame.
std::string CountForm(int n) {
  std::string s = NumberForm(n);
  if (s.size() > 3 && s.front() == ' ') s.erase(0, 1);
  return s;
}

std::string CountsText(const char* letter, const ElementCounts& c, int element) {
  return std::string(letter) + CountForm(c.count[element][0]) + " " +
         CountForm(c.count[element][1]) + " " + CountForm(c.count[element][2]);
}

// A text of the birth details, cut to the columns before the next one.
std::string Cut(std::string_view text, size_t width) {
  return std::string(text.substr(0, width));
}

}  // namespace

std::string PositionText(const NameTables& names, double x) {
  SignSplit s = SplitSign(x);
  return ThreeWide(s.degrees) + " " + names.sign[s.sign] + ThreeWide(s.minutes);
}

ElementCounts ElementCount(const PointTable& points) {
  ElementCounts c;
  for (int i = kSun; i <= kPluto; ++i) {
    double x = Reduce360(points[i]);
    if (x >= 360) x = 0;
    if (!(x >= 0)) continue;  // NaN
    const int s = std::min(11, static_cast<int>(x / 30));
    ++c.count[s % 4][s % 3];
  }
  return c;
}

int DayOfWeek(double jd) {
  double days = std::floor(jd + 1.5);
  double w = std::fmod(days, 7.0);
  if (w < 0) w += 7;
  return SaturatedInt(w) % 7;  // 0 for NaN
}

std::string AsterismOf(const NameTables& names, double x) {
  double k = std::floor(x / 13.333);
  if (!(k >= 0 && k <= 26)) return "";
  return names.mansion[static_cast<int>(k)];
}

DetailsContent BuildDetailsLines(const Program& p, Zodiac zodiac) {
  DetailsContent c;
  c.sidereal = zodiac == Zodiac::kSidereal;
  const ChartTables& t = p.chart.tables;
  for (int i = 1; i <= kBodies; ++i) {
    double first = c.sidereal ? t.SiderealPositions[i] : t.Positions[i];
    double second = c.sidereal ? t.HarmonicPositions[i] : t.SecondPositions[i];
    c.lines[i] =
        p.names.body[i] + " " + PositionText(p.names, first) + "  " + PositionText(p.names, second);
  }
  c.counts = ElementCount(c.sidereal ? PointsOf(t.SiderealPositions) : PointsOf(t.Positions));
  c.label = DetailsColumnTitle(p, c.sidereal);
  return c;
}

std::string DetailsColumnTitle(const Program& p, bool sidereal) {
  if (sidereal) return NumberForm(p.settings.harmonic) + " Amsha";
  const DerivedKind kind = p.chart.derivedKind;
  if (kind == DerivedKind::kProgressions)
    return "Prog:" + ShortNumberForm(p.reports.progressionAge);
  if (kind == DerivedKind::kTransits) return "Transits";
  return "";
}

void DetailsLines(Program& p, Zodiac zodiac) {
  const DetailsContent content = BuildDetailsLines(p, zodiac);
  p.chart.derivedLabel = content.label;
  ChartDetailsReport(p, content);
}

void ChartDetailsReport(Program& p, const DetailsContent& content) {
  const ReportTarget selector = p.reports.sink;
  p.windows.Open(2, 1, 21, 77, HighlightAttr(p), 2, 2, 0);
  if (selector == ReportTarget::kPrinter) p.windows.Close();  // printing needs no window
  ReportSink out(p, selector);

  const CurrentChart& chart = p.chart;
  const std::string& title = content.label;
  const bool fullLines = content.sidereal || chart.derivedKind == DerivedKind::kProgressions ||
                         chart.derivedKind == DerivedKind::kTransits;
  auto lineText = [&](int i) {
    return fullLines ? content.lines[i] : content.lines[i].substr(0, 19);
  };
  const std::string margin = out.ToPrinter() ? " " : std::string(1, kBar) + " ";
  const std::string letter(1,
                           ZodiacLetter(content.sidereal ? Zodiac::kSidereal : Zodiac::kTropical));
  SetReportColour(p);

  out.At(2, margin + "Planet");
  out.At(13, " Radix");
  out.At(23, title);
  out.At(35, "Birth Details");
  out.At(65, "Trips/Quads");
  out.EndLine();
  out.EndLine();

  const BirthRecord& rec = chart.record;
  const ChartTimes& times = ShownTimes(chart);
  const ElementCounts& counts = content.counts;
  const NameTables& names = p.names;
  const int order[kBodies] = {kAscendant, kMC,      kSun,    kMoon,   kMercury, kVenus,
                              kMars,      kJupiter, kSaturn, kUranus, kNeptune, kPluto};
  for (int i : order) {
    out.At(2, margin + lineText(i));
    switch (i) {
      case kAscendant: {
        std::string name = rec.nameNotes;
        size_t first = name.find_first_not_of(' ');
        name = first == std::string::npos ? "" : name.substr(first, 17);
        out.At(32, "   Name:  " + name);
        out.At(65, "   C   F   M");
        break;
      }
      case kMC:
        out.At(32, "   Time:  " + Cut(ShownTimeText(chart), 19) + " UT ");
        out.At(65, CountsText("F ", counts, 0));
        break;
      case kSun:
        out.At(32, "   Date:  " + Cut(ShownDateText(chart) + " " + names.weekday[DayOfWeek(times.JD)], 22));
        out.At(65, CountsText("E ", counts, 1));
        break;
      case kMoon:
        out.At(32, "   Lat:   " + Cut(rec.latText, 22));
        out.At(65, CountsText("A ", counts, 2));
        break;
      case kMercury:
        out.At(32, "   Long:  " + Cut(rec.lonText, 22));
        out.At(65, CountsText("W ", counts, 3));
        break;
      case kVenus:
        out.At(32, "   Town:  " + Cut(rec.townText, 35));
        break;
      case kMars:
        out.At(32, "   GST:  ");
        TimeAt41(out, times.GST);
        break;
      case kJupiter:
        out.At(32, "   LST:  ");
        TimeAt41(out, times.LST);
        break;
      case kSaturn:
        out.At(32, "   SVP:  ");
        TimeAt41(out, times.SVP);
        break;
      case kUranus:
        out.At(32, "   JD:    " + FixedForm(times.JD, "#######.#####"));
        break;
      case kNeptune:
        out.At(32, "   Node:");
        out.At(41, DegreesSignMinutes(names, times.Node) + " (TZ)");
        break;
      case kPluto:
        out.At(32, "   " + letter + "Z:   " + title);
        break;
      default:
        break;
    }
    out.EndLine();
  }

  const ChartTables& t = chart.tables;
  if (!content.sidereal) {
    // The note belongs to the progressions: a chart loaded, entered or set beside transits
    // since then does not show it.
    const bool progressed = chart.derivedKind == DerivedKind::kProgressions;
    out.At(2, margin + (progressed ? p.reports.progressionNote : std::string()));
    out.EndLine();
    double fortune =
        Reduce360(Reduce360(t.Positions[kAscendant] + t.Positions[kMoon]) - t.Positions[kSun]);
    out.At(2, margin);
    out.At(4, "Moon:" + DegreesMinutesSeconds(t.Positions[kMoon]));
    out.At(35, "Part of Fortune:" + DegreesSignMinutes(names, fortune));
    out.EndLine();
    const std::string note = EphemerisNote(p);
    if (!note.empty()) {
      out.At(2, margin);
      out.At(4, note);
      out.EndLine();
    }
  } else {
    out.At(2, margin.substr(0, margin.size() - 1));
    out.At(32, "   Asterism:" + AsterismOf(names, t.SiderealPositions[kMoon]));
    out.At(64, DegreesMinutesSeconds(t.SiderealPositions[kMoon]));
    out.At(78, std::string(1, kBar));  // the double bar on the printer too
    out.EndLine();
    out.At(2, margin);
    out.At(4, "Sun " + DegreesMinutesSeconds(t.SiderealPositions[kSun]));
    const std::string note = EphemerisNote(p);
    if (!note.empty()) {
      out.EndLine();
      out.At(2, margin);
      out.At(4, note);
    }
  }

  out.Close();
  if (selector != ReportTarget::kDocument) WaitForEsc(p);
}

void ChartDetailsCommand(Program& p, Zodiac zodiac) {
  p.run.activity = Activity::kNone;  // a printer failure takes the error trap's general branch
  p.chart.state.zodiac = zodiac;
  PrintViewPrompt(p, p.menu.column);
  DetailsLines(p, zodiac);
}

}  // namespace zd
