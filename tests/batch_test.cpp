// Batch files: the create dialog, the fixed-column lines and the run that computes and
// saves every line.
#include "files/batch.h"

#include <gtest/gtest.h>

#include <bit>

#include "core/text.h"
#include "files/chartfile.h"
#include "shell/mainscreen.h"
#include "tests/support/rig.h"

namespace zd {
namespace {

using test::Rig;

constexpr const char* kQuit = "{Home}{Up}{Enter}y";
constexpr const char* kBatchCreate = "{Alt-D}{Down}{Enter}";
constexpr const char* kRunBatch = "{Alt-D}{Down}{Down}{Enter}";

// Two towns: a 28-character line (six-character longitude) and a 27-character one.
constexpr const char* kTowns =
    "LONDON          51N30 000W07\r\n"
    "ROME            41N54 12E29\r\n";

ChartFileData ReadChart(const Rig& rig, const std::string& name) {
  ChartFileData d;
  std::string error;
  EXPECT_TRUE(ParseChartFile(rig.dir.ReadFile(name), d, error)) << name << ": " << error;
  return d;
}

bool SameBits(double a, double b) {
  return std::bit_cast<uint64_t>(a) == std::bit_cast<uint64_t>(b);
}

// The computed values of two chart files agree to the last bit.
void ExpectSameValues(const ChartFileData& a, const ChartFileData& b, const std::string& what) {
  for (int k = 1; k <= 12; ++k)
    EXPECT_TRUE(SameBits(a.positions[k], b.positions[k]))
        << what << " entry " << k << ": " << a.positions[k] << " " << b.positions[k];
  EXPECT_TRUE(SameBits(a.SVP, b.SVP)) << what;
  EXPECT_TRUE(SameBits(a.JD, b.JD)) << what;
  EXPECT_TRUE(SameBits(a.GST, b.GST)) << what;
  EXPECT_TRUE(SameBits(a.LST, b.LST)) << what;
  EXPECT_TRUE(SameBits(a.Node, b.Node)) << what;
}

// The chart in memory holds what a chart file holds: its texts and its numbers.
void ExpectMemoryIsFile(const Rig& rig, const ChartFileData& file, const std::string& what) {
  const CurrentChart& c = rig.program.chart;
  EXPECT_EQ(c.record.nameNotes, file.nameNotes) << what;
  EXPECT_EQ(c.record.dateText, file.dateText) << what;
  EXPECT_EQ(c.record.timeText, file.timeText) << what;
  EXPECT_EQ(c.record.latText, file.latText) << what;
  EXPECT_EQ(c.record.lonText, file.lonText) << what;
  EXPECT_EQ(c.record.townText, file.townText) << what;
  for (int k = 1; k <= 12; ++k)
    EXPECT_TRUE(SameBits(c.tables.Positions[k], file.positions[k])) << what << " entry " << k;
  EXPECT_TRUE(SameBits(c.times.JD, file.JD)) << what;
  EXPECT_TRUE(SameBits(c.times.SVP, file.SVP)) << what;
}

// The keys of one batch entry; an empty town is not in the gazetteer.
std::string Entry(const std::string& name, const std::string& time, const std::string& date,
                  const std::string& town, const std::string& lat = "",
                  const std::string& lon = "") {
  std::string s = name + "{Enter}" + time + "{Enter}" + date + "{Enter}" + town + "{Enter}";
  if (!lat.empty()) s += lat + "{Enter}" + lon + "{Enter}";
  return s;
}

// The same chart typed into the Data Entry dialog and saved with Put under `file`.
std::string ByHand(const std::string& name, const std::string& time, const std::string& date,
                   const std::string& town, const std::string& lat, const std::string& lon,
                   const std::string& file) {
  std::string s =
      "{Alt-D}{Enter}" + name + "{Enter}" + time + "{Enter}" + date + "{Enter}" + town + "{Enter}";
  if (!lat.empty()) s += lat + "{Enter}" + lon + "{Enter}n{Enter}";
  return s + "y{Home}{Down}{Enter}" + file + "{Enter}";
}

TEST(BatchLine, FixedColumns) {
  struct Case {
    std::string line;
    bool ok;
    const char *name, *date, *time, *lat, *lon;
  } cases[] = {
      {"Anna      01/03/199012:3051N30000W10", true, "Anna      ", "01/03/1990", "12:30", "51N30",
       "000W10"},
      {" Bo, b    29/02/199105:4533s52151e12", true, " Bo, b    ", "29/02/1991", "05:45", "33s52",
       "151e12"},
      {"Carl      31/12/199923:5941N5412E29", true, "Carl      ", "31/12/1999", "23:59", "41N54",
       "12E29"},
      {"Carl      31/12/199923:5941N5412E2", false, "", "", "", "", ""},
      {"Anna      01/03/199012:3051N30000W10x", false, "", "", "", "", ""},
      {"", false, "", "", "", "", ""},
  };
  for (const auto& c : cases) {
    BatchLine b = SplitBatchLine(c.line);
    EXPECT_EQ(b.ok, c.ok) << c.line;
    if (!c.ok) continue;
    EXPECT_EQ(b.nameNotes, c.name);
    EXPECT_EQ(b.dateText, c.date);
    EXPECT_EQ(b.timeText, c.time);
    EXPECT_EQ(b.latText, c.lat);
    EXPECT_EQ(b.lonText, c.lon);
  }
}

TEST(BatchLine, LatitudeMinutesGoUpTo89) {
  struct Case {
    const char* text;
    bool accepted;
  } cases[] = {{"51N30", true},  {"51N75", true},  {"89s89", true},
               {"00S00", true},  {"90N00", false}, {"51N90", false},
               {"51X30", false}, {"5N30 ", false}, {"51N3", false}};
  for (const auto& c : cases) EXPECT_EQ(BatchLatitudeAccepted(c.text), c.accepted) << c.text;
}

TEST(BatchCreate, ThreeEntriesThroughTheDialog) {
  Rig rig;
  rig.dir.WriteFile("towns2.nec", kTowns);
  const std::string script = std::string(kBatchCreate) + "run{Enter}" +
                             Entry("Anna", "12:30", "01/03/1990", "Nowhere", "51N30", "000W10") +
                             Entry(" Bo, b", "05.45", "29/02/1991", "", "33s52", "151e12") +
                             Entry("Carl", "23:59", "31/12/1999", "rome") + "{Esc}" + kQuit;
  ASSERT_EQ(RunKeys(rig, script), 0);
  EXPECT_EQ(rig.dir.ReadFile("run.BCH"),
            "Anna      01/03/199012:3051N30000W10\r\n"
            " Bo, b    29/02/199105:4533s52151e12\r\n"
            "Carl      31/12/199923:5941N5412E29\r\n");
  EXPECT_EQ(rig.program.chart.state.kind, ChartKind::kBatch);
  EXPECT_EQ(rig.program.chart.record.nameNotes, "No data");
  EXPECT_EQ(rig.program.chart.record.townText, "");
  EXPECT_EQ(rig.program.chart.computed, false);

  // The first entry's window: title, counter, file name and an empty last entry.
  const int first = SeenIndex(rig, "Enter Batch Data");
  ASSERT_NE(first, -1);
  const std::string& one = rig.SeenAt(first);
  EXPECT_EQ(Rig::RowOf(one, 4).substr(19, 29),
            "\xC9\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD"
            "\xCD\xCD"
            "Enter Batch Data"
            "\xCD");
  EXPECT_EQ(Rig::RowOf(one, 18).substr(21, 12), "Number:   0 ");
  EXPECT_EQ(Rig::RowOf(one, 18).substr(38, 20), "  Filename: run.BCH ");
  EXPECT_EQ(Rig::RowOf(one, 20).substr(21, 24), "Last entry:             ");
  EXPECT_EQ(Rig::RowOf(one, 22).substr(19, 1), "\xC8");  // 19 rows: the frame ends at 22
  // The second entry's window counts one line and shows the first ten characters of it.
  const int second = SeenIndex(rig, "Number:   1 ");
  ASSERT_NE(second, -1);
  EXPECT_EQ(Rig::RowOf(rig.SeenAt(second), 20).substr(21, 24), "Last entry: Anna        ");
  EXPECT_NE(SeenIndex(rig, "Number:   2 "), -1);
  EXPECT_NE(SeenIndex(rig, "Last entry:  Bo, b     "), -1);
  // The batch name box was closed by the command.
  EXPECT_EQ(Rig::RowOf(rig.SeenAt(rig.keyboard.seen.size() - 4), 4).find("Batch name"),
            std::string::npos);
}

TEST(BatchCreate, RefusedValuesAreAskedAgain) {
  struct Case {
    std::string keys;  // from the name on
    std::string line;
    int beeps;
  } cases[] = {
      // A five-character longitude in the six-wide field reads its letter as "1".
      {Entry("A", "12:00", "01/01/2000", "", "51N30", "00W10") + "000W10{Enter}",
       "A         01/01/200012:0051N30000W10", 1},
      // 1/2/1990: its month reads as 0.
      {"A{Enter}12:00{Enter}1/2/1990{Enter}01/02/1990{Enter}x{Enter}51N30{Enter}"
       "001E00{Enter}",
       "A         01/02/199012:0051N30001E00", 1},
      // 12:75 and 24:00 are refused, 23:59 is taken.
      {"A{Enter}12:75{Enter}24:00{Enter}23:59{Enter}01/01/2000{Enter}x{Enter}51N75{Enter}"
       "001E00{Enter}",
       "A         01/01/200023:5951N75001E00", 2},
      // Latitudes out of range are asked again without a beep.
      {"A{Enter}12:00{Enter}01/01/2000{Enter}x{Enter}90N00{Enter}51X30{Enter}51N90{Enter}"
       "89S89{Enter}001w00{Enter}",
       "A         01/01/200012:0089S89001w00", 0},
      // The date is kept as typed: its separators are not forced.
      {"A{Enter}12:00{Enter}01-01-2000{Enter}x{Enter}51N30{Enter}001E00{Enter}",
       "A         01-01-200012:0051N30001E00", 0},
  };
  for (const auto& c : cases) {
    Rig rig;
    ASSERT_EQ(RunKeys(rig, std::string(kBatchCreate) + "b{Enter}" + c.keys + "{Esc}" + kQuit), 0)
        << c.keys;
    EXPECT_EQ(rig.dir.ReadFile("b.BCH"), c.line + "\r\n") << c.keys;
    EXPECT_EQ(rig.sound.WarningBeeps(), c.beeps) << c.keys;
  }
}

TEST(BatchCreate, EscAfterTheNameWritesNoLine) {
  // Esc in the time, the date, the town, the latitude or the longitude drops that entry:
  // no line (not even one with "  :  ") is written; the line typed before it stays.
  const std::string kept = Entry("Kept", "12:00", "01/01/2000", "", "51N30", "001E00");
  for (const char* esc :
       {"Anna{Enter}{Esc}", "Anna{Enter}06:4{Esc}", "Anna{Enter}06:45{Enter}{Esc}",
        "Anna{Enter}06:45{Enter}01/02{Esc}", "Anna{Enter}06:45{Enter}01/02/1990{Enter}Nowher{Esc}",
        "Anna{Enter}06:45{Enter}01/02/1990{Enter}{Enter}51N{Esc}",
        "Anna{Enter}06:45{Enter}01/02/1990{Enter}{Enter}51N30{Enter}{Esc}",
        "Anna{Enter}06:45{Enter}01/02/1990{Enter}{Enter}51N30{Enter}00{Esc}"}) {
    Rig rig;
    ASSERT_EQ(RunKeys(rig, std::string(kBatchCreate) + "b{Enter}" + kept + esc + kQuit), 0) << esc;
    EXPECT_EQ(rig.dir.ReadFile("b.BCH"), "Kept      01/01/200012:0051N30001E00\r\n") << esc;
  }
}

TEST(BatchCreate, ATimeWithoutDigitsIsAskedAgain) {
  Rig rig;
  ASSERT_EQ(RunKeys(rig, std::string(kBatchCreate) + "b{Enter}" + "Anna{Enter}0645{Enter}" +
                             "ab:cd{Enter}06.45{Enter}01/02/1990{Enter}{Enter}51N30{Enter}" +
                             "001E00{Enter}{Esc}" + kQuit),
            0);
  EXPECT_EQ(rig.sound.WarningBeeps(), 2);
  EXPECT_EQ(rig.dir.ReadFile("b.BCH"), "Anna      01/02/199006:4551N30001E00\r\n");
}

TEST(BatchCreate, BlankNamesWriteNothing) {
  for (const char* keys : {"{Esc}", "{Enter}", "b{Enter}{Esc}", "b{Enter}{Enter}"}) {
    Rig rig;
    ASSERT_EQ(RunKeys(rig, std::string(kBatchCreate) + keys + kQuit), 0) << keys;
    EXPECT_FALSE(rig.dir.Has("b.BCH")) << keys;
  }
  // The batch name takes only characters a file name holds.
  Rig rig;
  ASSERT_EQ(
      RunKeys(rig, std::string(kBatchCreate) + "..\\b c{Enter}" +
                       Entry("A", "12:00", "01/01/2000", "", "51N30", "001E00") + "{Esc}" + kQuit),
      0);
  EXPECT_EQ(rig.sound.WarningBeeps(), 4);
  EXPECT_TRUE(rig.dir.Has("bc.BCH"));
}

TEST(BatchRun, ThreeLinesGiveTheChartsEnteredByHand) {
  Rig batch;
  batch.dir.WriteFile("towns2.nec", kTowns);
  batch.dir.WriteFile("Anna.DAT", "an older chart");  // replaced without a backup
  const std::string create = std::string(kBatchCreate) + "run{Enter}" +
                             Entry("Anna", "12:30", "01/03/1990", "Nowhere", "51N30", "000W10") +
                             Entry(" Bo, b", "05.45", "29/02/1991", "", "33s52", "151e12") +
                             Entry("Carl", "23:59", "31/12/1999", "rome") + "{Esc}";
  ASSERT_EQ(RunKeys(batch, create + kRunBatch + kQuit), 0);
  EXPECT_EQ(batch.program.run.activity, Activity::kNone);
  EXPECT_EQ(batch.program.files.currentFile, "Carl.DAT");
  EXPECT_EQ(batch.program.chart.computed, true);
  EXPECT_EQ(batch.program.chart.state.kind, ChartKind::kBatch);
  // "Saving " and the name while each line is computed are not waited on; the files are
  // named by the first eight characters of the names.
  ChartFileData anna = ReadChart(batch, "Anna.DAT");
  ChartFileData bob = ReadChart(batch, "Bo__b.DAT");
  ChartFileData carl = ReadChart(batch, "Carl.DAT");
  // The chart in memory is the last one saved, whole.
  ExpectMemoryIsFile(batch, carl, "Carl");
  EXPECT_EQ(anna.nameNotes, "Anna      ");
  EXPECT_EQ(bob.nameNotes, " Bo, b    ");
  EXPECT_EQ(carl.lonText, "12E29");
  EXPECT_EQ(bob.latText, "33s52");
  EXPECT_FALSE(batch.dir.Has("Anna.BAK"));

  Rig hand;
  hand.dir.WriteFile("towns2.nec", kTowns);
  ASSERT_EQ(RunKeys(hand, ByHand("Anna", "12:30", "01/03/1990", "Nowhere", "51N30", "000W10", "a") +
                              ByHand("Bo, b", "05:45", "29/02/1991", "x", "33s52", "151e12", "b") +
                              ByHand("Carl", "23:59", "31/12/1999", "rome", "", "", "c") + kQuit),
            0);
  ExpectSameValues(anna, ReadChart(hand, "a.DAT"), "Anna");
  ExpectSameValues(bob, ReadChart(hand, "b.DAT"), "Bob");
  ExpectSameValues(carl, ReadChart(hand, "c.DAT"), "Carl");
}

TEST(BatchRun, ALineOfAnotherLengthEndsTheRun) {
  Rig rig;
  rig.dir.WriteFile("stop.BCH",
                    "First     01/03/199012:3051N30000W10\r\n"
                    "Short     01/03/199012:3051N3000W1\r\n"
                    "Third     01/03/199012:3051N30000W10\r\n");
  // The message waits for Esc: the x and the Enter typed first do nothing.
  ASSERT_EQ(RunKeys(rig, std::string(kRunBatch) + "x{Enter}{Esc}" + kQuit), 0);
  EXPECT_TRUE(rig.dir.Has("First.DAT"));
  EXPECT_FALSE(rig.dir.Has("Short.DAT"));
  EXPECT_FALSE(rig.dir.Has("Third.DAT"));
  EXPECT_EQ(rig.program.run.activity, Activity::kNone);
  const int shown = test::SeenIndex(rig, "Line 2 has the wrong length: the run ends here");
  ASSERT_GE(shown, 0);
  const int after = static_cast<int>(ParseKeyScript(kRunBatch).size());
  EXPECT_EQ(shown, after);  // the first key read after the run's start
  EXPECT_NE(rig.SeenAt(shown + 2).find("the run ends here"), std::string::npos);  // Enter
  EXPECT_EQ(rig.SeenAt(shown + 3).find("the run ends here"), std::string::npos);  // Esc
}

TEST(BatchRun, LinesThatDoNotPassTheChecksAreSkippedWithTheirNumber) {
  Rig rig;
  rig.dir.WriteFile("mixed.BCH",
                    "One       01/03/199012:3051N30000W10\r\n"
                    "Two       31/04/199012:3051N30000W10\r\n"
                    "Three     01/03/199012:7551N30000W10\r\n"
                    "Four      01/03/199012:3051N75000W10\r\n"
                    "Five      01/03/199012:3051N30000X10\r\n"
                    "Six       01/03/199012:3051N30000W10\n");
  ASSERT_EQ(RunKeys(rig, std::string(kRunBatch) + "{Esc}{Esc}{Esc}{Esc}" + kQuit), 0);
  EXPECT_NE(SeenIndex(rig, "Line 2 skipped: its date is refused  Press <Esc>"), -1);
  EXPECT_NE(SeenIndex(rig, "Line 3 skipped: its time is refused  Press <Esc>"), -1);
  EXPECT_NE(SeenIndex(rig, "Line 4 skipped: its latitude is refused  Press <Esc>"), -1);
  const int last = SeenIndex(rig, "Line 5 skipped: its longitude is refused  Press <Esc>");
  ASSERT_NE(last, -1);
  // The "Saving " box of the skipped line stands behind the message.
  EXPECT_EQ(Rig::RowOf(rig.SeenAt(last), 7).substr(13, 20), "Saving    Five      ");
  for (const char* f : {"One.DAT", "Six.DAT"}) EXPECT_TRUE(rig.dir.Has(f)) << f;
  for (const char* f : {"Two.DAT", "Three.DAT", "Four.DAT", "Five.DAT"})
    EXPECT_FALSE(rig.dir.Has(f)) << f;
  EXPECT_EQ(rig.windows.OpenCount(), 1);  // the Files menu after Quit's prompt closed
}

// A line skipped after the last one saved leaves nothing of itself in memory: the chart is
// the last one saved, and a Put writes it again whole, under its own name.
TEST(BatchRun, AfterTheRunTheChartIsTheLastOneSavedAndPutWritesItAgain) {
  Rig rig;
  rig.dir.WriteFile("towns2.nec", kTowns);
  rig.dir.WriteFile("two.BCH",
                    "One       01/03/199012:3051N30000W10\r\n"
                    "Two       31/04/199012:3041N54012E29\r\n");
  ASSERT_EQ(RunKeys(rig, std::string(kRunBatch) + "{Esc}" + "{Home}{Down}{Enter}x{Enter}" + kQuit),
            0);
  ASSERT_NE(SeenIndex(rig, "Line 2 skipped: its date is refused"), -1);
  const ChartFileData one = ReadChart(rig, "One.DAT");
  EXPECT_FALSE(rig.dir.Has("Two.DAT"));
  ExpectMemoryIsFile(rig, one, "One");
  EXPECT_EQ(rig.program.chart.computed, true);
  EXPECT_EQ(rig.dir.ReadFile("x.DAT"), rig.dir.ReadFile("One.DAT"));
}

// A run that saves nothing leaves the chart from before it, whole.
TEST(BatchRun, ARunThatSavesNothingLeavesTheChartBeforeIt) {
  Rig rig;
  rig.dir.WriteFile("towns2.nec", kTowns);
  rig.dir.WriteFile("bad.BCH", "Bad       31/04/199012:3041N54012E29\r\n");
  ASSERT_EQ(RunKeys(rig, ByHand("Anna", "12:30", "01/03/1990", "Nowhere", "51N30", "000W10", "a") +
                             kRunBatch + "{Esc}" + kQuit),
            0);
  ASSERT_NE(SeenIndex(rig, "Line 1 skipped: its date is refused"), -1);
  ExpectMemoryIsFile(rig, ReadChart(rig, "a.DAT"), "Anna");
  EXPECT_EQ(rig.program.chart.computed, true);
}

TEST(BatchRun, CancellingTheSelectorChangesNothing) {
  Rig rig;
  rig.dir.WriteFile("a.BCH", "A         01/03/199012:3051N30000W10\r\n");
  rig.dir.WriteFile("b.BCH", "B         01/03/199012:3051N30000W10\r\n");
  ASSERT_EQ(RunKeys(rig, std::string(kRunBatch) + "{Esc}" + kQuit), 0);
  EXPECT_FALSE(rig.dir.Has("A.DAT"));
  EXPECT_FALSE(rig.dir.Has("B.DAT"));
  EXPECT_EQ(rig.program.run.activity, Activity::kNone);
  EXPECT_EQ(rig.program.chart.state.townFound, TownFound::kNotFound);
}

TEST(BatchRun, EveryLineIsComputedAsABatchRecordWhateverChartCameBefore) {
  const std::string line = "Anna      01/03/199012:3051N30000W10\r\n";
  Rig plain;
  plain.dir.WriteFile("a.BCH", line);
  StartUp(plain.program, {});
  RunBatchFile(plain.program);

  Rig after;
  after.dir.WriteFile("a.BCH", line);
  Program& p = after.program;
  StartUp(p, {});
  p.chart.record.nameNotes = "Radix";
  p.chart.state.kind = ChartKind::kTransit;
  p.chart.state.zodiac = Zodiac::kProgressed;
  p.chart.state.entryMode = EntryMode::kProgressions;
  p.chart.state.townFound = TownFound::kSolarReturn;
  p.chart.computed = true;
  p.settings.directory = "  ";
  RunBatchFile(p);
  EXPECT_EQ(after.dir.ReadFile("Anna.DAT"), plain.dir.ReadFile("Anna.DAT"));
  // Afterwards the chart is the one the line gave, as a plain batch record.
  EXPECT_EQ(p.chart.record.nameNotes, plain.program.chart.record.nameNotes);
  EXPECT_EQ(TrimRight(p.chart.record.nameNotes), "Anna");
  EXPECT_EQ(p.chart.state.kind, ChartKind::kBatch);
  EXPECT_EQ(p.chart.state.zodiac, Zodiac::kTropical);
  EXPECT_EQ(p.chart.state.entryMode, EntryMode::kPlain);
  EXPECT_EQ(p.chart.state.townFound, TownFound::kBatchRecord);
  EXPECT_EQ(p.chart.computed, true);
  EXPECT_EQ(p.settings.directory, "");  // leading blanks removed
  EXPECT_EQ(p.run.activity, Activity::kNone);
  EXPECT_EQ(p.windows.OpenCount(), 0);
}

}  // namespace
}  // namespace zd
