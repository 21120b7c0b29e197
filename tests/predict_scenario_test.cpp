// The three items of the Predict menu driven by keys: the chart guard, the print-or-view
// question, the scrolling report window, the printer, the ASCII document, the
// interpretation file written and the messages for a damaged data file.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "analysis/reportview.h"
#include "platform/screen.h"
#include "shell/mainscreen.h"
#include "tests/rig.h"

namespace zd {
namespace {

using test::Rig;

std::string SourceFile(const std::string& name) {
  std::ifstream in(std::string(ZODIORA_SOURCE_DIR) + "/data/" + name, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

// The Predict menu's items by keys: Kalachakra is the fourth item, Western the fifth,
// Predict the sixth.
const char* const kKalachakra = "{Alt-P}{Down}{Down}{Down}{Enter}";
const char* const kWestern = "{Alt-P}{Down}{Down}{Down}{Down}{Enter}";
const char* const kPredict = "{Alt-P}{Down}{Down}{Down}{Down}{Down}{Enter}";

struct Session {
  explicit Session(bool withChart = true) {
    rig.dir.WriteFile("interp.txt", SourceFile("interp.txt"));
    rig.dir.WriteFile("kalachak.txt", SourceFile("kalachak.txt"));
    StartUp(rig.program, {});
    DrawFreshMainScreen(rig.program);
    if (withChart) {
      Run("{Alt-D}{Enter}Anna North{Enter}14:30{Enter}15/06/1985{Enter}London{Enter}51N30{Enter}"
          "000W10{Enter}n{Enter}y");
      EXPECT_TRUE(rig.program.chart.computed);
    }
    rig.keyboard.seen.clear();
  }
  void Run(const std::string& script) { rig.RunMainLoop(script); }
  // Adds the keys of a script and returns the index of the key that follows them: the
  // screen seen when that key is read shows what the script did.
  size_t Keys(const std::string& script) {
    for (const zd::Key& k : ParseKeyScript(script)) rig.keyboard.AddKey(k);
    added += ParseKeyScript(script).size();
    return added;
  }
  // Runs every key added (the script should end on the menu, with {Idle} after it).
  void Go() {
    try {
      MainLoop(rig.program);
    } catch (const ScriptEnded&) {
      rig.keyboard.seen.pop_back();  // the read that found no key
    }
  }
  size_t added = 0;
  std::string Row(int r) const { return Cp437ToUtf8(rig.screen.Row(r)); }
  std::string SeenRow(size_t n, int r) const { return Cp437ToUtf8(Rig::RowOf(rig.SeenAt(n), r)); }
  Rig rig;
};

TEST(PredictMenu, WithoutAChartEachItemBeepsAndTheMenuStays) {
  for (const char* item : {kKalachakra, kWestern, kPredict}) {
    Session s(false);
    s.Run(item);
    const std::string before = s.rig.screen.Dump();
    s.Run("{Idle}");
    EXPECT_EQ(s.rig.sound.WarningBeeps(), 1) << item;
    EXPECT_EQ(s.rig.screen.Dump(), before) << item;
    EXPECT_NE(s.Row(3).find("Solar"), std::string::npos) << item;  // the pull-down is open
    EXPECT_EQ(s.rig.windows.OpenCount(), 1) << item;
  }
}

TEST(PredictMenu, PredictAsksTheYearAndScrollsTheEvents) {
  Session s;
  const size_t shown = s.Keys(std::string(kPredict) + "2026{Enter}{Space}");
  const size_t pgdn = s.Keys("{PgDn}");
  const size_t up = s.Keys("{Up}");
  const size_t end = s.Keys("{End}");
  const size_t home = s.Keys("{Home}");
  const size_t esc = s.Keys("{Esc}");
  s.Keys("{Idle}");
  s.Go();
  EXPECT_NE(s.SeenRow(shown, 2).find("Prediction 2026"), std::string::npos) << s.SeenRow(shown, 2);
  EXPECT_NE(s.SeenRow(shown, 3).find("Prediction for Anna North, 2026 to 2027"), std::string::npos);
  EXPECT_NE(s.SeenRow(shown, 4).find("From the solar return of "), std::string::npos);
  EXPECT_NE(s.SeenRow(shown, 7).find("Date       UT    Event"), std::string::npos);
  EXPECT_NE(s.SeenRow(shown, 8).find("Solar return"), std::string::npos) << s.SeenRow(shown, 8);
  EXPECT_NE(s.SeenRow(shown, 22).find("1-19 of "), std::string::npos) << s.SeenRow(shown, 22);
  EXPECT_NE(s.SeenRow(pgdn, 22).find("20-38 of "), std::string::npos) << s.SeenRow(pgdn, 22);
  EXPECT_NE(s.SeenRow(up, 22).find("19-37 of "), std::string::npos) << s.SeenRow(up, 22);
  EXPECT_EQ(s.SeenRow(up, 3), s.SeenRow(shown, 21));  // line 19 is now the first shown
  const std::string place = s.SeenRow(end, 22);
  const size_t of = place.find(" of ");
  ASSERT_NE(of, std::string::npos);
  const int total = std::stoi(place.substr(of + 4));
  EXPECT_GT(total, 500);
  EXPECT_NE(place.find(std::to_string(total - 18) + "-" + std::to_string(total) + " of "),
            std::string::npos)
      << place;
  EXPECT_EQ(s.SeenRow(home, 3), s.SeenRow(shown, 3));
  EXPECT_EQ(s.SeenRow(esc, 2).find("Prediction"), std::string::npos);  // closed by Esc
  // After Esc the menu is as it was, the Predict pull-down open.
  EXPECT_NE(s.Row(3).find("Solar"), std::string::npos);
  EXPECT_EQ(s.Row(2).find("Prediction"), std::string::npos);
  EXPECT_EQ(s.rig.windows.OpenCount(), 1);
  EXPECT_EQ(s.rig.sound.WarningBeeps(), 0);
}

// With local birth times the events are shown at the clock of the place: London's summer
// time is UT + 1 in July (the European rule: from the last Sunday of March to the last of
// October).
TEST(PredictMenu, WithLocalBirthTimesTheEventsShowTheClockOfThePlace) {
  auto solarReturnRow = [](Session& s) {
    const size_t shown = s.Keys(std::string(kPredict) + "2026{Enter}{Space}");
    s.Keys("{Esc}{Idle}");
    s.Go();
    return std::make_pair(s.SeenRow(shown, 5), s.SeenRow(shown, 8));
  };
  Session ut;
  const auto [utNote, utRow] = solarReturnRow(ut);
  EXPECT_NE(utNote.find("times in UT"), std::string::npos) << utNote;

  Session local(false);
  local.rig.dir.WriteFile("towns2.nec", "LONDON          51N30 000W10\r\n");
  local.rig.dir.WriteFile("towns2.zon", "LONDON          51N30 000W10 Europe/London\r\n");
  local.rig.dir.WriteFile("zodiora.conf", "birth-time = local\r\n");
  StartUp(local.rig.program, {});
  DrawFreshMainScreen(local.rig.program);
  // 15:30 BST on 15 June 1985 is 14:30 UT, the moment of the UT session's chart.
  local.Keys("{Alt-D}{Enter}Anna North{Enter}15:30{Enter}15/06/1985{Enter}London{Enter}y");
  local.Go();
  ASSERT_TRUE(local.rig.program.chart.computed);
  EXPECT_EQ(local.rig.program.chart.record.timeText, "14:30");
  const auto [localNote, localRow] = solarReturnRow(local);
  if (localNote.find("local times of Europe/London") == std::string::npos)
    GTEST_SKIP() << "no time-zone database: " << localNote;
  EXPECT_NE(utRow.find("Solar return"), std::string::npos) << utRow;
  EXPECT_NE(localRow.find("Solar return"), std::string::npos) << localRow;
  // "dd/mm/yyyy hh:mm": the hour after the year and its blank.
  const size_t u = utRow.find("/2026 "), l = localRow.find("/2026 ");
  ASSERT_NE(u, std::string::npos);
  ASSERT_NE(l, std::string::npos);
  const int utHour = std::stoi(utRow.substr(u + 6, 2)), localHour = std::stoi(localRow.substr(l + 6, 2));
  EXPECT_EQ((utHour + 1) % 24, localHour) << utRow << "\n" << localRow;
  EXPECT_EQ(utRow.substr(u + 9, 2), localRow.substr(l + 9, 2));  // the same minute
  // The UT time follows the local one.
  EXPECT_EQ(localRow.substr(l + 12, 5), utRow.substr(u + 6, 5)) << localRow;
}

TEST(PredictMenu, ATypedYearThatIsNoNumberIsAskedAgain) {
  Session s;
  const size_t again = s.Keys(std::string(kPredict) + "19x6{Enter}");
  s.Keys("{Esc}");  // a blank year ends the command
  s.Keys("{Idle}");
  s.Go();
  EXPECT_EQ(s.rig.sound.WarningBeeps(), 1);
  EXPECT_NE(s.SeenRow(again, 8).find("Year?"), std::string::npos) << s.SeenRow(again, 8);
  EXPECT_NE(s.Row(3).find("Solar"), std::string::npos);
  EXPECT_EQ(s.rig.windows.OpenCount(), 1);
}

TEST(PredictMenu, WesternWritesTheInterpretationFileAndShowsIt) {
  Session s;
  const size_t shown = s.Keys(std::string(kWestern) + "{Space}");
  s.Keys("{Esc}{Idle}");
  s.Go();
  ASSERT_TRUE(s.rig.dir.Has("Anna_Nor.TXT"));
  const std::string file = s.rig.dir.ReadFile("Anna_Nor.TXT");
  EXPECT_EQ(file.substr(0, 48), "Western interpretation for Anna North\r\nBorn 15/0");
  EXPECT_NE(file.find("\r\nThe Sun in Gemini. The Sun stands for the sense of identity"),
            std::string::npos);
  EXPECT_NE(file.find("(orb 0\xC2\xB0"), std::string::npos);  // UTF-8 degree sign
  EXPECT_NE(s.SeenRow(shown, 2).find("Western: Anna_Nor.TXT"), std::string::npos)
      << s.SeenRow(shown, 2);
  EXPECT_NE(s.SeenRow(shown, 3).find("Western interpretation for Anna North"), std::string::npos);
  EXPECT_EQ(s.rig.windows.OpenCount(), 1);
}

TEST(PredictMenu, ADamagedInterpretationFileIsNamedWithItsLine) {
  Session s;
  s.rig.dir.WriteFile("interp.txt", "# texts\n[name]\nsun the Sun\n");
  const size_t message = s.Keys(kWestern);
  s.Keys("{Esc}{Idle}");
  s.Go();
  EXPECT_NE(s.SeenRow(message, 16).find("interp.txt line 3: expected \"key = text\""),
            std::string::npos)
      << s.SeenRow(message, 16);
  EXPECT_FALSE(s.rig.dir.Has("Anna_Nor.TXT"));
  EXPECT_EQ(s.rig.windows.OpenCount(), 1);

  // An entry left out leaves out its paragraph, not the rest.
  std::string texts = SourceFile("interp.txt");
  const size_t at = texts.find("\nsun = {Body} in {sign}.");
  ASSERT_NE(at, std::string::npos);
  texts.insert(at + 1, "# ");
  s.rig.dir.WriteFile("interp.txt", texts);
  s.Keys(std::string(kWestern) + "{Space}{Esc}{Idle}");
  s.Go();
  const std::string file = s.rig.dir.ReadFile("Anna_Nor.TXT");
  EXPECT_EQ(file.find("The Sun in Gemini."), std::string::npos);
  EXPECT_NE(file.find("The Moon in "), std::string::npos);
}

TEST(PredictMenu, KalachakraShowsTheLimbsAndThePeriods) {
  Session s;
  const size_t shown = s.Keys(std::string(kKalachakra) + "{Space}");
  s.Keys("{Esc}{Idle}");
  s.Go();
  EXPECT_NE(s.SeenRow(shown, 3).find("Kalachakra: Anna North"), std::string::npos)
      << s.SeenRow(shown, 3);
  // 15 June 1985 was a Saturday (Python: date(1985, 6, 15).weekday() == 5).
  EXPECT_NE(s.SeenRow(shown, 6).find("Weekday    Saturday"), std::string::npos)
      << s.SeenRow(shown, 6);
  EXPECT_NE(s.SeenRow(shown, 7).find("Tithi "), std::string::npos);
  EXPECT_NE(s.SeenRow(shown, 8).find("Mansion "), std::string::npos);
  EXPECT_NE(s.SeenRow(shown, 12).find("Vimshottari periods"), std::string::npos)
      << s.SeenRow(shown, 12);

  s.rig.dir.WriteFile("kalachak.txt", "[yoga]\n28 = Extra\n");
  const size_t message = s.Keys(kKalachakra);
  s.Keys("{Esc}{Idle}");
  s.Go();
  EXPECT_NE(s.SeenRow(message, 16).find("kalachak.txt line 2: unknown key \"28\" in [yoga]"),
            std::string::npos)
      << s.SeenRow(message, 16);
  EXPECT_EQ(s.rig.windows.OpenCount(), 1);
}

TEST(PredictMenu, AReportPrintsAndGoesIntoTheAsciiDocument) {
  Session s;
  s.Keys(std::string(kKalachakra) + "y{Enter}{Esc}{Idle}");
  s.Go();
  ASSERT_EQ(s.rig.printer.jobs.size(), 1u);
  const std::vector<std::string>& job = s.rig.printer.jobs[0];
  ASSERT_GE(job.size(), 4u);
  EXPECT_EQ(job[0], " Kalachakra");
  EXPECT_EQ(job[2], " Kalachakra: Anna North");
  EXPECT_EQ(s.rig.windows.OpenCount(), 1);

  // A in the window: the name as Output ASCII asks it, the lines appended to NAME.DOC.
  const size_t redrawn = s.Keys(std::string(kKalachakra) + "{Space}aJOURNAL{Enter}");
  s.Keys("{Esc}");
  s.Keys(std::string(kWestern) + "{Space}aJOURNAL{Enter}{Esc}{Idle}");
  s.Go();
  EXPECT_NE(s.SeenRow(redrawn, 3).find("Kalachakra: Anna North"), std::string::npos);
  ASSERT_TRUE(s.rig.dir.Has("JOURNAL.DOC"));
  const std::string doc = s.rig.dir.ReadFile("JOURNAL.DOC");
  EXPECT_EQ(doc.substr(0, 24), "Kalachakra: Anna North\r\n");
  EXPECT_NE(doc.find("\r\nWestern interpretation for Anna North\r\n"), std::string::npos);
  EXPECT_NE(doc.find("\xC2\xB0"), std::string::npos);  // UTF-8, as Output ASCII writes
  EXPECT_EQ(s.rig.windows.OpenCount(), 1);

  // Esc at the name writes nothing.
  s.Keys(std::string(kPredict) + "2026{Enter}{Space}a{Esc}{Esc}{Idle}");
  s.Go();
  EXPECT_EQ(s.rig.dir.ReadFile("JOURNAL.DOC"), doc);
  EXPECT_EQ(s.rig.windows.OpenCount(), 1);
}

TEST(ReportWindow, ScrollKeys) {
  struct Case {
    int top, lines;
    bool extended;
    uint8_t code;
    int expected;
  };
  const Case cases[] = {
      {0, 100, true, 80, 1},    {0, 100, true, 72, 0},   {5, 100, true, 72, 4},
      {0, 100, true, 81, 19},   {75, 100, true, 81, 81}, {30, 100, true, 73, 11},
      {10, 100, true, 73, 0},   {40, 100, true, 71, 0},  {0, 100, true, 79, 81},
      {0, 10, true, 79, 0},     {0, 10, true, 80, 0},    {0, 0, true, 81, 0},
      {7, 100, false, 'x', 7},  {7, 100, true, 59, 7},
  };
  for (const Case& c : cases)
    EXPECT_EQ(ScrolledTop(c.top, c.lines, c.extended, c.code), c.expected)
        << c.top << " " << c.lines << " " << int(c.code);
}

}  // namespace
}  // namespace zd
