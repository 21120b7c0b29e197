// The Time menu: the "Year?" box, the summer-time rule of a year and the United States
// time-zone table, on the virtual screen with the tables shipped in data/.
#include "entry/timetables.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/errors.h"
#include "shell/dispatch.h"
#include "shell/mainscreen.h"
#include "tests/support/rig.h"

namespace zd {
namespace {

using test::Rig;

constexpr const char* kQuit = "{Home}{Up}{Enter}y";
// The Time menu's items reached from the bar: Britain is the first, United States the sixth.
std::string TimeItem(int item) {
  std::string keys = "{Alt-T}";
  for (int i = 1; i < item; ++i) keys += "{Down}";
  return keys + "{Enter}";
}

std::string ReadSource(const std::string& name) {
  std::ifstream in(std::string(ZODIORA_SOURCE_DIR) + "/data/" + name, std::ios::binary);
  std::ostringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

void CopyTables(const Rig& rig) {
  for (const char* name :
       {"bst31.NEC", "bst32.NEC", "bst33.NEC", "bst34.NEC", "bst35.NEC", "US.NEC"})
    rig.dir.WriteFile(name, ReadSource(name));
}

std::string Padded(std::string s, size_t n) {
  s.resize(n, ' ');
  return s;
}

TEST(SummerRule, FindsTheYearAsTextAndStopsAtTheEndLine) {
  const std::string table =
      "1916 summer UT+1 from 21 May 02:00 to 1 Oct 03:00\r\n"
      "1990 summer UT+1 from 25 Mar 01:00 to 28 Oct 02:00\r\n"
      "THEE\r\n"
      "2000 after the end line\r\n";
  struct Case {
    const char* year;
    std::optional<std::string> rule;
  } cases[] = {
      {"1990", "1990 summer UT+1 from 25 Mar 01:00 to 28 Oct 02:00"},
      {"1916", "1916 summer UT+1 from 21 May 02:00 to 1 Oct 03:00"},
      {"90  ", std::nullopt},  // compared as text: 90 is not 1990
      {"  90", std::nullopt},
      {"1991", std::nullopt},  // no line before the end line
      {"2000", std::nullopt},  // lines after the end line are never reached
      {"THEE", std::nullopt},  // the end line is the end, never a year
      {"19  ", std::nullopt},
  };
  for (const Case& c : cases)
    EXPECT_EQ(FindSummerRule(table, c.year, "bst31.NEC"), c.rule) << c.year;
  // Lines with LF only read the same.
  EXPECT_EQ(FindSummerRule("1990 x\nTHEE\n", "1990", "f"), "1990 x");
}

TEST(SummerRule, ATableWithoutItsEndLineIsARunTimeError) {
  for (const char* table : {"1916 a\r\n1990 b\r\n", "", "1916 a\r\nTHE\r\n"}) {
    try {
      FindSummerRule(table, "1991", "bst33.NEC");
      ADD_FAILURE() << "no error for: " << table;
    } catch (const RunError& e) {
      EXPECT_EQ(e.kind(), ErrorKind::kBadData);
      EXPECT_NE(std::string(e.what()).find("bst33.NEC"), std::string::npos);
    }
  }
  // A year found before the missing end line is shown as usual.
  EXPECT_EQ(FindSummerRule("1916 a\r\n1990 b\r\n", "1990", "f"), "1990 b");
}

TEST(TimeMenu, TheYearBoxAndABlankYearReadNoTable) {
  // No table file is present: reading one would end in the error trap's message box.
  for (const char* answer : {"{Enter}", "{Esc}", "    {Enter}"}) {
    Rig rig;
    ASSERT_EQ(test::RunKeys(rig, TimeItem(1) + answer + kQuit), 0) << answer;
    const std::string& box = rig.SeenAt(2);  // the first key read by the year field
    EXPECT_EQ(Rig::RowOf(box, 8).substr(49, 10), "\xC9\xCD\xCDYear?\xCD\xBB");
    EXPECT_EQ(Rig::RowOf(box, 9).substr(49, 11), "\xBA        \xBA ");
    EXPECT_EQ(Rig::RowOf(box, 10).substr(49, 11), "\xC8\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xBC ");
    EXPECT_EQ(Rig::RowOf(box, 11).substr(50, 10), std::string(10, ' '));  // the shadow row
    // Back at the menu: the Time menu open, no box left, no message.
    const std::string& after = rig.SeenAt(rig.keyboard.seen.size() - 4);
    EXPECT_EQ(Rig::RowOf(after, 8).substr(44, 13), "United States") << answer;
    EXPECT_EQ(Rig::RowOf(after, 9).substr(49, 10),
              std::string("\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xD9"));
    EXPECT_EQ(test::SeenIndex(rig, "Press <Esc>"), -1) << answer;
    EXPECT_EQ(rig.sound.WarningBeeps(), 0);
  }
}

TEST(TimeMenu, NineteenNinetyInEachCountry) {
  // Summer time in 1990: Britain (UT+1) from 25 March 01:00 GMT to 28 October 02:00 BST;
  // France, Germany, Spain and the Netherlands (UT+2) from 25 March 02:00 to 30 September
  // 03:00, the European rule of the time.
  const std::string continent = "1990 summer UT+2 from 25 Mar 02:00 to 30 Sep 03:00";
  const std::string lines[] = {"1990 summer UT+1 from 25 Mar 01:00 to 28 Oct 02:00", continent,
                               continent, continent, continent};
  for (int item = 1; item <= 5; ++item) {
    Rig rig;
    CopyTables(rig);
    ASSERT_EQ(test::RunKeys(rig, TimeItem(item) + "1990{Enter}x{Esc}" + kQuit), 0);
    int shown = test::SeenIndex(rig, lines[item - 1]);
    ASSERT_GE(shown, 0) << item;
    const std::string& seen = rig.SeenAt(shown);
    EXPECT_EQ(Rig::RowOf(seen, 12).substr(1, 61), "\xDA" + std::string(58, '\xC4') + "\xBF ");
    EXPECT_EQ(Rig::RowOf(seen, 13).substr(1, 61), "\xB3 " + Padded(lines[item - 1], 57) + "\xB3 ");
    EXPECT_EQ(Rig::RowOf(seen, 14).substr(1, 60), "\xC0" + std::string(58, '\xC4') + "\xD9");
    EXPECT_EQ(Rig::RowOf(seen, 8).find("Year?"), std::string::npos);  // the box is closed
    // The x did not close it; Esc did, and the menu is back as it was.
    EXPECT_EQ(Rig::RowOf(rig.SeenAt(shown + 1), 13), Rig::RowOf(seen, 13));
    const std::string& after = rig.SeenAt(shown + 2);
    EXPECT_EQ(Rig::RowOf(after, 13).find("1990"), std::string::npos);
    EXPECT_EQ(Rig::RowOf(after, 1).substr(44, 4), "Time");
  }
}

// A year without summer time states the clock that was kept; a year the table does not
// cover says which years it does, never "not kept".
TEST(TimeMenu, YearsWithoutSummerTimeShowTheirClock) {
  const std::string covers = "The table covers the years 1900 to 2399 only";
  struct Case {
    int item;
    const char* year;
    std::string shown;  // row 13 from column 4
  } cases[] = {
      // Spain kept western European time (UT+0) until 16 March 1940, 23:00, then central
      // European time (UT+1), with no summer time from 1950 to 1973.
      {4, "1935", "1935 Summer Time not kept: UT+0 all year"},
      {4, "1940", "1940 Summer Time not kept: UT+0 to 16 Mar 23h; UT+1 after"},
      {4, "1968", "1968 Summer Time not kept: UT+1 all year"},
      // France, Germany and the Netherlands kept UT+1 all year in 1968 and 1975.
      {2, "1968", "1968 Summer Time not kept: UT+1 all year"},
      {2, "1975", "1975 Summer Time not kept: UT+1 all year"},
      {3, "1968", "1968 Summer Time not kept: UT+1 all year"},
      {3, "1975", "1975 Summer Time not kept: UT+1 all year"},
      {5, "1968", "1968 Summer Time not kept: UT+1 all year"},
      {5, "1975", "1975 Summer Time not kept: UT+1 all year"},
      {1, "1900", "1900 Summer Time not kept: UT+0 all year"},  // Britain began in 1916
      // Amsterdam mean time, 19 min 32 s ahead of Greenwich, before 1916.
      {5, "1910", "1910 Summer Time not kept: UT+0:19:32 all year"},
      // Today's rule goes on: 2100 and 2399 both run from the last Sunday of March (the
      // 28th) to the last Sunday of October (the 31st).
      {1, "2100", "2100 summer UT+1 from 28 Mar 01:00 to 31 Oct 02:00"},
      {2, "2399", "2399 summer UT+2 from 28 Mar 02:00 to 31 Oct 03:00"},
      {1, "2400", covers},
      {1, "1899", covers},
      {4, "90{Enter}", covers},  // two characters are not the year 1990
      {1, "-500", covers},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.item) + " " + c.year);
    Rig rig;
    CopyTables(rig);
    std::string year = c.year;
    if (year.find('{') == std::string::npos) year += "{Enter}";
    ASSERT_EQ(test::RunKeys(rig, TimeItem(c.item) + year + "{Esc}" + kQuit), 0);
    const int shown = test::SeenIndex(rig, c.shown);
    ASSERT_GE(shown, 0);
    EXPECT_EQ(Rig::RowOf(rig.SeenAt(shown), 13).substr(1, 61),
              "\xB3 " + Padded(c.shown, 57) + "\xB3 ");
    EXPECT_EQ(test::SeenIndex(rig, "Summer Time not kept" + std::string(21, ' ')), -1);
  }
}

// A table that does not list every year: a year between its first and last lines without
// a line of its own kept no summer time.
TEST(TimeMenu, AYearInsideASparseTableWasNotKept) {
  struct Case {
    const char* year;
    const char* shown;
    int col;
  } cases[] = {
      {"1950", "Summer Time not kept", 20},
      {"1990", "1990 summer UT+1", 4},
      {"1916", "1916 summer UT+1", 4},
      {"2000", "The table covers the years 1916 to 1990 only", 4},
  };
  for (const Case& c : cases) {
    Rig rig;
    rig.dir.WriteFile("bst31.NEC", "1916 summer UT+1\r\n1990 summer UT+1\r\nTHEE\r\n");
    ASSERT_EQ(test::RunKeys(rig, TimeItem(1) + c.year + "{Enter}{Esc}" + kQuit), 0);
    const int shown = test::SeenIndex(rig, c.shown);
    ASSERT_GE(shown, 0) << c.year;
    EXPECT_EQ(Rig::RowOf(rig.SeenAt(shown), 13).substr(c.col - 1, std::string(c.shown).size()),
              c.shown);
  }
}

TEST(SummerRule, TheYearsATableHolds) {
  struct Case {
    const char* text;
    const char* first;
    const char* last;
  } cases[] = {
      {"1900 a\r\n1901 b\r\n2399 c\r\nTHEE\r\n2400 d\r\n", "1900", "2399"},
      {"note\r\n1916 a\r\n19x0 b\r\n1990 c\r\nTHEE\r\n", "1916", "1990"},
      {"THEE\r\n1990 a\r\n", "", ""},
      {"", "", ""},
      {"2024\n", "2024", "2024"},
  };
  for (const Case& c : cases) {
    const TableYears years = SummerTableYears(c.text);
    EXPECT_EQ(years.first, c.first) << c.text;
    EXPECT_EQ(years.last, c.last) << c.text;
  }
  const TableYears years{"1900", "2399"};
  for (const char* year : {"1900", "2000", "2399"}) EXPECT_TRUE(CoversYear(years, year)) << year;
  for (const char* year : {"1899", "2400", "90  ", "  90", "-500", "19a0", "", "19000"})
    EXPECT_FALSE(CoversYear(years, year)) << year;
  EXPECT_FALSE(CoversYear({}, "1990"));
}

TEST(TimeMenu, RuleInTheWindowAttributeTableInTheHighlight) {
  Rig rig;
  CopyTables(rig);
  StartUp(rig.program, {});
  DrawFreshMainScreen(rig.program);
  // Stop while each window is shown: the script ends where Esc would come.
  rig.program.entry.timeTableCode = 31;
  rig.keyboard.Add("2024{Enter}");
  EXPECT_THROW(RunCommand(rig.program, command::kBritain), ScriptEnded);
  EXPECT_EQ(rig.screen.Row(13).substr(3, 50), "2024 summer UT+1 from 31 Mar 01:00 to 27 Oct 02:00");
  EXPECT_EQ(rig.screen.At(13, 4).attr, 31);
  EXPECT_EQ(rig.screen.At(12, 2).attr, 31);
  EXPECT_EQ(rig.screen.At(15, 4).attr, 7);  // the shadow below
  EXPECT_EQ(rig.program.entry.timeTableCode, 31);
  rig.windows.CloseAll();

  EXPECT_THROW(RunCommand(rig.program, command::kUnitedStates), ScriptEnded);
  EXPECT_EQ(rig.program.entry.timeTableCode, 37);
  std::istringstream us(ReadSource("US.NEC"));
  std::string line;
  int row = 3;
  while (std::getline(us, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    EXPECT_EQ(rig.screen.Row(row).substr(3, 74), Padded(line, 74)) << row;
    for (int col = 2; col <= 78; ++col) EXPECT_EQ(rig.screen.At(row, col).attr, 113);
    ++row;
  }
  EXPECT_EQ(row, 22);  // 19 lines fill the window
  EXPECT_EQ(rig.screen.Row(2).substr(1, 77), "\xC9" + std::string(75, '\xCD') + "\xBB");
  EXPECT_EQ(rig.screen.Row(22).substr(1, 78), "\xC8" + std::string(75, '\xCD') + "\xBC ");
  EXPECT_EQ(rig.screen.Row(3).substr(3, 24), "United States time zones");
  EXPECT_EQ(rig.screen.At(23, 5).attr, 7);
}

TEST(TimeMenu, TheUnitedStatesTableClosesOnEscOnly) {
  Rig rig;
  CopyTables(rig);
  ASSERT_EQ(test::RunKeys(rig, TimeItem(6) + "x{F1}{Esc}" + kQuit), 0);
  int shown = test::SeenIndex(rig, "United States time zones");
  ASSERT_GE(shown, 0);
  for (int i = 1; i <= 2; ++i)
    EXPECT_EQ(Rig::RowOf(rig.SeenAt(shown + i), 3), Rig::RowOf(rig.SeenAt(shown), 3));
  const std::string& after = rig.SeenAt(shown + 3);
  EXPECT_EQ(after.find("United States time zones"), std::string::npos);
  EXPECT_EQ(Rig::RowOf(after, 8).substr(44, 13), "United States");
}

TEST(TimeMenu, LongLinesAreCutAtTheWindowsEdge) {
  Rig rig;
  std::string us;
  for (int i = 1; i <= 25; ++i) us += "line " + std::to_string(i) + std::string(80, '-') + "\r\n";
  rig.dir.WriteFile("US.NEC", us);
  rig.dir.WriteFile("bst32.NEC", "1990 " + std::string(70, 'r') + "\r\nTHEE\r\n");
  StartUp(rig.program, {});
  DrawFreshMainScreen(rig.program);
  std::string before = rig.screen.Dump(true);
  rig.keyboard.Add("{Esc}");
  ShowTimeZoneTable(rig.program, rig.fs, 113);
  EXPECT_EQ(rig.screen.Dump(true), before);  // everything under the window came back
  rig.keyboard.Add("1990{Enter}");
  rig.program.entry.timeTableCode = 32;
  EXPECT_THROW(SummerTimeCommand(rig.program), ScriptEnded);
  EXPECT_EQ(rig.screen.Row(13).substr(3, 58), "1990 " + std::string(52, 'r') + "\xB3");
}

TEST(TimeMenu, AMissingTableOrEndLineGoesToTheErrorTrap) {
  struct Case {
    int item;
    const char* file;
    const char* content;  // nullptr: the file is missing
  } cases[] = {{2, "bst32.NEC", nullptr}, {3, "bst33.NEC", "1916 a\r\n"}, {6, "US.NEC", nullptr}};
  for (const Case& c : cases) {
    Rig rig;
    if (c.content) rig.dir.WriteFile(c.file, c.content);
    std::string keys = TimeItem(c.item) + (c.item == 6 ? "" : "1990{Enter}") + "{Esc}" + kQuit;
    ASSERT_EQ(test::RunKeys(rig, keys), 0) << c.file;
    int box = test::SeenIndex(rig, "Press <Esc>");
    ASSERT_GE(box, 0) << c.file;
    EXPECT_NE(rig.SeenAt(box).find(c.file), std::string::npos) << c.file;
    // Then a fresh main screen with the Files menu open.
    const std::string& after = rig.SeenAt(box + 1);
    EXPECT_EQ(Rig::RowOf(after, 3).substr(3, 16), "Load          F2") << c.file;
    for (int row = 12; row <= 21; ++row)  // no window of the command left
      EXPECT_EQ(Rig::RowOf(after, row).substr(1, 77), std::string(77, ' ')) << c.file;
  }
}

}  // namespace
}  // namespace zd
