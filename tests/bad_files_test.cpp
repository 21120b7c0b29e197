// Files edited by hand or damaged: every number a chart file, zd.ini or zd2.arr brings is
// checked or held in range as it is read, and the reports keep their columns whatever
// the texts hold.
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <string>

#include "analysis/aspects.h"
#include "analysis/details.h"
#include "analysis/reportsink.h"
#include "core/nametables.h"
#include "core/settings.h"
#include "core/text.h"
#include "files/chartfile.h"
#include "tests/support/rig.h"

namespace zd {
namespace {

using test::Rig;

constexpr const char* kQuit = "{Home}{Up}{Enter}y";

// A chart file of the given twelve longitudes, five times and texts.
std::string ChartFileText(const std::string& longitudes, const std::string& times,
                          const std::string& texts) {
  return longitudes + "," + times + "," + texts + "\r\n";
}

const std::string kLongitudes = "280.5,100.25,270,300,10,20,30,40,50,60,15.5,290.75";
const std::string kTimes = "5.5,2447952.52,1.5,2,-100.5";
const std::string kTexts = "\"Anna\",\"00:30\",\"01/03/1990\",\"51N30\",\"000W10\",\"LONDON\"";

// The five numbers after the longitudes with one of them replaced.
std::string TimesWith(int field, const std::string& value) {
  std::string fields[5] = {"5.5", "2447952.52", "1.5", "2", "-100.5"};
  fields[field - 13] = value;
  return fields[0] + "," + fields[1] + "," + fields[2] + "," + fields[3] + "," + fields[4];
}

TEST(BadChartFile, TimesNoChartCanHaveAreRefusedByName) {
  struct Case {
    int field;
    std::string value, error;
  } cases[] = {
      {17, "1E300", "field 17 (Node) is out of range"},
      {17, "-361", "field 17 (Node) is out of range"},
      {13, "1E300", "field 13 (SVP) is out of range"},
      {14, "-2E7", "field 14 (JD) is out of range"},
      {15, "3000000000", "field 15 (GST) is out of range"},
      {15, "-0.5", "field 15 (GST) is out of range"},
      {16, "24.5", "field 16 (LST) is out of range"},
  };
  for (const Case& c : cases) {
    ChartFileData d;
    d.nameNotes = "unchanged";
    std::string error;
    EXPECT_FALSE(
        ParseChartFile(ChartFileText(kLongitudes, TimesWith(c.field, c.value), kTexts), d, error))
        << c.value;
    EXPECT_EQ(error, c.error);
    EXPECT_EQ(d.nameNotes, "unchanged");
  }
  // The edges of the ranges still read: 0 and 24 hours, a half turn either way.
  for (const std::string& times :
       {std::string("360,10000000,0,24,-360"), std::string("-360,-10000000,24,0,360")}) {
    ChartFileData d;
    std::string error;
    EXPECT_TRUE(ParseChartFile(ChartFileText(kLongitudes, times, kTexts), d, error)) << error;
  }
}

// Loading a file with Node 1E300 once hung the program in the report; now the load is
// refused with the file's name and the field, and the chart in memory stays.
TEST(BadChartFile, ARefusedLoadNamesFileAndFieldAndKeepsTheChart) {
  Rig rig;
  rig.dir.WriteFile("ANNA.DAT", ChartFileText(kLongitudes, kTimes, kTexts));
  rig.dir.WriteFile("HUGE.DAT", ChartFileText(kLongitudes, TimesWith(17, "1E300"), kTexts));
  // F2 shows both files (ANNA first): Enter loads ANNA, then Right Enter loads HUGE.
  ASSERT_EQ(RunKeys(rig, "{F2}{Enter}{F2}{Right}{Enter}{Esc}{Alt-C}{Enter}{Space}{Esc}" +
                             std::string(kQuit)),
            0);
  EXPECT_NE(SeenIndex(rig, "HUGE.DAT field 17 (Node) is out of range"), -1);
  const Program& p = rig.program;
  EXPECT_EQ(p.chart.times.Node, -100.5);
  EXPECT_EQ(p.chart.record.nameNotes, "Anna");
  EXPECT_NE(p.files.currentFile.find("ANNA.DAT"), std::string::npos);
  EXPECT_NE(SeenIndex(rig, "Node:"), -1);  // the report of Anna's chart was shown
}

// Longitudes of any size are reduced by the load, however far out: the report shows them.
TEST(BadChartFile, HugeLongitudesAreReducedAtLoad) {
  Rig rig;
  // fmod forms the remainder exactly, as the reduction must.
  const double sun = std::fmod(1e300, 360.0);
  rig.dir.WriteFile("FAR.DAT", ChartFileText("1E300,-1E300,1.7976931348623157E308,300,10,20,30,"
                                             "40,50,60,15.5,290.75",
                                             kTimes, kTexts));
  ASSERT_EQ(RunKeys(rig, "{F2}{Alt-C}{Enter}{Space}{Esc}" + std::string(kQuit)), 0);
  const ChartTables& t = rig.program.chart.tables;
  EXPECT_EQ(t.Positions[1], sun);
  for (int i = 1; i <= kBodies; ++i) {
    EXPECT_GE(t.Positions[i], 0) << i;
    EXPECT_LT(t.Positions[i], 360) << i;
  }
  EXPECT_NE(SeenIndex(rig, "Node:"), -1);
}

TEST(BadSettings, NumbersBeyondTheIntRangeAreHeld) {
  Settings s;
  // The number rule reads digits only (no exponent): 20 nines are 1e20.
  const std::string nines(20, '9');
  ASSERT_EQ(ParseSettings(
                nines + ",-2147483648,3000000000,-" + nines + ",31,15,\"\",12," + nines + ",15", s),
            10);
  EXPECT_EQ(s.majorOrb, kOrbLimit);
  EXPECT_EQ(s.minorOrb, -kOrbLimit);
  EXPECT_EQ(s.highlightAttr, INT_MAX);
  EXPECT_EQ(s.windowAttr, INT_MIN);
  EXPECT_EQ(s.harmonic, INT_MAX);
}

// An orb at the limit matches what any larger one would: every separation for a positive
// orb, none for a negative one. The sums are formed without overflow for any int orb.
TEST(BadSettings, OrbsOfAnySizeGiveTheCellsOfTheirLimit) {
  for (int d : {0, 1, 45, 90, 179, 180, 270, 359, 360}) {
    EXPECT_EQ(AspectCell(d, INT_MAX, INT_MAX), AspectCell(d, 360, 360)) << d;
    EXPECT_EQ(AspectCell(d, INT_MIN, INT_MIN), "-    ") << d;
    EXPECT_EQ(AspectCell(d, kOrbLimit, -kOrbLimit), AspectCell(d, 400, -400)) << d;
  }
}

TEST(BadNameTables, CountsBeyondTheIntRangeAndLongNames) {
  std::string text;
  const std::string longName(40, 'N');
  for (int i = 0; i < 12 + 7 + 12 + 27; ++i) text += "\"" + longName + "\",";
  text += "3000000000,-3000000000," + std::string(100, '9');
  for (int i = 4; i <= 37; ++i) text += "," + std::to_string(i);
  NameTables names;
  ASSERT_TRUE(ParseNameTables(text, names));
  EXPECT_EQ(names.numbers[1], INT_MAX);
  EXPECT_EQ(names.numbers[2], INT_MIN);
  EXPECT_EQ(names.numbers[3], INT_MAX);
  EXPECT_EQ(names.numbers[37], 37);
  EXPECT_EQ(names.body[1], std::string(6, 'N'));
  EXPECT_EQ(names.weekday[0], std::string(9, 'N'));
  EXPECT_EQ(names.sign[11], "NN");
  EXPECT_EQ(names.mansion[26], std::string(20, 'N'));
}

TEST(BadNumbers, ConversionsHoldAtTheEndsOfTheIntRange) {
  struct Case {
    double x;
    int expected;
  } cases[] = {{3e9, INT_MAX}, {-3e9, INT_MIN}, {INFINITY, INT_MAX},    {-INFINITY, INT_MIN},
               {NAN, 0},       {-7.9, -7},      {2147483647.5, INT_MAX}};
  for (const Case& c : cases) EXPECT_EQ(SaturatedInt(c.x), c.expected) << c.x;
  EXPECT_EQ(RoundHalfEven(1e300), LONG_MAX);
  EXPECT_EQ(RoundHalfEven(-1e300), LONG_MIN);
  EXPECT_EQ(RoundHalfEven(NAN), 0);
  EXPECT_EQ(RoundHalfEven(2.5), 2);
  EXPECT_EQ(SplitSexagesimal(3e9).whole, INT_MAX);
  EXPECT_EQ(SplitSign(NAN).sign, 0);
  EXPECT_EQ(DayOfWeek(NAN), 0);
  EXPECT_EQ(AsterismOf(NameTables{}, NAN), "");
}

// The tropical report of a chart with long texts, long names in zd2.arr and all ten
// bodies in Aries (Cardinal Fire counts 10): every row keeps its frame at column 78, the
// counts their columns, and each text stops before the next column.
TEST(BadTexts, TheTropicalReportKeepsItsFrame) {
  Rig rig;
  std::string names;
  for (int i = 0; i < 12 + 7 + 12 + 27; ++i) names += "\"" + std::string(30, 'a' + i % 26) + "\",";
  for (int i = 1; i <= 37; ++i) names += std::to_string(i) + (i < 37 ? "," : "\r\n");
  rig.dir.WriteFile("zd2.arr", names);
  const std::string longText(70, 'x');
  rig.dir.WriteFile("LONG.DAT", ChartFileText("1,2,3,4,5,6,7,8,9,10,15.5,290.75", kTimes,
                                              "\"" + std::string(70, 'n') + "\",\"" + longText +
                                                  "\",\"" + longText + "\",\"" + longText +
                                                  "\",\"" + longText + "\",\"" + longText + "\""));
  ASSERT_EQ(RunKeys(rig, "{F2}{Alt-C}{Enter}{Space}{Esc}" + std::string(kQuit)), 0);
  const int shown = SeenIndex(rig, "Birth Details");
  ASSERT_NE(shown, -1);
  const std::string& dump = rig.SeenAt(shown);
  for (int r = 3; r <= 21; ++r) {
    const std::string row = Rig::RowOf(dump, r);
    EXPECT_EQ(row.substr(1, 1), "\xBA") << r << ": " << row;
    EXPECT_EQ(row.substr(77, 1), "\xBA") << r << ": " << row;
  }
  // Cardinal Fire: "F" at column 65, the count 10 ending under the "C" of column 68.
  EXPECT_EQ(Rig::RowOf(dump, 7).substr(64, 13), "F 10   0   0 ");
  EXPECT_EQ(Rig::RowOf(dump, 6).substr(31, 27), "   Name:  " + std::string(17, 'n'));
  EXPECT_EQ(Rig::RowOf(dump, 11).substr(31, 45), "   Town:  " + std::string(35, 'x'));
  EXPECT_EQ(Rig::RowOf(dump, 7).substr(31, 33), "   Time:  " + std::string(19, 'x') + " UT ");
}

// A quoted text that runs over line ends (a damaged file) once moved the report's cursor
// off its row: it reads with blanks there, and a report writes any line end inside a text
// as a blank. Found by the fuzzer.
TEST(BadTexts, LineEndsInsideTextsStayOnTheirRow) {
  ChartFileData d;
  std::string error;
  ASSERT_TRUE(ParseChartFile(ChartFileText(kLongitudes, kTimes,
                                           "\"Anna\",\"00:30\",\"01/03/1990\",\"51N30\",\"000W10\","
                                           "\"LON\r\nDON\nX\""),
                             d, error))
      << error;
  EXPECT_EQ(d.townText, "LON  DON X");
  Rig rig;
  for (ReportTarget target : {ReportTarget::kDocument, ReportTarget::kPrinter}) {
    ReportSink out(rig.program, target);
    out.At(3, "a\r\nb\nc");
    out.EndLine();
    out.Close();
  }
  EXPECT_EQ(rig.program.reports.documentText, "  a  b c\r\n");
  ASSERT_EQ(rig.printer.jobs.size(), 1u);
  EXPECT_EQ(rig.printer.jobs[0], std::vector<std::string>{"  a  b c"});
}

// An SVP of three digits (-104.5: a chart of the year 9999 has one) once sent its minutes
// onto a new line through the frame; they follow it on its row. Found by the fuzzer.
TEST(BadTexts, AWideSvpKeepsItsRow) {
  Rig rig;
  rig.dir.WriteFile("WIDE.DAT",
                    ChartFileText(kLongitudes, "-104.5,5373484.5,1.5,2,-100.5", kTexts));
  ASSERT_EQ(RunKeys(rig, "{F2}{Alt-C}{Enter}{Space}{Esc}" + std::string(kQuit)), 0);
  const int shown = SeenIndex(rig, "Birth Details");
  ASSERT_NE(shown, -1);
  const std::string& dump = rig.SeenAt(shown);
  // SVP -104.5 is -105 degrees and 30 minutes by the split of the report (floor first).
  EXPECT_EQ(Rig::RowOf(dump, 14).substr(31, 21), "   SVP:  -105  30  0 ");
  for (int r = 3; r <= 21; ++r) EXPECT_EQ(Rig::RowOf(dump, r).substr(77, 1), "\xBA") << r;
}

}  // namespace
}  // namespace zd
