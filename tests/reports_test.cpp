// Table tests of the report pieces: aspect cells, weekday, element counts, lunar mansions,
// position texts, the fixed number forms and the report sinks.
#include <gtest/gtest.h>

#include "analysis/ascii.h"
#include "analysis/aspects.h"
#include "analysis/details.h"
#include "analysis/reportsink.h"
#include "core/text.h"
#include "tests/support/rig.h"

namespace zd {
namespace {

NameTables Names() {
  NameTables n;
  const char* signs[12] = {"AR", "TA", "GE", "CA", "LE", "VI", "LI", "SC", "SA", "CP", "AQ", "PI"};
  for (int i = 0; i < 12; ++i) n.sign[i] = signs[i];
  for (int i = 0; i < 27; ++i) n.mansion[i] = "M" + std::to_string(i);
  return n;
}

TEST(AspectCells, SeparationRoundsHalfToEven) {
  struct Case {
    double a, b;
    int d;
  } cases[] = {
      {359, 2, 357},  // not folded to the shorter arc
      {0, 90.4, 90}, {0, 60.5, 60},   {0, 61.5, 62}, {100.5, 10, 90},  // 90.5 -> 90
      {10, 10, 0},   {0, 359.6, 360},
  };
  for (const Case& c : cases) EXPECT_EQ(Separation(c.a, c.b), c.d) << c.a << " " << c.b;
}

TEST(AspectCells, FirstMatchingRowGivesTheCell) {
  struct Case {
    int d, major, minor;
    const char* cell;
  } cases[] = {
      {357, 5, 2, "Co   "},   // 359 and 2: the conjunction across 0 is found near 360
      {90, 7, 2, "Sq!  "},    // 90.4 apart rounds to an exact square
      {299, 7, 3, "-    "},   // sextiles only near 60, not near 300
      {60, 7, 2, "Se   "},    // 60.5 rounds to 60, within the minor orb (not exact: 60)
      {62, 7, 2, "-    "},    // 61.5 rounds to 62: 62 < 60 + 2 fails
      {100, 40, 2, "Sq   "},  // square and trine both match: the earlier row wins
      {0, 7, 2, "Co!  "},    {360, 7, 2, "Co!  "}, {7, 7, 2, "-    "},  // strict
      {6, 7, 2, "Co   "},    {354, 7, 2, "Co   "}, {180, 7, 2, "Op!  "}, {174, 7, 2, "Op   "},
      {270, 7, 2, "Sq!  "},  {243, 7, 2, "Tr   "}, {117, 7, 2, "Tr   "}, {46, 7, 2, "Ss   "},
      {136, 7, 2, "Si   "},  {151, 7, 2, "Qi   "}, {210, 7, 2, "-    "}, {225, 7, 2, "-    "},
      {315, 7, 2, "-    "},  {152, 7, 2, "-    "},
  };
  for (const Case& c : cases)
    EXPECT_EQ(AspectCell(c.d, c.major, c.minor), c.cell) << "d=" << c.d << " orb " << c.major;
}

TEST(DayOfWeek, WeekdaysOfKnownJulianDays) {
  struct Case {
    double jd;
    int weekday;
  } cases[] = {
      {2415020.0, 0},                   // 31 December 1899, noon: Sunday
      {2415020.5, 1},                   // 1 January 1900, 0h: Monday
      {2451544.5, 6},                   // 1 January 2000, 0h: Saturday
      {2451545.0, 6},                   // 1 January 2000, noon
      {2451545.49, 6}, {2451545.5, 0},  // the day changes at 0h UT
      {2446066.5, 2},                   // 1 January 1985, 0h: Tuesday
  };
  for (const Case& c : cases) EXPECT_EQ(DayOfWeek(c.jd), c.weekday) << std::fixed << c.jd;
}

TEST(ElementCount, SignsByElementAndQuality) {
  // Fire, earth, air, water; cardinal, fixed, mutable: the twelve signs from Aries.
  const int element[12] = {0, 1, 2, 3, 0, 1, 2, 3, 0, 1, 2, 3};
  const int quality[12] = {0, 1, 2, 0, 1, 2, 0, 1, 2, 0, 1, 2};
  for (int s = 0; s < 12; ++s) {
    PointTable points{};
    for (int i = kSun; i <= kPluto; ++i) points[i] = 400;  // not counted
    points[kSun] = 30.0 * s + 15;
    ElementCounts c = ElementCount(points);
    int total = 0;
    for (auto& e : c.count)
      for (int q : e) total += q;
    EXPECT_EQ(total, 1) << "sign " << s;
    EXPECT_EQ(c.count[element[s]][quality[s]], 1) << "sign " << s;
  }
}

TEST(ElementCount, EdgesOfTheCircle) {
  PointTable points{};
  for (int i = kSun; i <= kPluto; ++i) points[i] = 360;  // 360 itself is not counted
  points[kSun] = 0;                                      // fire, cardinal
  points[kMoon] = 359;                                   // water, mutable
  points[kAscendant] = 100;                              // angles are not counted
  points[kMC] = 100;
  ElementCounts c = ElementCount(points);
  EXPECT_EQ(c.count[0][0], 1);
  EXPECT_EQ(c.count[3][2], 1);
  int total = 0;
  for (auto& e : c.count)
    for (int q : e) total += q;
  EXPECT_EQ(total, 2);
}

TEST(AsterismOf, MansionsOfThirteenDegreesAndAThird) {
  NameTables n = Names();
  struct Case {
    double x;
    const char* name;
  } cases[] = {
      {0, "M0"},       {13.3329, "M0"}, {13.333, "M1"}, {200, "M15"},  // 200 / 13.333 = 15.0
      {359.99, "M26"},                                                 // 26.9999
      {359.995, ""},  // 27.0003: k = 27 has no name
      {360, ""},
  };
  for (const Case& c : cases) EXPECT_EQ(AsterismOf(n, c.x), c.name) << c.x;
}

TEST(PositionText, DegreesSignAndMinutesThreeWide) {
  NameTables n = Names();
  struct Case {
    double x;
    const char* text;
  } cases[] = {
      {5 + 23.0 / 60 + 0.001, "  5 AR 23"},
      {245.5, "  5 SA 30"},
      {29.999, " 29 AR 59"},
      {12.25, " 12 AR 15"},
      {330 + 10 + 5.0 / 60 + 0.001, " 10 PI  5"},
      {-0.003, " 29 PI 59"},  // the Moon's entry just below 0 names its sign
      {360.004, "  0 AR  0"},
      {static_cast<double>(360.0f), "  0 AR  0"},
  };
  for (const Case& c : cases) EXPECT_EQ(PositionText(n, c.x), c.text) << c.x;
}

TEST(NumberForms, FixedPatternsAndTheShortForm) {
  EXPECT_EQ(FixedForm(2446228.104166667, "#######.#####"), "2446228.10417");
  EXPECT_EQ(FixedForm(3, "##"), " 3");
  EXPECT_EQ(FixedForm(12, "##"), "12");
  EXPECT_EQ(ShortNumberForm(5), " 5");
  EXPECT_EQ(ShortNumberForm(23), " 23");
  EXPECT_EQ(ShortNumberForm(-3), "-3");
  EXPECT_EQ(NumberForm(9) + " Amsha", " 9  Amsha");
}

TEST(ReportSink, DocumentColumnsAndLineEnds) {
  test::Rig rig;
  Program& p = rig.program;
  p.reports.documentText = "before\r\n";
  ReportSink out(p, ReportTarget::kDocument);
  out.At(2, "ab");
  EXPECT_EQ(out.Column(), 4);
  out.At(6, "c");
  out.At(3, "d");  // column 3 lies behind: a new line first
  out.EndLine();
  out.At(1, "e");
  out.Close();
  EXPECT_EQ(p.reports.documentText, "before\r\n ab  c\r\n  d\r\ne");
}

TEST(ReportSink, PrinterJobWithTheUnendedLastLine) {
  test::Rig rig;
  Program& p = rig.program;
  {
    ReportSink out(p, ReportTarget::kPrinter);
    out.At(2, "one");
    out.EndLine();
    out.EndLine();
    out.At(3, "two");
    EXPECT_TRUE(rig.printer.jobs.empty());  // nothing is printed before the report ends
    out.Close();
  }
  ASSERT_EQ(rig.printer.jobs.size(), 1u);
  EXPECT_EQ(rig.printer.jobs[0], (std::vector<std::string>{" one", "", "  two"}));
  EXPECT_FALSE(rig.printer.lastLineEnded[0]);  // "  two" was left open
  {
    ReportSink ended(p, ReportTarget::kPrinter);
    ended.At(2, "three");
    ended.EndLine();
    ended.Close();
  }
  ASSERT_EQ(rig.printer.jobs.size(), 2u);
  EXPECT_EQ(rig.printer.jobs[1], (std::vector<std::string>{" three"}));
  EXPECT_TRUE(rig.printer.lastLineEnded[1]);
  {
    ReportSink failed(p, ReportTarget::kPrinter);  // a report that never closes prints nothing
    failed.Text("lost");
  }
  EXPECT_EQ(rig.printer.jobs.size(), 2u);
}

TEST(ReportSink, ScreenPrintsAtTheCursorInTheCurrentColours) {
  test::Rig rig;
  Program& p = rig.program;
  p.screen.SetColours(14, 1);
  p.screen.Locate(4, 1);
  ReportSink out(p, ReportTarget::kScreen);
  out.At(2, "\xBA x");
  out.At(10, "y");
  out.EndLine();
  out.At(2, "z");
  EXPECT_EQ(p.screen.Row(4).substr(0, 11), " \xBA x     y ");
  EXPECT_EQ(p.screen.Row(5).substr(0, 3), " z ");
  EXPECT_EQ(p.screen.At(4, 10).attr, MakeAttr(14, 1));
  ReportSink none(p, ReportTarget::kNone);
  none.At(5, "nothing");
  none.EndLine();
  EXPECT_EQ(p.screen.Row(6), std::string(80, ' '));
}

TEST(AsciiNames, DocumentNameInTheDefaultDirectory) {
  struct Case {
    const char* dir;
    const char* typed;
    const char* name;
  } cases[] = {
      {"", "JOHN    ", "JOHN.DOC"},  // empty: the working directory
      {"C:\\CHARTS", "JOHN    ", "C:\\CHARTS\\JOHN.DOC"},
      {"C:\\CHARTS\\", "ABCDEFGH", "C:\\CHARTS\\ABCDEFGH.DOC"},
      {"  ", "X", "X.DOC"},
  };
  for (const Case& c : cases) EXPECT_EQ(DocumentName(c.dir, c.typed), c.name);
  for (char c : std::string("ABZaz09_-$!~#%&'()@^{}`")) EXPECT_FALSE(RefusedInBaseName(c)) << c;
  for (char c : std::string(" .\"*+,/:;<=>?[\\]|")) EXPECT_TRUE(RefusedInBaseName(c)) << c;
  EXPECT_TRUE(RefusedInBaseName(0x82));
}

}  // namespace
}  // namespace zd
