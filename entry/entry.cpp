#include "entry/entry.h"

#include "core/ephemeris.h"

#include <string>

#include "core/inputfield.h"
#include "core/prompts.h"
#include "core/text.h"
#include "entry/birthzone.h"
#include "entry/gazetteer.h"
#include "entry/moment_checks.h"

namespace zd {

namespace {

constexpr int kTimeRow = 7, kDateRow = 9, kLatitudeRow = 13, kLongitudeRow = 15;
constexpr int kLabelCol = 22, kFieldCol = 37;
constexpr int kEntryLeft = 20, kEntryWidth = 44;  // the entry window's columns

bool BatchRun(const Program& p) {
  return p.run.activity == Activity::kBatch;
}

// An empty line printed at the cursor: the cursor goes to the start of the next line. On
// the last line of the viewport it only goes to the line's start, because scrolling there
// would move the open windows with the desktop.
void EmptyLine(const Ui& ui) {
  TextScreen& s = ui.screen;
  if (s.CursorRow() < s.ViewBottom()) {
    s.Print("\n");
  } else {
    s.Locate(s.CursorRow(), 1);
  }
}

// Before every dialog: two empty lines on the desktop, reports to the screen, tropical.
void BeforeDialog(Program& p) {
  EmptyLine(p);
  EmptyLine(p);
  p.reports.sink = ReportTarget::kScreen;
  p.chart.state.zodiac = Zodiac::kTropical;
}

// Writes blanks over a field's characters in the current text colour.
void BlankField(const Ui& ui, int row, int width) {
  ui.screen.Write(row, kFieldCol, std::string(width, ' '), ui.screen.TextAttr());
}

// The time at row 7: a blank answer is refused (the time cannot be skipped). false: Esc,
// when escapeGivesUp.
bool AskTime(Program& p, bool escapeGivesUp = false) {
  for (;;) {
    const FieldAnswer answer = AnswerAt(p, kTimeRow, kFieldCol, 5, {}, RefusedInRecordText);
    if (answer.escaped && escapeGivesUp) return false;
    if (!AllBlank(answer.text)) {
      p.chart.record.timeText = answer.text;
      return true;
    }
    WarningBeep(p);
  }
}

// A line typed after a question: echoed at the cursor in the current text colour, ended
// by Enter; Backspace takes back the last character and Esc the whole line. The line
// stops at column lastCol (a further character sounds the plain beep), so that it stays
// inside its window; a character code page 437 lacks sounds the warning beep.
std::string TypedLine(const Ui& ui, int lastCol) {
  TextScreen& s = ui.screen;
  const int row = s.CursorRow();
  const int startCol = s.CursorCol();
  std::string line;
  s.ShowCursor(true);
  for (;;) {
    Key k = ui.keyboard.Wait();
    if (k.extended) {
      if (k.code == keys::kNotInCodePage) WarningBeep(ui);
      continue;
    }
    if (k.code == keys::kEnter) break;
    if (k.code == keys::kBackspace || k.code == keys::kEsc) {
      size_t keep = k.code == keys::kEsc ? 0 : (line.empty() ? 0 : line.size() - 1);
      while (line.size() > keep) {
        line.pop_back();
        s.Write(row, startCol + static_cast<int>(line.size()), " ", s.TextAttr());
      }
      s.Locate(row, startCol + static_cast<int>(line.size()));
      continue;
    }
    if (k.code < 32) continue;
    if (startCol + static_cast<int>(line.size()) > lastCol) {
      ui.sound.PlainBeep();
      continue;
    }
    line += static_cast<char>(k.code);
    s.Print(std::string(1, static_cast<char>(k.code)));
  }
  s.ShowCursor(false);
  EmptyLine(ui);
  return line;
}

// The entry's questions once the place is known: the latitude and longitude are read from
// the record's texts without a word on the screen.
class PlaceKnownQuestions : public EntryQuestions {
 public:
  using EntryQuestions::EntryQuestions;
  bool Latitude(Chart& chart) override { return RecordQuestions().Latitude(chart); }
  bool Longitude(Chart& chart) override { return RecordQuestions().Longitude(chart); }
};

// The record's place in signed degrees.
GeoPoint PlaceOfRecord(const BirthRecord& r) {
  GeoPoint g;
  g.latitude = r.nsLetter == 'S' ? -r.latitude : r.latitude;
  g.longitude = r.ewLetter == 'W' ? -r.longitude : r.longitude;
  return g;
}

void RestoreKeptCopies(Program& p) {
  // Nothing accepted or loaded yet: the name shows that there is no chart.
  p.chart.record.nameNotes = p.entry.keptName.empty() ? std::string("No data") : p.entry.keptName;
  p.chart.record.timeText = p.entry.keptTime;
}

}  // namespace

bool RefusedInRecordText(uint8_t c) {
  return c == '"';
}

void OpenEntryWindow(const Ui& ui, ChartKind kind) {
  int height = 15;
  if (kind == ChartKind::kTransit) height = 9;
  if (kind == ChartKind::kBatch) height = 19;
  const uint8_t win = ui.windowAttr;
  ui.windows.Open(4, kEntryLeft, height, kEntryWidth, win, 2, 2, 0);
  ui.screen.Write(4, 32, "Enter " + std::string(ChartKindText(kind)) + " Data", win);
  if (kind == ChartKind::kTransit) ui.screen.Write(kTimeRow, kLabelCol, "Transit Time:", win);
}

bool CheckTypedMoment(Program& p, bool escapeGivesUp) {
  BirthRecord& r = p.chart.record;
  const bool batch = BatchRun(p);
  TimeReading time;
  for (;;) {
    time = batch ? CheckTimeText(r.timeText) : CheckTypedTimeText(r.timeText);
    if (time.accepted) break;
    if (batch) return false;
    WarningBeep(p);
    BlankField(p, kTimeRow, 5);
    if (!AskTime(p, escapeGivesUp)) return false;
  }
  if (!batch) p.entry.keptTime = r.timeText;

  DateReading date;
  for (;;) {
    if (!batch) {
      p.screen.Write(kDateRow, kLabelCol,
                     "Date of " + std::string(ChartKindText(p.chart.state.kind)), WindowAttr(p));
      const FieldAnswer answer = AnswerAt(p, kDateRow, kFieldCol, 10, {}, RefusedInRecordText);
      if (answer.escaped && escapeGivesUp) return false;
      r.dateText = answer.text;
    }
    date = CheckDateText(r.dateText);
    if (date.accepted) break;
    if (batch) return false;
    WarningBeep(p);
  }

  SetMomentNumbers(r, time, date);
  if (p.chart.state.kind != ChartKind::kTransit && !batch) LookUpTown(p);
  return true;
}

SequenceOptions EntrySequenceOptions(const Program& p) {
  SequenceOptions o;
  o.modeLetter = p.run.modeLetter.empty() ? 0 : p.run.modeLetter[0];
  o.harmonic = p.settings.harmonic;
  o.batchRun = BatchRun(p);
  o.source = ChartSource(p);
  return o;
}

SequenceResult ComputeChart(Program& p, const SequenceOptions& options) {
  p.chart.record.houseUt = p.chart.record.ut;
  EntryQuestions questions(p);
  const SequenceResult result = RunCalculationSequence(p.chart, questions, options);
  ShowEphemerisNotice(p);
  return result;
}

SequenceResult ComputeChart(Program& p) {
  return ComputeChart(p, EntrySequenceOptions(p));
}

bool DataEntryCommand(Program& p) {
  // What an abandoned entry puts back: the whole chart as it was, not only its name and
  // time, so that no computed chart is left with another chart's texts.
  const CurrentChart before = p.chart;
  const std::string keptName = p.entry.keptName, keptTime = p.entry.keptTime;
  p.chart.state.entryMode = EntryMode::kPlain;
  p.chart.state.kind = ChartKind::kBirth;
  p.chart.record.nameNotes.clear();
  p.chart.derivedLabel.clear();
  if (EnterBirthData(p)) return true;
  p.chart = before;
  p.entry.keptName = keptName;
  p.entry.keptTime = keptTime;
  return false;
}

bool EnterBirthData(Program& p) {
  BirthRecord& r = p.chart.record;
  BeforeDialog(p);
  for (;;) {
    OpenEntryWindow(p, ChartKind::kBirth);
    const uint8_t win = WindowAttr(p);
    p.screen.Write(5, kLabelCol, "Name/Notes:", win);
    std::string name = EditAt(p, 5, kFieldCol, 24, {}, RefusedInRecordText);
    if (AllBlank(name)) {
      p.windows.Close();
      RestoreKeptCopies(p);
      return false;
    }
    r.nameNotes = TrimRight(name);
    p.entry.keptName = r.nameNotes;
    p.screen.Write(kTimeRow, kLabelCol, "Time of Birth:", win);
    AskTime(p);
    CheckTypedMoment(p);
    // The place before the calculation: its zone may move the moment the calculation
    // starts from. A place that was not found is asked here, as the calculation would ask
    // it, and the calculation then reads it from the record.
    const bool typedPlace = p.chart.state.townFound == TownFound::kNotFound;
    std::optional<TownZone> zone;
    if (typedPlace) {
      EntryQuestions ask(p);
      ask.Latitude(p.chart);
      ask.Longitude(p.chart);
      zone = ZoneOfPlace(p, PlaceOfRecord(r));
    } else {
      zone = ZoneOfGazetteerLine(p, p.entry.lastTownLine);
    }
    if (!TakeRecordZone(p, zone, kEntryZoneRows)) {
      // The earlier-or-later question left with Esc gives the entry up.
      p.windows.Close();
      RestoreKeptCopies(p);
      return false;
    }
    SequenceResult result;
    if (typedPlace) {
      r.houseUt = r.ut;
      PlaceKnownQuestions questions(p);
      result = RunCalculationSequence(p.chart, questions, EntrySequenceOptions(p));
    } else {
      result = ComputeChart(p);
    }
    if (result != SequenceResult::kRestart) return p.chart.computed;
    // Answered N: the dialog starts again in a fresh window in place of this one.
    p.windows.Close();
  }
}

bool EnterTransitMoment(Program& p) {
  BeforeDialog(p);
  // The time is the transit dialog's first field: left blank (or Esc) it gives up the
  // transit, as a blank name gives up a birth entry.
  const std::string answer = EditAt(p, kTimeRow, kFieldCol, 5, {}, RefusedInRecordText);
  if (AllBlank(answer)) return false;
  p.chart.record.timeText = answer;
  if (!CheckTypedMoment(p, /*escapeGivesUp=*/true)) return false;
  // The transit moment in the zone of the gazetteer town nearest the radix's place.
  if (!TakeRecordZone(p, ZoneOfPlace(p, PlaceOfRecord(p.chart.record)), kTransitZoneRows, true))
    return false;
  ComputeChart(p);
  return true;
}

bool EntryQuestions::Ask(int row, int col, int width, std::string& text) {
  const FieldAnswer answer = AnswerAt(p_, row, col, width, {}, RefusedInRecordText);
  if (answer.escaped && escapeGivesUp_) return false;
  text = answer.text;
  return true;
}

bool EntryQuestions::Latitude(Chart& chart) {
  Program& p = p_;
  BirthRecord& r = chart.record;
  const bool batch = BatchRun(p);
  auto label = [&] { p.screen.Write(kLatitudeRow, kLabelCol, "Latitude:", WindowAttr(p)); };
  if (!batch && chart.state.townFound != TownFound::kFound) label();
  bool ask = chart.state.townFound == TownFound::kNotFound;
  for (;;) {
    if (ask && !Ask(kLatitudeRow, kFieldCol, 5, r.latText)) return false;
    LatitudeReading reading = CheckLatitudeText(r.latText);
    if (reading.accepted) {
      r.latitude = reading.latitude;
      r.nsLetter = reading.nsLetter;
      break;
    }
    if (batch) return false;
    WarningBeep(p);
    if (!ask) {
      // A latitude from the gazetteer that does not read: the user types it instead.
      label();
      ask = true;
    }
  }
  EmptyLine(p);
  return true;
}

bool EntryQuestions::Longitude(Chart& chart) {
  Program& p = p_;
  BirthRecord& r = chart.record;
  const bool batch = BatchRun(p);
  auto label = [&] { p.screen.Write(kLongitudeRow, kLabelCol, "Longitude", WindowAttr(p)); };
  bool ask = chart.state.townFound == TownFound::kNotFound;
  if (ask) label();
  for (;;) {
    if (ask && !Ask(kLongitudeRow, kFieldCol, 6, r.lonText)) return false;
    LongitudeReading reading = CheckLongitudeText(r.lonText, r.longitude, r.ewLetter);
    r.longitude = reading.longitude;
    r.longitudeSingle = static_cast<float>(reading.longitude);
    r.ewLetter = reading.ewLetter;
    if (reading.accepted) return true;
    if (batch) return false;
    WarningBeep(p);
    if (ask) {
      BlankField(p, kLongitudeRow, 6);
    } else {
      // A longitude from the gazetteer that does not read: the user types it instead.
      label();
      ask = true;
    }
  }
}

void EntryQuestions::AddTown(Chart& chart) {
  Program& p = p_;
  if (chart.state.townFound != TownFound::kNotFound &&
      chart.state.townFound != TownFound::kSolarReturn)
    return;
  p.screen.Locate(17, 27);
  p.screen.Print("Add town to file (Y/N) ");
  // The answer stays inside the entry window: its last column is left of the frame.
  if (Upper(TypedLine(p, kEntryLeft + kEntryWidth - 2)) == "Y") {
    const BirthRecord& r = chart.record;
    zd::AppendTown(p, r.townText, r.latText, r.lonText);
  }
}

bool EntryQuestions::DetailsCorrect(Chart&) {
  Program& p = p_;
  bool yes = YesNo(p, 12, p.menu.column - 4, "Details correct (Y/N) ?", WindowAttr(p));
  p.windows.Close();  // the question
  if (!yes) return false;
  p.windows.Close();  // the entry window
  p.chart.computed = true;
  p.chart.derivedKind = DerivedKind::kRadix;
  return true;
}

}  // namespace zd
