// Table tests of the report pieces: aspect cells, weekday, element counts, lunar mansions,
// position texts, the fixed number forms and the report sinks.
#include <gtest/gtest.h>

#include <cmath>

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
    for (int i = kSun; i <= kPluto; ++i) points[i] = std::nan("");  // not counted
    points[kSun] = 30.0 * s + 15;
    ElementCounts c = ElementCount(points);
    int total = 0;
    for (auto& e : c.count)
      for (int q : e) total += q;
    EXPECT_EQ(total, 1) << "sign " << s;
    EXPECT_EQ(c.count[element[s]][quality[s]], 1) << "sign " << s;
  }
}

// Each body is counted in the sign its position text shows: a longitude outside 0..360 by
// its sign after whole turns, 360 (a tiny negative longitude reduced, a float just below 360
// rounded up) as Aries.
TEST(ElementCount, EdgesOfTheCircle) {
  struct Case {
    double x;
    int element, quality;  // -1: not counted
    const char* sign;      // as the position text shows it
  } cases[] = {
      {0, 0, 0, "AR"},
      {359, 3, 2, "PI"},
      {359.99999999999994, 3, 2, "PI"},  // the largest double below 360
      {360, 0, 0, "AR"},
      {-1e-14, 0, 0, "AR"},  // -1e-14 + 360 rounds to 360
      {-1e-12, 3, 2, "PI"},
      {static_cast<float>(359.99999999), 0, 0, "AR"},  // the float is 360
      {400, 1, 1, "TA"},                               // 40
      {-45, 2, 1, "AQ"},                               // 315, sign 10
      {720.5, 0, 0, "AR"},
      {std::nan(""), -1, -1, nullptr},
      {HUGE_VAL, -1, -1, nullptr},
      {-HUGE_VAL, -1, -1, nullptr},
  };
  const NameTables n = Names();
  for (const Case& c : cases) {
    PointTable points{};
    for (int i = kSun; i <= kPluto; ++i) points[i] = std::nan("");
    points[kMoon] = c.x;
    points[kAscendant] = 100;  // angles are not counted
    points[kMC] = 100;
    const ElementCounts counts = ElementCount(points);
    int total = 0;
    for (auto& e : counts.count)
      for (int q : e) total += q;
    if (c.element < 0) {
      EXPECT_EQ(total, 0) << c.x;
      continue;
    }
    EXPECT_EQ(total, 1) << c.x;
    EXPECT_EQ(counts.count[c.element][c.quality], 1) << c.x;
    EXPECT_EQ(PositionText(n, c.x).substr(4, 2), c.sign) << c.x;
  }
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

namespace zd {
namespace {

// The Part of Fortune of the tropical report: ascendant + Moon - Sun, each step reduced to
// 0..360, printed as whole degrees within its sign, the sign, and the minutes.
TEST(PartOfFortune, AscendantPlusMoonMinusSun) {
  // Number form: a blank before a non-negative number and one after.
  auto nf = [](int v) { return " " + std::to_string(v) + " "; };
  struct Case {
    double asc, moon, sun;
    int degrees;  // within the sign
    const char* sign;
    int minutes;
  } cases[] = {
      {15.5, 100.25, 280.5, 15, "LI", 15},   // 115.75 - 280.5 = -164.75 -> 195.25
      {300, 100, 10, 0, "TA", 0},            // 400 -> 40; 40 - 10 = 30: the first of Taurus
      {10, 20, 30, 0, "AR", 0},              // 0 exactly
      {200.5, 350.75, 1, 10, "LI", 15},      // 551.25 -> 191.25; - 1 = 190.25
      {0.25, 0.5, 359.5, 1, "AR", 15},       // 0.75 - 359.5 = -358.75 -> 1.25
      {120, 240, 0.5, 29, "PI", 30},         // 360 -> 0; - 0.5 -> 359.5
  };
  for (const auto& c : cases) {
    test::Rig rig;
    Program& p = rig.program;
    StartUp(p, {});
    LoadNameTables(p);
    p.chart.computed = true;
    p.chart.tables.Positions[kSun] = c.sun;
    p.chart.tables.Positions[kMoon] = c.moon;
    p.chart.tables.Positions[kAscendant] = c.asc;
    p.reports.sink = ReportTarget::kDocument;
    p.reports.documentText.clear();
    DetailsLines(p, Zodiac::kTropical);
    const std::string expected =
        "Part of Fortune:" + nf(c.degrees) + " " + c.sign + " " + nf(c.minutes);
    EXPECT_NE(p.reports.documentText.find(expected), std::string::npos)
        << c.asc << " " << c.moon << " " << c.sun << ": " << expected << "\n"
        << p.reports.documentText;
  }
}

}  // namespace
}  // namespace zd
