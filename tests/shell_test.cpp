// Scenario tests of the main screen, the menus, the prompts and the error trap.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <optional>
#include <vector>

#include "core/inputfield.h"
#include "core/prompts.h"
#include "platform/errors.h"
#include "shell/dispatch.h"
#include "shell/mainscreen.h"
#include "shell/menus.h"
#include "tests/support/rig.h"

namespace zd {
namespace {

using test::Rig;

// Runs the program on a key script ending with Quit answered Y.
int RunScript(Rig& rig, const std::string& script, std::vector<std::string> words = {}) {
  rig.keyboard.Add(script);
  return RunProgram(rig.program, words);
}

constexpr const char* kQuit = "{Home}{Up}{Enter}y";

std::string Utf8(std::string_view cp437) {
  return Cp437ToUtf8(cp437);
}

TEST(MainScreen, RowsOneAndTwentyFiveAndTheFilesMenu) {
  Rig rig;
  ASSERT_EQ(RunScript(rig, kQuit), 0);
  const std::string& first = rig.SeenAt(0);
  EXPECT_EQ(Utf8(Rig::RowOf(first, 1)),
            "   Files  Data  Horoscope  Charts  Predict  Time  Other    PC Zodiora           ");
  EXPECT_EQ(Utf8(Rig::RowOf(first, 25)),
            "F1:  Help ║ Use ← ↑ ↓   keys to move, ◄┘ to select                              ");
  EXPECT_EQ(Rig::RowOf(first, 2).substr(0, 22), " \xDA" + std::string(18, '\xC4') + "\xBF ");
  EXPECT_EQ(Rig::RowOf(first, 3).substr(0, 22), " \xB3 Load          F2 \xB3 ");
  EXPECT_EQ(Rig::RowOf(first, 9).substr(0, 22), " \xB3 Quit             \xB3 ");
  EXPECT_EQ(Rig::RowOf(first, 10).substr(0, 23), " \xC0" + std::string(18, '\xC4') + "\xD9  ");
  EXPECT_EQ(Rig::RowOf(first, 11).substr(0, 23), std::string(23, ' '));
  // After the first key the status line describes the highlighted item and names the chart.
  const std::string& second = rig.SeenAt(1);
  EXPECT_EQ(Utf8(Rig::RowOf(second, 25)),
            "F1:  Help ║ Load an astrological file from disk        ║ No data                ");
}

TEST(MainScreen, AttributesOfBarTitleAndHighlight) {
  Rig rig;
  RunScript(rig, kQuit);
  // Files is highlighted on the bar, the rest of the bar is in the window attribute,
  // and the first item is highlighted.
  rig.keyboard.seen.clear();
  Rig again;
  again.keyboard.Add(kQuit);
  StartUp(again.program, {});
  DrawFreshMainScreen(again.program);
  EXPECT_EQ(again.screen.At(1, 4).attr, 113);
  EXPECT_EQ(again.screen.At(1, 11).attr, 31);
  EXPECT_EQ(again.screen.At(1, 60).attr, 31);
  EXPECT_EQ(again.screen.At(3, 4).attr, 113);
  EXPECT_EQ(again.screen.At(4, 4).attr, 31);
  EXPECT_EQ(again.screen.At(11, 30).attr, MakeAttr(15, 1));  // the desktop
  EXPECT_EQ(again.screen.At(3, 22).attr, 7);                 // the shadow
}

TEST(MainScreen, ModeLetterFromTheCommandLine) {
  struct Case {
    std::vector<std::string> words;
    std::string letter;
  } cases[] = {{{}, ""}, {{"r"}, "R"}, {{"xyz", "R"}, "X"}, {{"  ", "q"}, "Q"}};
  for (const auto& c : cases) {
    EXPECT_EQ(ModeLetterFrom(c.words), c.letter);
  }
  Rig rig;
  RunScript(rig, kQuit, {"r"});
  EXPECT_EQ(Rig::RowOf(rig.SeenAt(0), 1).substr(78, 1), "R");
  Rig plain;
  RunScript(plain, kQuit);
  EXPECT_EQ(Rig::RowOf(plain.SeenAt(0), 1).substr(78, 1), " ");
}

TEST(Menus, ArrowsWrapRoundAndEnterFormsTheCommandNumber) {
  struct Case {
    std::string keys;
    int menu, itemRow, command;
  } cases[] = {
      {"", 1, 3, 13},
      {"{Left}", 7, 3, 160},
      {"{Left}{Right}", 1, 3, 13},
      {"{End}{Right}", 1, 3, 13},
      {"{Up}", 1, 9, 37},
      {"{Up}{Down}", 1, 3, 13},
      {"{Down}{Down}{Down}{Down}{Down}{Down}{Down}", 1, 3, 13},
      {"{Alt-P}{Down}{Alt-P}", 5, 3, 113},
      {"{Alt-C}{Up}", 4, 7, 200},
      {"{Alt-T}{End}{Up}", 7, 6, 313},
      {"{End}{Up}{Up}", 7, 5, 262},
      {"{Alt-D}{Down}{Down}", 2, 5, 57},
      {"{Alt-H}{Down}", 3, 4, 71},
      {"{Alt-O}{Home}", 1, 3, 13},
  };
  for (const auto& c : cases) {
    Rig rig;
    StartUp(rig.program, {});
    DrawFreshMainScreen(rig.program);
    for (Key k : ParseKeyScript(c.keys)) MenuKey(rig.program, k);
    EXPECT_EQ(rig.program.menu.index, c.menu) << c.keys;
    EXPECT_EQ(rig.program.menu.itemRow, c.itemRow) << c.keys;
    EXPECT_EQ(MenuKey(rig.program, Key::Char(13)), c.command) << c.keys;
    EXPECT_EQ(rig.windows.OpenCount(), 1) << c.keys;
  }
}

TEST(MainScreen, TheFirstPassReplacesTheHintBeforeAnyKey) {
  // The loop's first pass does not wait for a key: a moment with no key already shows the
  // description of Load and, at column 56, the double bar and "No data". (A first pass
  // that waited would read {Down} first and show Put's description here.)
  Rig rig;
  ASSERT_EQ(RunScript(rig, "{Idle}{Down}" + std::string(kQuit)), 0);
  EXPECT_EQ(Utf8(Rig::RowOf(rig.SeenAt(1), 25)),
            "F1:  Help ║ Load an astrological file from disk        ║ No data                ");
  // After the error trap's redraw, the same.
  Rig trapped;
  trapped.keyboard.Add("{Esc}{Idle}{Down}" + std::string(kQuit));
  StartUp(trapped.program, {});
  ErrorTrap(trapped.program, RunError(ErrorKind::kDevice, "Printer: out of paper"));
  const int box = test::SeenIndex(trapped, "Printer: out of paper");
  ASSERT_GE(box, 0);
  try {
    MainLoop(trapped.program);
  } catch (const ScriptEnded&) {
  }
  EXPECT_EQ(Utf8(Rig::RowOf(trapped.SeenAt(box + 2), 25)).substr(0, 49),
            "F1:  Help ║ Load an astrological file from disk");
}

TEST(Menus, ClicksBecomeTheKeysOfTheSameChoice) {
  // Titles on row 1 from columns 4, 11, 17, 28, 36, 45, 51; the Other pull-down lists
  // Utilities, Colours and About ZD... on rows 3 to 5 at column 51.
  Rig rig;
  ASSERT_EQ(RunScript(rig, "{Click:1,55}{Click:5,60}{Esc}{Click:1,4}{Click:9,10}y"), 0);
  // The click on "Other" opened it; the click on its third item ran About.
  EXPECT_EQ(Rig::RowOf(rig.SeenAt(1), 3).substr(48, 19), "\xB3 Utilities       \xB3");
  const int about = test::SeenIndex(rig, "Version 1.0");
  ASSERT_GE(about, 0);
  EXPECT_EQ(Rig::RowOf(rig.SeenAt(about), 7).substr(52, 7), "Zodiora");
  // Then "Files" and its Quit item, answered y.
  EXPECT_GE(test::SeenIndex(rig, "Are you sure (Y/N) ?"), 0);

  // What each click stands for, with Files open (its window from row 2, column 2, 9 rows
  // by 20 columns; items on rows 3 to 9) and its first item highlighted.
  auto show = [](const std::vector<Key>& keys) {
    std::string out;
    for (const Key& k : keys) out += (k.extended ? "S" : "C") + std::to_string(k.code) + " ";
    return out;
  };
  struct Case {
    int row, col;
    const char* keys;
  } cases[] = {
      {1, 4, "S33 "},
      {1, 8, "S33 "},  // "Files": Alt+F
      {1, 11, "S32 "},
      {1, 52, "S24 "},  // "Data": Alt+D; "Other": Alt+O
      {1, 9, ""},
      {1, 70, ""},             // between titles, "PC Zodiora": nothing
      {3, 10, "C13 "},         // the highlighted item: Enter
      {5, 3, "S80 S80 C13 "},  // two items down
      {9, 20, "S80 S80 S80 S80 S80 S80 C13 "},
      {2, 10, ""},
      {3, 2, ""},
      {10, 10, ""},  // the frame
      {15, 60, "C27 "},
      {25, 5, "C27 "},  // outside the pull-down: Esc
  };
  Rig one;
  StartUp(one.program, {});
  DrawFreshMainScreen(one.program);
  for (const auto& c : cases)
    EXPECT_EQ(show(MenuClickKeys(one.program, c.row, c.col)), c.keys) << c.row << "," << c.col;
  one.program.menu.itemRow = 9;
  EXPECT_EQ(show(MenuClickKeys(one.program, 4, 10)), "S72 S72 S72 S72 S72 C13 ");
  // A command closed the pull-down: its place is desktop, not items.
  one.windows.CloseAll();
  EXPECT_EQ(show(MenuClickKeys(one.program, 5, 10)), "C27 ");
}

TEST(Menus, EveryMenuShowsItsItemsAndDescriptions) {
  Rig rig;
  RunScript(rig, "{Alt-O}{Down}{Down}{Alt-P}{Down}{Down}{Down}{Down}{Down}" + std::string(kQuit));
  // Seen at read 1: the Other menu open, its first item highlighted, description on row 25.
  const std::string& other = rig.SeenAt(1);
  EXPECT_EQ(Rig::RowOf(other, 3).substr(48, 19), "\xB3 Utilities       \xB3");
  EXPECT_EQ(Rig::RowOf(other, 5).substr(48, 19), "\xB3 About ZD...     \xB3");
  EXPECT_EQ(Rig::RowOf(other, 25).substr(12, 40), "File utilities                          ");
  const std::string& predict = rig.SeenAt(9);
  EXPECT_EQ(Rig::RowOf(predict, 8).substr(33, 17), "\xB3 Predict       \xB3");
  EXPECT_EQ(Rig::RowOf(predict, 25).substr(12, 40), "Zodiora yearly prediction               ");
}

// A key script that names no key is a test's mistake: the run-time error says which.
TEST(KeyScript, UnknownOrUnclosedNamesAreBadData) {
  for (const char* script : {"{Enterr}", "{F11}", "{Fx}", "{Alt-1}", "ab{Esc"}) {
    try {
      ParseKeyScript(script);
      ADD_FAILURE() << script << " was read";
    } catch (const RunError& e) {
      EXPECT_EQ(e.kind(), ErrorKind::kBadData) << script;
    }
  }
  EXPECT_EQ(ParseKeyScript("{F10}{{").size(), 2u);
}

TEST(Menus, FunctionKeysWithoutAChartOnlyBeep) {
  Rig rig;
  StartUp(rig.program, {});
  DrawFreshMainScreen(rig.program);
  std::string before = rig.screen.Dump(true);
  EXPECT_EQ(MenuKey(rig.program, Key::Scan(keys::kF10)), 0);
  EXPECT_EQ(rig.sound.WarningBeeps(), 1);
  EXPECT_EQ(MenuKey(rig.program, Key::Scan(keys::kF9)), 0);
  EXPECT_EQ(rig.sound.WarningBeeps(), 2);
  EXPECT_EQ(rig.screen.Dump(true), before);
  // Letters without Alt, Esc and unknown scan codes do nothing, silently (F1 opens the
  // help: see help_test.cpp).
  for (Key k : ParseKeyScript("x{Esc}{Ins}")) EXPECT_EQ(MenuKey(rig.program, k), 0);
  EXPECT_EQ(rig.screen.Dump(true), before);
  EXPECT_EQ(rig.sound.played.size(), 4u);
  // With a chart, F10 and F9 choose the wheels, F2 always Load.
  rig.program.chart.computed = true;
  EXPECT_EQ(MenuKey(rig.program, Key::Scan(keys::kF10)), 54);
  EXPECT_EQ(MenuKey(rig.program, Key::Scan(keys::kF9)), 71);
  EXPECT_EQ(MenuKey(rig.program, Key::Scan(keys::kF2)), 13);
}

TEST(Dispatch, ChartCommandsWithoutAChartBeep) {
  struct Case {
    int command, beeps;
  } cases[] = {{17, 1},  {25, 1},  {88, 1},  {116, 1}, {144, 1}, {172, 1},
               {200, 2}, {113, 1}, {149, 1}, {185, 1}, {54, 1},  {71, 1}};
  for (const auto& c : cases) {
    Rig rig;
    StartUp(rig.program, {});
    DrawFreshMainScreen(rig.program);
    RunCommand(rig.program, c.command);
    EXPECT_EQ(rig.sound.WarningBeeps(), c.beeps) << c.command;
    EXPECT_EQ(rig.program.chart.computed, false) << c.command;
  }
  Rig solar;
  StartUp(solar.program, {});
  DrawFreshMainScreen(solar.program);
  solar.program.chart.computed = true;
  solar.program.chart.derivedLabel = "SSR 1991";
  RunCommand(solar.program, 113);
  EXPECT_EQ(solar.sound.WarningBeeps(), 1);
}

TEST(Dispatch, AboutWaitsForEscOnly) {
  Rig rig;
  RunScript(rig, "{End}{Down}{Down}{Enter}xy{Enter}{Esc}" + std::string(kQuit));
  // Key 5 ('x') is read with the About box showing.
  const std::string& about = rig.SeenAt(5);
  EXPECT_EQ(Rig::RowOf(about, 7).substr(50, 25), "\xB3 Zodiora               \xB3");
  EXPECT_EQ(Rig::RowOf(about, 8).substr(52, 11), "Version 1.0");
  EXPECT_EQ(Rig::RowOf(rig.SeenAt(7), 8).substr(52, 11), "Version 1.0");  // still there
  EXPECT_EQ(Rig::RowOf(rig.SeenAt(8), 8).substr(52, 11), "           ");
  // Row 9: the working folder, its last 18 characters after "..." when it is longer.
  const std::string folder = rig.dir.Path();
  const std::string shown =
      folder.size() <= 21 ? folder : "..." + folder.substr(folder.size() - 18);
  EXPECT_EQ(Rig::RowOf(about, 9).substr(52, shown.size() + 1), shown + " ");
  EXPECT_EQ(Rig::RowOf(about, 9).substr(74, 1), "\xB3");
}

TEST(Dispatch, ShellEscapeRunsTheInterpreterAndRedraws) {
  Rig rig;
  RunScript(rig, "{Down}{Down}{Down}{Down}{Enter}" + std::string(kQuit));
  ASSERT_EQ(rig.interpreter.notices.size(), 1u);
  EXPECT_EQ(rig.interpreter.notices[0], "Type EXIT to return to ZD");
  EXPECT_EQ(Rig::RowOf(rig.SeenAt(5), 3).substr(3, 16), "Load          F2");
}

TEST(Quit, AreYouSureIgnoresOtherKeys) {
  Rig rig;
  // Esc and Enter do not answer; n returns to the menu, the next Quit with y ends.
  EXPECT_EQ(RunScript(rig, "{Up}{Enter}{Esc}{Enter}n{Enter}y"), 0);
  const std::string& asked = rig.SeenAt(2);
  EXPECT_EQ(Rig::RowOf(asked, 13).substr(3, 24), "\xBA Are you sure (Y/N) ? \xBA");
  EXPECT_EQ(Rig::RowOf(rig.SeenAt(4), 13).substr(3, 24), "\xBA Are you sure (Y/N) ? \xBA");
  EXPECT_NE(Rig::RowOf(rig.SeenAt(5), 13).substr(3, 24), "\xBA Are you sure (Y/N) ? \xBA");
  EXPECT_TRUE(rig.program.run.quitting);
}

TEST(Quit, CtrlCAndCtrlQAskTheQuitQuestionFromAnyMenu) {
  for (const char* key : {"{CtrlC}", "{CtrlQ}"}) {
    Rig rig;
    // From the Predict menu: the Files menu opens at Quit and asks; n goes back to it.
    EXPECT_EQ(RunScript(rig, std::string("{Alt-P}") + key + "n" + key + "y"), 0) << key;
    const std::string& asked = rig.SeenAt(2);
    EXPECT_EQ(Rig::RowOf(asked, 13).substr(3, 24), "\xBA Are you sure (Y/N) ? \xBA") << key;
    EXPECT_EQ(Rig::RowOf(asked, 9).substr(3, 16), "Quit            ") << key;
    EXPECT_EQ(rig.program.menu.index, 1) << key;
    EXPECT_TRUE(rig.program.run.quitting) << key;
    EXPECT_EQ(rig.keyboard.Remaining(), 0u) << key;
  }
}

// The prompts need only the screen, its windows, the keyboard and the sound.
TEST(Prompts, AskedWithoutAProgram) {
  TextScreen screen;
  WindowManager windows(screen);
  ScriptedKeyboard keyboard("x{Esc}nAB{Enter}");
  RecordingSound sound;
  const Ui ui(screen, windows, keyboard, sound, 31, 113);
  MessageBox(ui, "Done");  // reads x, then Esc closes it
  EXPECT_EQ(windows.OpenCount(), 0);
  EXPECT_FALSE(YesNo(ui, 12, 4, "Sure (Y/N) ?", 31));
  EXPECT_EQ(screen.Row(13).substr(5, 12), "Sure (Y/N) ?");
  EXPECT_EQ(screen.At(13, 6).attr, 31);
  windows.Close();
  EXPECT_EQ(EditAt(ui, 5, 10, 4), "AB  ");
  WarningBeep(ui);
  EXPECT_EQ(sound.WarningBeeps(), 1);
  EXPECT_EQ(keyboard.Remaining(), 0u);
}

TEST(Prompts, YesNoAnswers) {
  struct Case {
    std::string keys;
    bool answer;
  } cases[] = {{"Y", true},  {"y", true},  {"N", false},
               {"n", false}, {" ", false}, {"{Esc}{Enter}{F1}xY", true}};
  for (const auto& c : cases) {
    Rig rig;
    rig.program.settings = ShippedSettings();
    rig.keyboard.Add(c.keys);
    EXPECT_EQ(YesNo(rig.program, 12, 4, "Are you sure (Y/N) ?", 31), c.answer) << c.keys;
    EXPECT_EQ(rig.windows.OpenCount(), 1);  // the caller closes it
    EXPECT_EQ(rig.keyboard.Remaining(), 0u);
  }
}

TEST(Prompts, MessageBoxOfFortyCharactersIsFiftySevenWideAtColumnTwelve) {
  Rig rig;
  rig.program.settings = ShippedSettings();
  rig.keyboard.Add("x{Esc}");
  std::string text(40, 'm');
  std::string before = rig.screen.Dump(true);
  MessageBox(rig.program, text, 31);
  const std::string& shown = rig.SeenAt(0);
  std::string row16 = Rig::RowOf(shown, 16);
  EXPECT_EQ(row16,
            std::string(11, ' ') + "\xB3 " + text + "  Press <Esc> \xB3" + std::string(12, ' '));
  EXPECT_EQ(Rig::RowOf(shown, 15).substr(11, 57), "\xDA" + std::string(55, '\xC4') + "\xBF");
  EXPECT_EQ(rig.screen.Dump(true), before);  // closed after Esc, only itself
}

// A reason too long for one line is wrapped at a blank and shown whole; the box ends at
// column 78, the last a window may use.
TEST(Prompts, ALongMessageIsWrappedAndShownWhole) {
  Rig rig;
  rig.program.settings = ShippedSettings();
  rig.keyboard.Add("{Esc}");
  const std::string first = "zd.ini cannot be written in /home/someone/astrology/charts/2026: No space";
  const std::string text = first + " left on device";
  ASSERT_EQ(first.size(), 73u);
  MessageBox(rig.program, text, 31);
  const std::string& shown = rig.SeenAt(0);
  // 73 characters and a blank each side in a frame: 77 wide from column 2 (40 - 77 / 2).
  EXPECT_EQ(Rig::RowOf(shown, 15), " \xDA" + std::string(75, '\xC4') + "\xBF  ");
  EXPECT_EQ(Rig::RowOf(shown, 16), " \xB3 " + first + " \xB3  ");
  EXPECT_EQ(Rig::RowOf(shown, 17),
            std::string(" \xB3 left on device  Press <Esc>") + std::string(73 - 27, ' ') + " \xB3  ");
  EXPECT_EQ(Rig::RowOf(shown, 18), " \xC0" + std::string(75, '\xC4') + "\xD9  ");

  // A text of many lines grows upward and keeps to rows 1 to 23.
  Rig tall;
  tall.program.settings = ShippedSettings();
  tall.keyboard.Add("{Esc}");
  std::string words;
  for (int i = 0; i < 30; ++i) words += std::string(70, 'a' + i % 26) + " ";
  MessageBox(tall.program, words, 31);
  const std::string& seen = tall.SeenAt(0);
  // Lines of 70 characters: 74 wide from column 40 - 74 / 2 = 3.
  EXPECT_EQ(Rig::RowOf(seen, 1).substr(2, 2), "\xDA\xC4");
  EXPECT_EQ(Rig::RowOf(seen, 2).substr(4, 70), std::string(70, 'a'));
  EXPECT_EQ(Rig::RowOf(seen, 23).substr(2, 2), "\xC0\xC4");
  EXPECT_NE(Rig::RowOf(seen, 22).find("Press <Esc>"), std::string::npos);
}

TEST(Windows, RefusalNestingAndClose) {
  TextScreen screen;
  WindowManager wm(screen);
  std::string blank = screen.Dump(true);
  EXPECT_FALSE(wm.Open(20, 10, 5, 10, 31, 1, 2));  // bottom row 24
  EXPECT_FALSE(wm.Open(5, 70, 3, 10, 31, 1, 2));   // right column 79
  EXPECT_EQ(screen.Dump(true), blank);
  EXPECT_TRUE(wm.Open(21, 69, 3, 10, 31, 2, 2));  // exactly to row 23 and column 78
  EXPECT_EQ(screen.At(21, 69).ch, 201);
  EXPECT_EQ(screen.At(24, 70).attr, 7);  // shadow below
  wm.Close();
  EXPECT_EQ(screen.Dump(true), blank);

  // Column 1 counts as 2.
  ASSERT_TRUE(wm.Open(2, 1, 4, 10, 31, 1, 0));
  EXPECT_EQ(screen.At(2, 1).ch, ' ');
  EXPECT_EQ(screen.At(2, 2).ch, 218);
  std::string one = screen.Dump(true);
  ASSERT_TRUE(wm.Open(3, 5, 3, 6, 113, 2, 2));
  EXPECT_FALSE(wm.Open(22, 5, 3, 6, 113, 2, 2));
  wm.Close();  // after a refused open, the close restores the window below
  EXPECT_EQ(screen.Dump(true), one);
  wm.Close();
  wm.Close();  // nothing open: nothing happens
  EXPECT_EQ(screen.Dump(true), blank);

  // A full store refuses.
  int opened = 0;
  while (wm.Open(5, 5, 3, 3, 31, 1, 0)) ++opened;
  EXPECT_EQ(opened, WindowManager::kStoreSize);
  wm.CloseAll();
  EXPECT_EQ(screen.Dump(true), blank);
}

TEST(ErrorTrap, MissingSettingsFileIsWrittenFromTheShippedValues) {
  Rig rig(false);
  rig.dir.WriteFile("zd2.arr", test::TestNameTables());
  RunScript(rig, kQuit);
  ASSERT_TRUE(rig.dir.Has("zd.ini"));
  Settings expected = ShippedSettings();
  expected.screenMode = 0;
  EXPECT_EQ(rig.dir.ReadFile("zd.ini"), SettingsPerLine(expected));
  EXPECT_EQ(Rig::RowOf(rig.SeenAt(0), 3).substr(3, 16), "Load          F2");
  EXPECT_EQ(rig.screen.At(1, 11).attr, 31);  // never black on black
}

TEST(ErrorTrap, ShortSettingsFileKeepsWhatItRead) {
  Rig rig;
  rig.dir.WriteFile("zd.ini", "5,3,112\r\n");
  RunScript(rig, kQuit);
  Settings expected = ShippedSettings();
  expected.majorOrb = 5;
  expected.minorOrb = 3;
  expected.highlightAttr = 112;
  expected.screenMode = 0;
  EXPECT_EQ(rig.program.settings, expected);
  EXPECT_EQ(rig.dir.ReadFile("zd.ini"), SettingsPerLine(expected));
}

TEST(ErrorTrap, RefusedScreenModeFallsBackToZero) {
  Rig rig;
  rig.dir.WriteFile("zd.ini", "7,2,113,31,1,15,\"\",7,9,15\r\n");
  RunScript(rig, kQuit);
  EXPECT_EQ(rig.program.settings.screenMode, 0);
  EXPECT_EQ(rig.program.run.activity, Activity::kNone);
  Settings s;
  ParseSettings(rig.dir.ReadFile("zd.ini"), s);
  EXPECT_EQ(s.screenMode, 0);
  EXPECT_EQ(s.harmonic, 9);
}

// Starts the program, then raises `error` under the tag as a command would, and quits.
void TrapDuringCommand(Rig& rig, Activity tag, const RunError& error) {
  StartUp(rig.program, {});
  DrawFreshMainScreen(rig.program);
  rig.program.chart.computed = true;
  rig.program.chart.record.nameNotes = "Somebody";
  rig.program.run.activity = tag;
  rig.windows.Open(5, 5, 5, 20, 31, 2, 2);  // the failed command's window
  ErrorTrap(rig.program, error);
}

TEST(ErrorTrap, DriveNotReady) {
  Rig rig;
  rig.keyboard.Add("x{Esc}");
  TrapDuringCommand(rig, Activity::kLoad,
                    RunError(ErrorKind::kDriveNotReady, "Drive D: is not ready"));
  std::string row16 = Rig::RowOf(rig.SeenAt(0), 16);
  EXPECT_NE(row16.find("Drive Not Ready  Press <Esc>"), std::string::npos);
  EXPECT_EQ(rig.program.chart.computed, true);
  EXPECT_EQ(rig.program.chart.record.nameNotes, "Somebody");  // the computed chart keeps it
  EXPECT_EQ(rig.program.settings.screenMode, 2);
  EXPECT_TRUE(rig.program.wheel.glyphReload);
  EXPECT_EQ(rig.program.menu.index, 1);
  EXPECT_EQ(rig.windows.OpenCount(), 1);  // only the Files menu
}

TEST(ErrorTrap, SameNameExists) {
  Rig rig;
  rig.keyboard.Add("{Esc}");
  TrapDuringCommand(rig, Activity::kRename, RunError(ErrorKind::kSameName, "B.DAT exists"));
  EXPECT_NE(Rig::RowOf(rig.SeenAt(0), 16).find("Same name exists  Press <Esc>"), std::string::npos);
  EXPECT_EQ(rig.program.run.activity, Activity::kNone);
}

TEST(ErrorTrap, GeneralFileErrorShowsItsReason) {
  Rig rig;
  rig.keyboard.Add("{Esc}");
  TrapDuringCommand(rig, Activity::kSave,
                    RunError(ErrorKind::kFileWrite, "Cannot write SMITH.DAT: Permission denied"));
  EXPECT_NE(Rig::RowOf(rig.SeenAt(0), 16).find("Cannot write SMITH.DAT: Permission denied"),
            std::string::npos);
  EXPECT_EQ(rig.program.settings.screenMode, 2);
  EXPECT_EQ(rig.program.chart.record.nameNotes, "Somebody");
}

TEST(ErrorTrap, MissingNameTablesEndTheProgram) {
  Rig rig(false);
  rig.dir.WriteFile("zd.ini", test::kTestSettings);
  auto fatalKind = [&] {
    try {
      RunProgram(rig.program, {});
    } catch (const RunError& e) {
      return e.kind();
    }
    return ErrorKind::kDevice;  // not reached when the error leaves the program
  };
  EXPECT_EQ(fatalKind(), ErrorKind::kFatal);
  rig.dir.WriteFile("zd2.arr", "\"Sun\",\"Moon\"\r\n");
  EXPECT_EQ(fatalKind(), ErrorKind::kFatal);
}

TEST(Settings, BothFormsReadBackTheSameTenSettings) {
  Settings s{5, 3, 113, 31, 1, 15, "C:\\CHARTS", 9, 7, 14};
  Settings a, b;
  EXPECT_EQ(ParseSettings(SettingsOneLine(s), a), 10);
  EXPECT_EQ(ParseSettings(SettingsPerLine(s), b), 10);
  EXPECT_EQ(a, s);
  EXPECT_EQ(b, s);
  EXPECT_EQ(SettingsOneLine(s), "5,3,113,31,1,15,\"C:\\CHARTS\",9,7,14\r\n");
  EXPECT_EQ(SettingsPerLine(s).substr(0, 10), " 5 \r\n 3 \r\n");
  // An empty directory on its own line is still a field.
  s.directory.clear();
  EXPECT_EQ(ParseSettings(SettingsPerLine(s), b), 10);
  EXPECT_EQ(b, s);
}

TEST(NameTables, QuotedItemsKeepTheirCommas) {
  std::string text = test::TestNameTables();
  text.replace(1, 6, "Su,n  ");
  NameTables names;
  int count = 0;
  ASSERT_TRUE(ParseNameTables(text, names, &count));
  EXPECT_EQ(count, 95);
  EXPECT_EQ(names.body[1], "Su,n  ");
  EXPECT_EQ(names.body[12], "MC    ");
  EXPECT_EQ(names.weekday[0], "Sunday");
  EXPECT_EQ(names.sign[11], "PI");
  EXPECT_EQ(names.mansion[26], "Mansion26");
  EXPECT_EQ(names.numbers[37], 37);
}

}  // namespace
}  // namespace zd

namespace zd {
namespace {

TEST(Settings, ShippedValuesAreThoseOfTheInstalledFile) {
  test::TempDir dir;
  FileSystem fs;
  Settings s;
  const std::string shipped = fs.ReadText(std::string(ZODIORA_SOURCE_DIR) + "/data/zd.ini");
  EXPECT_EQ(ParseSettings(shipped, s), 10);
  EXPECT_EQ(s, ShippedSettings());
  // The shipped file is the one-line form of the shipped values, byte for byte.
  EXPECT_EQ(SettingsOneLine(ShippedSettings()), shipped);
  EXPECT_EQ(SettingsOneLine(ShippedSettings()), "7,2,113,31,15,1,\"\",12,9,1\r\n");
}

}  // namespace
}  // namespace zd

namespace zd {
namespace {

// A run killed while it wrote a file leaves its temporary file; the next start removes it,
// but not the one another running instance is writing.
TEST(StartUp, RemovesTheTemporaryFilesOfEndedRuns) {
  test::Rig rig;
  const pid_t child = fork();
  if (child == 0) _exit(0);
  int status = 0;
  waitpid(child, &status, 0);  // its number now names no process
  const std::string stale = ".zd-" + std::to_string(child) + "-4.tmp";
  const std::string running = ".zd-" + std::to_string(getppid()) + "-1.tmp";
  rig.dir.WriteFile(stale, "half a chart");
  rig.dir.WriteFile(running, "being written");
  StartUp(rig.program, {});
  EXPECT_FALSE(std::filesystem::exists(rig.dir.Path() + "/" + stale));
  EXPECT_EQ(rig.dir.ReadFile(running), "being written");
}

// Keys read through a script, each read noting whether the graphics screen (which the
// terminal shows instead of the text screen) was active then.
class GraphicsWatchingKeyboard : public Keyboard {
 public:
  GraphicsWatchingKeyboard(ScriptedKeyboard& keys, const GraphicsScreen& g) : keys_(keys), g_(g) {}
  std::optional<Key> Next(int timeoutMs) override {
    graphicsShown.push_back(g_.Active());
    return keys_.Next(timeoutMs);
  }
  std::vector<bool> graphicsShown;

 private:
  ScriptedKeyboard& keys_;
  const GraphicsScreen& g_;
};

// A start without a glyph file in a directory where zd.ini cannot be written either (here:
// a file-size limit that no write fits under): the trap's own write fails, and its message
// is shown on the text screen, not behind the picture of the failed screen-mode trial.
TEST(ErrorTrap, AFailedTrialWhoseSettingsCannotBeWrittenShowsWhyOnTheTextScreen) {
  test::Rig rig;
  std::filesystem::remove(rig.dir.Path() + "/pis.ega");
  GraphicsWatchingKeyboard keyboard(rig.keyboard, rig.graphics);
  Program p(Services{rig.screen, rig.windows, keyboard, rig.sound, rig.fs, rig.graphics,
                     rig.interpreter, rig.printer});
  rig.keyboard.Add("{Esc}{Home}{Up}{Enter}y");
  struct rlimit saved;
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
  auto oldHandler = signal(SIGXFSZ, SIG_IGN);
  struct rlimit tiny = saved;
  tiny.rlim_cur = 1;
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &tiny), 0);
  const int status = RunProgram(p, {});
  setrlimit(RLIMIT_FSIZE, &saved);
  signal(SIGXFSZ, oldHandler);
  ASSERT_EQ(status, 0);
  const int box = test::SeenIndex(rig, "Cannot write zd.ini");
  ASSERT_GE(box, 0);
  ASSERT_GT(keyboard.graphicsShown.size(), static_cast<size_t>(box));
  EXPECT_FALSE(keyboard.graphicsShown[box]);
  EXPECT_EQ(rig.dir.ReadFile("zd.ini"), test::kTestSettings);  // unchanged
}

TEST(ErrorTrap, AfterStartUpAnErrorIsNotAScreenModeError) {
  test::Rig rig;
  rig.keyboard.Add("{Esc}");
  StartUp(rig.program, {});
  DrawFreshMainScreen(rig.program);
  EXPECT_EQ(rig.program.run.activity, Activity::kNone);
  ErrorTrap(rig.program, RunError(ErrorKind::kFileWrite, "Cannot write towns2.nec: Disk full"));
  EXPECT_NE(test::Rig::RowOf(rig.SeenAt(0), 16).find("Cannot write towns2.nec"), std::string::npos);
  EXPECT_EQ(rig.dir.ReadFile("zd.ini"), test::kTestSettings);  // not rewritten
}

}  // namespace
}  // namespace zd

namespace zd {
namespace {

// Every item of every menu as the user sees it: the item text at the title column of its
// row and the description on the status line, reached by the menu's Alt key and Down.
TEST(Menus, EveryItemTextAndDescriptionAsShown) {
  struct Item {
    const char* alt;
    int column;
    const char* text;
    const char* description;
  } items[] = {
      {"F", 4, "Load          F2", "Load an astrological file from disk"},
      {"F", 4, "Put             ", "Save current data to disk"},
      {"F", 4, "Directory       ", "Change the default directory"},
      {"F", 4, "Output ASCII    ", "Save all data as an ASCII file"},
      {"F", 4, "Shell           ", "Temporarily leave Zodiora to DOS"},
      {"F", 4, "Orbs            ", "Change orbs, harmonic value,display"},
      {"F", 4, "Quit            ", "End this session of Zodiora"},
      {"D", 11, "Data Entry   ", "Enter fresh data into ZD"},
      {"D", 11, "Batch Create ", "Create a batch file"},
      {"D", 11, "Run Batch    ", "Run a batch file"},
      {"H", 17, "Western     F10", "Display chart in Western mode"},
      {"H", 17, "Sidereal     F9", "Show sidereal chart"},
      {"C", 28, "Tropical        ", "Western astrological data"},
      {"C", 28, "Sidereal        ", "Sidereal data"},
      {"C", 28, "Natal Aspects   ", "Natal aspects"},
      {"C", 28, "Harmonic Aspects", "Harmonic aspects"},
      {"C", 28, "Houses          ", "Six different house systems"},
      {"P", 36, "Solar        ", "Calculate solar return"},
      {"P", 36, "Progressions ", "Day for a year secondary directions"},
      {"P", 36, "Transits     ", "Transits or synastry"},
      {"P", 36, "Kalachakra   ", "Produce a Kalachakra projection"},
      {"P", 36, "Western      ", "Produce a Western interpretation "},
      {"P", 36, "Predict      ", "Zodiora yearly prediction"},
      {"T", 45, "Britain      ", "British Summer Time"},
      {"T", 45, "France       ", "French daylight saving"},
      {"T", 45, "Germany      ", "German daylight saving"},
      {"T", 45, "Spain        ", "Spanish daylight saving"},
      {"T", 45, "Holland      ", "Dutch daylight saving"},
      {"T", 45, "United States", "US time zones"},
      {"O", 51, "Utilities      ", "File utilities"},
      {"O", 51, "Colours        ", "Modify screen colours"},
      {"O", 51, "About ZD...    ", "Version and credits"},
      {"O", 51, "Preferences    ", "Birth-time zone, ephemeris, wheel style"},
  };
  std::string script;
  std::string lastAlt;
  for (const Item& item : items) {
    script += item.alt != lastAlt ? std::string("{Alt-") + item.alt + "}" : "{Down}";
    lastAlt = item.alt;
  }
  test::Rig rig;
  rig.keyboard.Add(script + "{Home}{Up}{Enter}y");
  RunProgram(rig.program, {});
  int row = 3;
  lastAlt.clear();
  for (size_t i = 0; i < std::size(items); ++i) {
    const Item& item = items[i];
    if (item.alt != lastAlt) row = 3;
    lastAlt = item.alt;
    const std::string& seen = rig.SeenAt(i + 1);  // after the key that reached the item
    std::string text = item.text;
    EXPECT_EQ(test::Rig::RowOf(seen, row).substr(item.column - 1, text.size()), text);
    std::string status = test::Rig::RowOf(seen, 25).substr(12, 39);
    std::string description = item.description;
    description.resize(39, ' ');
    EXPECT_EQ(status, description) << item.text;
    ++row;
  }
}

}  // namespace
}  // namespace zd
