#include "shell/predict.h"

#include <cmath>
#include <ctime>
#include <optional>

#include "analysis/events.h"
#include "analysis/interpretation.h"
#include "analysis/kalachakra.h"
#include "analysis/reportview.h"
#include "analysis/derived.h"
#include "core/ephemeris.h"
#include "core/prompts.h"
#include "core/text.h"
#include "entry/birthzone.h"
#include "entry/timetables.h"
#include "entry/townzones.h"
#include "files/chartfile.h"
#include "platform/errors.h"
#include "platform/screen.h"
#include "platform/timezones.h"

namespace zd {

namespace {

// A data file's text by its bare name, or "" with `missing` set when there is none.
std::string ReadDataFile(Program& p, const char* name, bool& missing) {
  missing = !p.fs.Exists(name);
  if (missing) return "";
  return p.fs.ReadText(name);
}

// A message that fits the message box (its frame within the 80 columns).
void Problem(Program& p, const std::string& text) {
  MessageBox(p, text.size() > 60 ? text.substr(0, 57) + "..." : text);
}

}  // namespace

std::optional<std::string> LocalZone(Program& p) {
  if (!LocalBirthTimes(p)) return std::nullopt;
  const BirthRecord& r = p.chart.record;
  const std::optional<TownZone> zone = ZoneOfPlace(p, PlaceOfTexts(r.latText, r.lonText));
  if (!zone || zone->zone.empty()) return std::nullopt;
  CivilTime probe;
  probe.year = 2000;
  probe.month = 1;
  probe.day = 1;
  if (UniversalToLocal(zone->zone, probe).kind != LocalTimeKind::kUnique) return std::nullopt;
  return zone->zone;
}

Minute LocalMinute(const std::string& zone, double jd) {
  const Minute ut = MinuteOf(jd);
  CivilTime t;
  t.year = ut.year;
  t.month = ut.month;
  t.day = ut.day;
  t.hour = ut.hour;
  t.minute = ut.minute;
  const UniversalToLocalResult local = UniversalToLocal(zone, t);
  if (local.kind != LocalTimeKind::kUnique) return ut;
  Minute m;
  m.year = local.local.year;
  m.month = local.local.month;
  m.day = local.local.day;
  m.hour = local.local.hour;
  m.minute = local.local.minute;
  return m;
}

double TodayJulianDay() {
  return static_cast<double>(std::time(nullptr)) / 86400 + 2440587.5;
}

std::vector<std::string> PredictionLines(Program& p, int year) {
  const CurrentChart& chart = p.chart;
  const bool modeR = p.run.modeLetter == "R";
  // The ephemeris in force: the classic series, or the precise one when it is chosen.
  ClassicLongitudes classic;
  PositionSource* precise = ChartSource(p);
  std::optional<SourceLongitudes> chosen;
  if (precise) chosen.emplace(*precise);
  LongitudeSource& source = chosen ? static_cast<LongitudeSource&>(*chosen) : classic;
  const PredictionSpan span =
      PredictionYear(chart, year, modeR, precise ? *precise : ClassicPositions());
  EventQuery q = QueryOfChart(chart, span.from, span.to, ClampOrb(p.settings.majorOrb),
                              ClampOrb(p.settings.minorOrb), modeR);
  // While progressions are set beside the radix its angles are kept aside.
  if (chart.derivedKind == DerivedKind::kProgressions) {
    q.natal[kAscendant] = chart.radixAngles[0];
    q.natal[kMC] = chart.radixAngles[1];
  }
  const std::vector<Event> events = FindEvents(q, source);
  std::string signs[12];
  for (int s = 0; s < 12; ++s) signs[s] = p.names.sign[s];
  std::vector<std::string> lines;
  lines.push_back("Prediction for " + TrimRight(chart.record.nameNotes) + ", " +
                  std::to_string(year) + " to " + std::to_string(year + 1));
  const Minute a = MinuteOf(span.from + 0.5 / 1440), b = MinuteOf(span.to + 0.5 / 1440);
  char buf[96];
  std::snprintf(buf, sizeof buf, "From the solar return of %02d/%02d/%04d %02d:%02d UT to %02d/%02d/%04d %02d:%02d UT",
                a.day, a.month, a.year, a.hour, a.minute, b.day, b.month, b.year, b.hour,
                b.minute);
  lines.push_back(buf);
  // With local birth times the events are shown at the clock of the place's zone.
  EventClock clock;
  std::string clockName = "UT", clockNote = "times in UT";
  if (const std::optional<std::string> zone = LocalZone(p)) {
    clock = [zone](double jd) { return LocalMinute(*zone, jd); };
    clockName = "Local";
    clockNote = "local times of " + *zone;
  }
  std::snprintf(buf, sizeof buf, "Orbs %d (major) and %d (minor); ", q.majorOrb, q.minorOrb);
  lines.push_back(std::string(buf) + clockNote);
  const std::string ephemeris = EphemerisNote(p);
  if (!ephemeris.empty()) lines.push_back(ephemeris);
  lines.push_back("");
  const std::string text = EventsText(events, signs, clock, clockName);
  size_t pos = 0;
  while (pos < text.size()) {
    const size_t end = text.find('\n', pos);
    lines.push_back(text.substr(pos, end - pos));
    pos = end + 1;
  }
  return lines;
}

void PredictCommand(Program& p) {
  if (!ChartGuard(p)) return;
  int year = 0;
  for (;;) {
    const std::string typed = AskYear(p);
    if (AllBlank(typed)) {
      p.windows.Close();
      return;
    }
    double value = 0;
    if (ReadTypedNumber(typed, true, value) && value >= -4000 && value <= 9998) {
      year = static_cast<int>(value);
      p.windows.Close();
      break;
    }
    p.windows.Close();
    WarningBeep(p);
  }
  ShowReport(p, "Prediction " + std::to_string(year), PredictionLines(p, year));
}

std::string InterpretationBaseName(const Program& p) {
  std::string file = p.files.currentFile;
  const size_t slash = file.find_last_of("\\/:");
  if (slash != std::string::npos) file = file.substr(slash + 1);
  const size_t dot = file.rfind('.');
  if (dot != std::string::npos) file = file.substr(0, dot);
  if (LegalBaseName(file)) return file;
  return DerivedBaseName(p.chart.record.nameNotes);
}

void WesternCommand(Program& p) {
  if (!ChartGuard(p)) return;
  bool missing = false;
  const std::string text = ReadDataFile(p, kInterpretationFile, missing);
  if (missing) {
    Problem(p, std::string(kInterpretationFile) + " is missing");
    return;
  }
  TextSections texts;
  std::string error;
  if (!ParseInterpretation(text, kInterpretationFile, texts, error)) {
    Problem(p, error);
    return;
  }
  const std::vector<std::string> lines =
      InterpretationLines(p.chart, ClampOrb(p.settings.majorOrb), texts);
  std::string file;
  for (const std::string& l : lines) file += l + "\r\n";
  const std::string name =
      JoinPath(DefaultDirectory(p.settings), InterpretationBaseName(p) + ".TXT");
  p.run.activity = Activity::kNone;  // a write failure takes the error trap's general branch
  p.fs.WriteText(name, file);
  std::vector<std::string> shown;
  shown.reserve(lines.size());
  for (const std::string& l : lines) shown.push_back(Utf8ToCp437(l));
  ShowReport(p, "Western: " + name, shown);
}

void KalachakraCommand(Program& p) {
  if (!ChartGuard(p)) return;
  bool missing = false;
  const std::string text = ReadDataFile(p, kKalachakraFile, missing);
  KalachakraNames names;
  std::string error;
  if (!missing && !ParseKalachakraNames(text, kKalachakraFile, names, error)) {
    Problem(p, error);
    return;
  }
  ShowReport(p, "Kalachakra", KalachakraLines(p, names, TodayJulianDay()));
}

}  // namespace zd
