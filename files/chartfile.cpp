#include "files/chartfile.h"

#include <charconv>
#include <cmath>

#include "core/ephemeris.h"
#include "core/inputfield.h"
#include "core/items.h"
#include "core/prompts.h"
#include "core/text.h"
#include "engine/angles.h"
#include "engine/calendar.h"
#include "entry/moment_checks.h"
#include "files/selector.h"

namespace zd {

namespace {

bool IsLineEnd(char c) {
  return c == '\r' || c == '\n';
}
bool IsBlank(char c) {
  return c == ' ' || c == '\t';
}

// The ranges of the five numbers after the longitudes: every chart the program computes
// lies well inside them (a year of four characters keeps JD and SVP near), so a value
// outside comes from a file edited by hand or damaged, and the load refuses it.
struct NumberRange {
  const char* name;
  double low, high;
};
constexpr NumberRange kTimeRanges[5] = {
    {"SVP", -360, 360}, {"JD", -1e7, 1e7}, {"GST", 0, 24}, {"LST", 0, 24}, {"Node", -360, 360}};

std::string NumberText(double x) {
  std::string s = ShortestForm(x);
  for (char& c : s)
    if (c == 'e') c = 'E';
  return s;
}

std::string QuotedText(std::string_view text) {
  std::string s = "\"";
  for (char c : text) {
    if (c == '"') c = '\'';
    if (IsLineEnd(c)) c = ' ';
    s += c;
  }
  return s + "\"";
}

}  // namespace

ChartFileData ChartFileDataOf(const Chart& chart) {
  ChartFileData d;
  for (int i = 1; i <= kBodies; ++i) d.positions[i] = chart.tables.Positions[i];
  d.SVP = chart.times.SVP;
  d.JD = chart.times.JD;
  d.GST = chart.times.GST;
  d.LST = chart.times.LST;
  d.Node = chart.times.Node;
  d.nameNotes = chart.record.nameNotes;
  d.timeText = chart.record.timeText;
  d.dateText = chart.record.dateText;
  d.latText = chart.record.latText;
  d.lonText = chart.record.lonText;
  d.townText = chart.record.townText;
  return d;
}

std::string ChartFileLine(const ChartFileData& d) {
  std::string line;
  for (int i = 1; i <= kBodies; ++i) line += NumberText(d.positions[i]) + ",";
  for (double x : {d.SVP, d.JD, d.GST, d.LST, d.Node}) line += NumberText(x) + ",";
  line += QuotedText(d.nameNotes) + "," + QuotedText(d.timeText) + "," + QuotedText(d.dateText) +
          "," + QuotedText(d.latText) + "," + QuotedText(d.lonText) + "," + QuotedText(d.townText);
  return line + "\r\n";
}

bool ReadFileNumber(std::string_view field, double& value) {
  size_t b = 0, e = field.size();
  while (b < e && IsBlank(field[b])) ++b;
  while (e > b && IsBlank(field[e - 1])) --e;
  std::string_view f = field.substr(b, e - b);
  std::string normal;
  size_t i = 0;
  auto digits = [&] {
    size_t start = i;
    while (i < f.size() && f[i] >= '0' && f[i] <= '9') normal += f[i++];
    return i - start;
  };
  if (i < f.size() && (f[i] == '+' || f[i] == '-')) {
    if (f[i] == '-') normal += '-';
    ++i;
  }
  size_t mantissa = digits();
  if (i < f.size() && f[i] == '.') {
    normal += f[i++];
    mantissa += digits();
  }
  if (mantissa == 0) return false;
  if (i < f.size() && (f[i] == 'E' || f[i] == 'e' || f[i] == 'D' || f[i] == 'd')) {
    normal += 'e';
    ++i;
    if (i < f.size() && (f[i] == '+' || f[i] == '-')) normal += f[i++];
    if (digits() == 0) return false;
  }
  if (i != f.size()) return false;
  double x = 0;
  auto r = std::from_chars(normal.data(), normal.data() + normal.size(), x);
  if (r.ec != std::errc() || r.ptr != normal.data() + normal.size()) return false;
  value = x;
  return true;
}

bool ParseChartFile(std::string_view text, ChartFileData& out, std::string& error) {
  ItemReader reader(text, ItemReader::Lines::kSkipped);
  ChartFileData d;
  double* numbers[17];
  for (int i = 1; i <= kBodies; ++i) numbers[i - 1] = &d.positions[i];
  numbers[12] = &d.SVP;
  numbers[13] = &d.JD;
  numbers[14] = &d.GST;
  numbers[15] = &d.LST;
  numbers[16] = &d.Node;
  std::string* texts[6] = {&d.nameNotes, &d.timeText, &d.dateText,
                           &d.latText,   &d.lonText,  &d.townText};
  for (int n = 1; n <= kChartFileFields; ++n) {
    const std::optional<std::string> item = reader.Next();
    if (!item) {
      error = "ends before field " + std::to_string(n);
      return false;
    }
    const std::string& field = *item;
    if (n <= 17) {
      if (!ReadFileNumber(field, *numbers[n - 1])) {
        error = "field " + std::to_string(n) + " is not a number";
        return false;
      }
      const double x = *numbers[n - 1];
      if (n > kBodies && !(x >= kTimeRanges[n - 13].low && x <= kTimeRanges[n - 13].high)) {
        error =
            "field " + std::to_string(n) + " (" + kTimeRanges[n - 13].name + ") is out of range";
        return false;
      }
    } else {
      // A quoted text may run over a line end in a damaged file; it reads with blanks
      // there, as the writer would have written it.
      std::string& t = *texts[n - 18];
      t = field;
      for (char& c : t)
        if (IsLineEnd(c)) c = ' ';
    }
  }
  out = std::move(d);
  return true;
}

void ApplyLoadedChart(Program& p, const ChartFileData& d) {
  CurrentChart& c = p.chart;
  BirthRecord& rec = c.record;
  for (int i = 1; i <= kBodies; ++i) c.tables.Positions[i] = Reduce360(d.positions[i]);
  c.times.SVP = d.SVP;
  c.times.JD = d.JD;
  c.times.GST = d.GST;
  c.times.LST = d.LST;
  c.times.Node = d.Node;
  rec.nameNotes = d.nameNotes;
  rec.timeText = d.timeText;
  rec.dateText = d.dateText;
  rec.latText = d.latText;
  rec.lonText = d.lonText;
  rec.townText = d.townText;

  // The copies an abandoned data entry puts back, then the name without trailing blanks.
  p.entry.keptName = rec.nameNotes;
  p.entry.keptTime = rec.timeText;
  rec.nameNotes = TrimRight(rec.nameNotes);

  // The sidereal and harmonic tables, in single precision as the calculation leaves them.
  const int harmonic = p.settings.harmonic;
  for (int i = 1; i <= kBodies; ++i) {
    float sidereal = static_cast<float>(c.tables.Positions[i] + c.times.SVP - 30);
    c.tables.HarmonicPositions[i] =
        static_cast<float>(Reduce360(harmonic * static_cast<double>(sidereal)));
    c.tables.SiderealPositions[i] = static_cast<float>(Reduce360(sidereal));
  }
  c.computed = true;
  c.state.zodiac = Zodiac::kTropical;

  // The date, time and place numbers from the texts.
  RecordNumbersFromTexts(rec);
  c.times.T = JulianCenturies(c.times.JD);
  // The weekday is not kept: the reports derive it from JD when they print it.

  c.derivedKind = DerivedKind::kRadix;
  for (int i = 1; i <= kBodies; ++i) c.tables.SecondPositions[i] = 0;
  c.times.ephemeris = EphemerisUsed::kClassic;
  c.times.sky = {};
  c.times.recomputedFromFile = false;
  if (PositionSource* source = ChartSource(p)) RecomputeLoadedChart(p, *source);
}

void RecomputeLoadedChart(Program& p, PositionSource& source) {
  CurrentChart& c = p.chart;
  BirthRecord& rec = c.record;
  const CurrentChart loaded = c;
  // The stored JD is the chart moment: its 0h UT and the UT of the day.
  const double moment = c.times.JD;
  const double jd0 = std::floor(moment - 0.5) + 0.5;
  c.times.JD = jd0;
  rec.ut = rec.houseUt = (moment - jd0) * 24;
  c.state.kind = ChartKind::kBirth;
  c.state.entryMode = EntryMode::kPlain;
  c.state.townFound = TownFound::kFound;
  c.state.zodiac = Zodiac::kTropical;
  SequenceOptions options;
  options.modeLetter = p.run.modeLetter.empty() ? 0 : p.run.modeLetter[0];
  options.harmonic = p.settings.harmonic;
  options.source = &source;
  RecordQuestions questions;  // the place from the stored texts; nothing is asked
  if (RunCalculationSequence(c, questions, options, SequenceStart::kFromJulianDay) !=
      SequenceResult::kComputed) {
    c = loaded;  // a place that does not read: the stored values stand
    return;
  }
  rec.nameNotes = loaded.record.nameNotes;  // mode R marks a computed name, not a loaded one
  c.times.recomputedFromFile = true;
}

std::string DefaultDirectory(const Settings& settings) {
  return TrimRight(settings.directory);
}

bool LegalBaseName(std::string_view base) {
  if (base.empty() || base.size() > 8) return false;
  for (char c : base)
    if (RefusedInBaseName(static_cast<uint8_t>(c))) return false;
  return true;
}

std::string DerivedBaseName(std::string_view text) {
  std::string base(text.substr(0, 8));
  size_t first = base.find_first_not_of(' ');
  base = first == std::string::npos ? "" : TrimRight(base.substr(first));
  for (char& c : base)
    if (RefusedInBaseName(static_cast<uint8_t>(c))) c = '_';
  return base.empty() ? "_" : base;
}

void LoadChartFile(Program& p) {
  p.chart.derivedLabel.clear();
  p.run.activity = Activity::kLoad;
  const std::string chosen = SelectFile(p, JoinPath(DefaultDirectory(p.settings), "*.dat"),
                                        WindowAttr(p), HighlightAttr(p));
  if (chosen.empty() || chosen == "\x1b") {
    p.files.currentFile.clear();
    return;
  }
  const std::string text = p.fs.ReadText(chosen);
  ChartFileData data;
  std::string error;
  if (!ParseChartFile(text, data, error)) {
    std::string name = chosen.substr(chosen.find_last_of(kPathSeparators) + 1);
    MessageBox(p, name.substr(0, 12) + " " + error, WindowAttr(p));
    return;
  }
  p.files.currentFile = chosen;
  ApplyLoadedChart(p, data);
  ShowEphemerisNotice(p);
}

void SaveChartFile(Program& p, std::string_view baseName, bool flush) {
  std::string_view source = baseName;
  if (p.run.activity != Activity::kBatch) {
    p.run.activity = Activity::kSave;
  } else {
    source = p.chart.record.nameNotes;
  }
  const std::string name = DerivedBaseName(source) + ".DAT";
  const std::string path = JoinPath(DefaultDirectory(p.settings), name);
  const std::string line = ChartFileLine(ChartFileDataOf(p.chart));
  // A save over an existing chart keeps the previous one as NAME.BAK (one generation).
  // The copy is complete before the chart file is replaced, so a failure at either step
  // loses nothing. A batch run replaces its charts without a copy.
  if (p.run.activity != Activity::kBatch && p.fs.Exists(path) && !p.fs.DirectoryExists(path)) {
    const std::string previous = p.fs.ReadText(path);
    p.fs.WriteText(JoinPath(DefaultDirectory(p.settings), DerivedBaseName(source) + ".BAK"),
                   previous, flush);
  }
  p.fs.WriteText(path, line, flush);
  p.files.currentFile = path;
  if (p.run.activity != Activity::kBatch) p.files.written = path;
  p.windows.Close();
}

void PutCommand(Program& p) {
  if (!p.chart.computed) WarningBeep(p);
  p.files.currentFile.clear();
  p.run.activity = Activity::kPut;
  if (!p.chart.computed) return;
  p.windows.Open(9, 9, 3, 12, WindowAttr(p), 2, 2, 0);
  p.screen.Write(9, 11, "  Save  ", WindowAttr(p));
  for (;;) {
    const std::string typed = EditAt(p, 10, 11, 8, "", RefusedInBaseName);
    if (AllBlank(typed)) {
      p.windows.Close();
      return;
    }
    std::string base = TrimRight(typed);
    base.erase(0, base.find_first_not_of(' '));
    if (!LegalBaseName(base)) {
      WarningBeep(p);
      continue;
    }
    SaveChartFile(p, base);
    return;
  }
}

bool SaveBeforeQuit(Program& p, int column) {
  if (!p.files.currentFile.empty() || !p.chart.computed) return false;
  if (!YesNo(p, 10, column, "Save data first (Y/N) ?", WindowAttr(p))) {
    p.windows.Close();
    return false;
  }
  SaveChartFile(p, std::string_view(p.chart.record.nameNotes).substr(0, 8));
  return true;
}

}  // namespace zd
