#include "files/batch.h"

#include <optional>

#include "core/inputfield.h"
#include "core/prompts.h"
#include "core/text.h"
#include "engine/sequence.h"
#include "entry/birthzone.h"
#include "entry/entry.h"
#include "entry/gazetteer.h"
#include "entry/moment_checks.h"
#include "files/chartfile.h"
#include "files/selector.h"

namespace zd {

namespace {

// One chart of the create dialog; false when the name was left blank or Esc was pressed in
// a later field (the entry is dropped: no line is written for it).
bool AskBatchEntry(Program& p, std::string& line) {
  const uint8_t win = WindowAttr(p);
  p.screen.Write(5, 22, "Name/Notes:", win);
  const std::string name = EditAt(p, 5, 37, 10, "", RefusedInRecordText);
  if (AllBlank(name)) return false;

  p.screen.Write(7, 22, "Time of Birth:", win);
  std::string time;
  for (;;) {
    FieldAnswer typed = AnswerAt(p, 7, 37, 5, "", RefusedInRecordText);
    if (typed.escaped) return false;
    time = typed.text;
    if (CheckTypedTimeText(time).accepted) break;
    WarningBeep(p);
  }

  p.screen.Write(9, 22, "Date of Birth:", win);
  std::string date;
  for (;;) {
    FieldAnswer typed = AnswerAt(p, 9, 37, 10, "", RefusedInRecordText);
    if (typed.escaped) return false;
    date = typed.text;
    std::string reading = date;  // the line keeps the date as typed
    if (CheckDateText(reading).accepted) break;
    WarningBeep(p);
  }

  // The town, with the entry's own texts: the current chart keeps its own.
  std::string town, lat, lon;
  TownFound found = TownFound::kNotFound;
  if (!LookUpTown(p, town, found, lat, lon)) return false;
  if (found != TownFound::kFound) {
    p.screen.Write(13, 22, "Latitude", win);
    do {
      FieldAnswer typed = AnswerAt(p, 13, 37, 5, "", RefusedInRecordText);
      if (typed.escaped) return false;
      lat = typed.text;
    } while (!BatchLatitudeAccepted(lat));
    p.screen.Write(15, 22, "Longitude", win);
    for (;;) {
      FieldAnswer typed = AnswerAt(p, 15, 37, 6, "", RefusedInRecordText);
      if (typed.escaped) return false;
      lon = typed.text;
      const char letter = UpperChar(lon[3]);
      if (letter == 'E' || letter == 'W') break;
      WarningBeep(p);
      p.screen.Write(15, 37, std::string(6, ' '), p.screen.TextAttr());
    }
  }
  // The line holds the UT moment: a local time is turned into it in the place's zone.
  const std::optional<TownZone> zone = found == TownFound::kFound
                                           ? ZoneOfGazetteerLine(p, p.entry.lastTownLine)
                                           : ZoneOfPlace(p, PlaceOfTexts(lat, lon));
  std::string timeRead = time, dateRead = date;
  const TimeReading t = CheckTimeText(timeRead);
  const DateReading d = CheckDateText(dateRead);
  const Moment typed{static_cast<int>(d.day), static_cast<int>(d.month), static_cast<int>(d.year),
                     static_cast<int>(t.hour), static_cast<int>(t.minute)};
  const std::optional<Moment> ut = ZoneCheck(p, zone, typed, kEntryZoneRows, true);
  if (!ut) return false;
  if (*ut != typed) {
    time = TimeTextOf(*ut);
    if (DaysOf(ut->year, ut->month, ut->day) != DaysOf(typed.year, typed.month, typed.day))
      date = DateTextOf(*ut);
  }
  line = name + date + time + lat + lon;
  return true;
}

// The run's end, however it comes: the activity tag empty, and the chart in memory one
// whole chart, never the texts of one line under the name or the numbers of another. That
// is the last chart saved, as it was saved (name, texts, town, tables, computed as a plain
// batch record); when the run saved none, the chart from before the run.
class BatchRunState {
 public:
  explicit BatchRunState(Program& p) : p_(p), before_(p.chart) {}
  ~BatchRunState() {
    p_.run.activity = Activity::kNone;
    if (!lastSaved_) {
      p_.chart = before_;
      return;
    }
    static_cast<Chart&>(p_.chart) = *lastSaved_;
    p_.chart.computed = true;
    p_.chart.derivedKind = DerivedKind::kRadix;
    p_.chart.derivedLabel.clear();
  }
  // The chart just saved.
  void Saved() { lastSaved_ = static_cast<const Chart&>(p_.chart); }

 private:
  Program& p_;
  CurrentChart before_;
  std::optional<Chart> lastSaved_;
};

// Computes and saves one line; returns why it was skipped ("" when saved).
std::string RunBatchLine(Program& p, const BatchLine& fields) {
  Chart& chart = p.chart;
  BirthRecord& rec = chart.record;
  rec.nameNotes = fields.nameNotes;
  rec.dateText = fields.dateText;
  rec.timeText = fields.timeText;
  rec.latText = fields.latText;
  rec.lonText = fields.lonText;

  const uint8_t win = WindowAttr(p);
  p.windows.Open(6, 12, 3, 30, win, 2, 2, 0);
  p.screen.Write(7, 14, "Saving ", win);
  p.screen.Write(7, 24, rec.nameNotes, MakeAttr(p.settings.reportColour, (win >> 4) & 7));

  // The moment and place, checked and computed as the entry does it for a batch record:
  // nothing is asked.
  std::string time = rec.timeText, date = rec.dateText;
  if (!CheckTimeText(time).accepted) return "time";
  if (!CheckDateText(date).accepted) return "date";
  if (!CheckTypedMoment(p)) return "time or date";
  if (ComputeChart(p) != SequenceResult::kComputed) {
    return CheckLatitudeText(rec.latText).accepted ? "longitude" : "latitude";
  }
  // The angles at the chart moment: T is that of the moment once the positions are done.
  ComputeChartAngles(chart, chart.times.T, rec.ut);
  SaveChartFile(p, rec.nameNotes, false);
  return "";
}

}  // namespace

BatchLine SplitBatchLine(std::string_view line) {
  BatchLine b;
  if (line.size() != 35 && line.size() != 36) return b;
  b.ok = true;
  b.nameNotes = std::string(line.substr(0, 10));
  b.dateText = std::string(line.substr(10, 10));
  b.timeText = std::string(line.substr(20, 5));
  b.latText = std::string(line.substr(25, 5));
  b.lonText = std::string(line.substr(30));
  return b;
}

bool BatchLatitudeAccepted(std::string_view text) {
  if (text.size() != 5) return false;
  const char letter = UpperChar(text[2]);
  if (letter != 'N' && letter != 'S') return false;
  const double degrees = ReadNumber(text.substr(0, 2));
  const double minutes = ReadNumber(text.substr(3, 2));
  return degrees >= 0 && degrees <= 89 && minutes >= 0 && minutes <= 89;
}

void CreateBatchFile(Program& p) {
  const uint8_t win = WindowAttr(p);
  p.windows.Open(4, 21, 3, 15, win, 2, 2, 0);
  p.screen.Write(4, 23, "Batch name", win);
  std::string base;
  for (;;) {
    const std::string typed = EditAt(p, 5, 24, 8, "", RefusedInBaseName);
    if (AllBlank(typed)) return;
    base = TrimRight(typed);
    base.erase(0, base.find_first_not_of(' '));
    if (LegalBaseName(base)) break;
    WarningBeep(p);
  }
  const std::string fileName = base + ".BCH";

  p.chart.state.kind = ChartKind::kBatch;
  int count = 0;
  std::string last;
  for (;;) {
    OpenEntryWindow(p, ChartKind::kBatch);
    p.screen.Write(18, 22, "Number: ", win);
    p.screen.Write(18, 31, NumberForm(count), win);
    p.screen.Write(18, 39, "  Filename:  ", win);
    p.screen.Write(18, 51, fileName, HighlightAttr(p));
    p.screen.Write(20, 22, "Last entry:  ", win);
    p.screen.Write(20, 34, last.substr(0, 10), win);
    std::string line;
    if (!AskBatchEntry(p, line)) {
      p.windows.Close();
      return;
    }
    p.fs.AppendText(fileName, line + "\r\n");
    ++count;
    last = line;
    p.windows.Close();
  }
}

void RunBatchFile(Program& p) {
  BatchRunState restore(p);
  p.chart.state.townFound = TownFound::kBatchRecord;
  std::string& dir = p.settings.directory;
  dir.erase(0, std::min(dir.size(), dir.find_first_not_of(' ')));
  p.run.activity = Activity::kBatch;
  // Every line is computed as a plain batch record, whatever chart came before.
  p.chart.state.kind = ChartKind::kBatch;
  p.chart.state.entryMode = EntryMode::kPlain;
  p.chart.state.zodiac = Zodiac::kTropical;

  const std::string chosen = SelectFile(p, "*.BCH", WindowAttr(p), HighlightAttr(p));
  if (chosen.empty() || chosen == "\x1b") return;
  const std::string text = p.fs.ReadText(chosen);

  size_t pos = 0;
  for (int number = 1; pos < text.size(); ++number) {
    size_t end = text.find('\n', pos);
    if (end == std::string::npos) end = text.size();
    std::string_view line(text.data() + pos, end - pos);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    pos = end + 1;
    const BatchLine fields = SplitBatchLine(line);
    if (!fields.ok) {
      // The charts before it are saved; the user is told why the rest are not.
      MessageBox(p, "Line " + std::to_string(number) + " has the wrong length: the run ends here",
                 WindowAttr(p));
      break;
    }
    const std::string skipped = RunBatchLine(p, fields);
    if (skipped.empty()) restore.Saved();
    if (!skipped.empty()) {
      MessageBox(p, "Line " + std::to_string(number) + " skipped: its " + skipped + " is refused",
                 WindowAttr(p));
      p.windows.Close();  // the "Saving " window
    }
  }
}

}  // namespace zd
