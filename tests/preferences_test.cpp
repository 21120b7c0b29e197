// The preferences: zodiora.conf read and rewritten, the Preferences dialog by keyboard and
// mouse, the problems reported at start.
#include "core/preferences.h"

#include <gtest/gtest.h>
#include <sys/resource.h>

#include <algorithm>
#include <csignal>
#include <set>
#include <string>

#include "shell/mainscreen.h"
#include "shell/preferences_dialog.h"
#include "tests/rig.h"

namespace zd {
namespace {

using test::Rig;

constexpr const char* kQuit = "{Home}{Up}{Enter}y";
// Other menu, its last item (Up from the first wraps round), Enter.
constexpr const char* kOpenDialog = "{End}{Up}{Enter}";
// The dialog's rows: the birth-time zone is its first line (row 10); the keys' hint is two
// rows below the last line, the bottom frame under it.
constexpr int kFirst = 10;
int HintRow() {
  return kFirst + static_cast<int>(PreferenceTable().size()) + 1;
}
std::string Click(int row, int col) {
  return "{Click:" + std::to_string(row) + "," + std::to_string(col) + "}";
}

// Every row of the table fits the dialog (label in 18 columns, the choices with a blank
// between two in 48) and the file (a key and lower-case words without "#" or "=").
TEST(PreferenceTable, EveryRowFitsTheDialogAndTheFile) {
  std::set<std::string_view> keys;
  for (const PreferenceDef& def : PreferenceTable()) {
    EXPECT_TRUE(keys.insert(def.key).second) << def.key;
    EXPECT_LE(def.label.size(), 18u) << def.key;
    size_t width = 0;
    for (std::string_view c : def.choices) width += c.size() + (width ? 1 : 0);
    EXPECT_LE(width, 48u) << def.key;
    EXPECT_GE(def.choices.size(), 2u) << def.key;
    EXPECT_NE(std::find(def.choices.begin(), def.choices.end(), def.fallback), def.choices.end())
        << def.key;
    for (std::string_view word : def.choices)
      EXPECT_EQ(word.find_first_not_of("abcdefghijklmnopqrstuvwxyz0123456789-"),
                std::string_view::npos)
          << def.key << " " << word;
    EXPECT_EQ(Value(Preferences(), def.key), def.fallback);
  }
  EXPECT_LE(PreferenceTable().size(), 8u);  // the window ends above row 23
}

TEST(PreferencesFile, LinesAreReadAndWhatCannotBeUsedIsReported) {
  struct Case {
    const char* text;
    const char* birthTime;
    std::vector<std::string> problems;
  } cases[] = {
      {"", "ut", {}},
      {"birth-time = local\r\n", "local", {}},
      {"birth-time=local", "local", {}},  // no blanks, no line end
      {"  Birth-Time =\tLOCAL   # typed by hand\n", "local", {}},
      {"# birth-time = local\n\n   \n", "ut", {}},
      {"birth-time = local\nbirth-time = ut\n", "ut", {}},  // the last one counts
      {"birth-time = utc\n", "ut", {"line 1: birth-time takes ut|local, not \"utc\""}},
      {"birth-time =\n", "ut", {"line 1: birth-time takes ut|local, not \"\""}},
      {"# mine\ncolour = red\r\nbirth-time = local\r\n",
       "local",
       {"line 2: unknown key \"colour\""}},
      {"birth-time local\n", "ut", {"line 1: \"birth-time local\" is not key = value"}},
      {"= local\n", "ut", {"line 1: unknown key \"\""}},
      {"a-key-that-is-much-too-long = 1\n",
       "ut",
       {"line 1: unknown key \"a-key-that-is-much-t...\""}},
  };
  for (const Case& c : cases) {
    std::vector<std::string> problems;
    const Preferences prefs = ParsePreferences(c.text, problems);
    EXPECT_EQ(Value(prefs, "birth-time"), c.birthTime) << c.text;
    EXPECT_EQ(problems, c.problems) << c.text;
  }
  EXPECT_THROW(Value(Preferences(), "no-such-key"), std::out_of_range);
}

TEST(PreferencesFile, RewritingKeepsTheUsersLinesAndReadsBack) {
  Preferences local;
  ASSERT_TRUE(SetValue(local, "birth-time", "local"));
  EXPECT_FALSE(SetValue(local, "birth-time", "gmt"));
  EXPECT_FALSE(SetValue(local, "no-such-key", "ut"));
  struct Case {
    const char* old;
    const char* written;
  } cases[] = {
      // A new file says what each preference takes.
      {"",
       "# Zodiora preferences, written by Other > Preferences.\r\n"
       "# One \"key = value\" a line; a key that is not given takes its default.\r\n"
       "# Birth-time zone: ut | local (default ut)\r\n"
       "birth-time = local\r\n"},
      // The value changes in place; comments, unknown keys and its own comment stay.
      {"# mine\nbirth-time = ut   # was ut\ncolour = red\n",
       "# mine\r\nbirth-time = local  # was ut\r\ncolour = red\r\n"},
      {"colour = red\r\n",
       "colour = red\r\n# Birth-time zone: ut | local (default ut)\r\nbirth-time = local\r\n"},
  };
  // The rows after the birth-time zone, which these cases leave at their defaults.
  const std::string laterRows =
      "# Ephemeris: classic | precise (default classic)\r\nephemeris = classic\r\n"
      "# Node (precise): mean | true (default mean)\r\nnode = mean\r\n"
      "# Ayanamsa (precise): svp | lahiri | fagan-bradley | raman | krishnamurti (default "
      "svp)\r\nayanamsa = svp\r\n"
      "# Chart wheel: classic | modern (default classic)\r\nwheel = classic\r\n"
      "# Wheel glyphs: symbols | letters (default symbols)\r\nglyphs = symbols\r\n";
  for (const Case& c : cases) {
    const std::string text = PreferencesText(c.old, local);
    EXPECT_EQ(text, c.written + laterRows) << c.old;
    std::vector<std::string> problems;
    EXPECT_EQ(ParsePreferences(text, problems), local) << c.old;
  }
}

TEST(PreferencesDialog, KeysStepTheChoiceF10SavesEscChangesNothing) {
  struct Case {
    const char* keys;
    const char* birthTime;  // in memory and in the file afterwards ("" no file)
    const char* file;
  } cases[] = {
      {"{Enter}{F10}", "local", "local"},
      {" {F10}", "local", "local"},
      {"{Right}{F10}", "local", "local"},
      {"{Left}{F10}", "local", "local"},
      {"{Enter}{Enter}{F10}", "ut", "ut"},  // the choices wrap round
      {"{Down}{Up}{Enter}{F10}", "local", "local"},
      {"{F10}", "ut", "ut"},
      {"{Enter}{Esc}", "ut", ""},
      {"{Esc}", "ut", ""},
      {"x{Home}{F1}{Enter}{Esc}", "ut", ""},  // other keys do nothing
  };
  for (const Case& c : cases) {
    Rig rig;
    ASSERT_EQ(test::RunKeys(rig, std::string(kOpenDialog) + c.keys + kQuit), 0) << c.keys;
    EXPECT_EQ(Value(rig.program.prefs, "birth-time"), c.birthTime) << c.keys;
    if (*c.file == 0) {
      EXPECT_FALSE(rig.dir.Has(kPreferencesFile)) << c.keys;
    } else {
      std::vector<std::string> problems;
      EXPECT_EQ(Value(ParsePreferences(rig.dir.ReadFile(kPreferencesFile), problems), "birth-time"),
                c.file)
          << c.keys;
      EXPECT_TRUE(problems.empty());
    }
  }
}

TEST(PreferencesDialog, WhatItShowsAndEscLeavesTheScreenAndFileAsTheyWere) {
  Rig rig;
  const std::string file = "# mine\r\nbirth-time = local\r\n";
  rig.dir.WriteFile(kPreferencesFile, file);
  rig.keyboard.Add(std::string(kOpenDialog) + "{Enter}{Esc}" + kQuit);
  ASSERT_EQ(RunProgram(rig.program, {}), 0);
  const int opened = test::SeenIndex(rig, "Birth-time zone    ut");
  ASSERT_GE(opened, 0);
  const std::string& seen = rig.SeenAt(static_cast<size_t>(opened));
  EXPECT_EQ(Cp437ToUtf8(Rig::RowOf(seen, kFirst).substr(3, 40)),
            "║ ► Birth-time zone    ut local         ");
  EXPECT_EQ(Rig::RowOf(seen, HintRow()).substr(4, 70),
            "      Up/Down line   Enter/Space change   F10 Save   Esc Cancel       ");
  // Enter stepped it to "ut" on the screen only; Esc put back the screen under the dialog
  // (the Other menu) and left the file and the preference alone.
  EXPECT_EQ(rig.SeenAt(static_cast<size_t>(opened) + 2), rig.SeenAt(static_cast<size_t>(opened) - 1));
  EXPECT_EQ(rig.dir.ReadFile(kPreferencesFile), file);
  EXPECT_EQ(Value(rig.program.prefs, "birth-time"), "local");
}

TEST(PreferencesDialog, ChosenValueIsHighlighted) {
  Rig rig;
  StartUp(rig.program, {});
  DrawFreshMainScreen(rig.program);
  rig.keyboard.Add("{Enter}");
  EXPECT_THROW(PreferencesDialog(rig.program), ScriptEnded);
  // kTestSettings: window attribute 31, highlight attribute 113. After Enter "local"
  // (columns 30 to 34) is chosen, "ut" (27, 28) no longer; the line's label is highlighted.
  for (int col = 27; col <= 28; ++col) EXPECT_EQ(rig.screen.At(kFirst, col).attr, 31) << col;
  for (int col = 30; col <= 34; ++col) EXPECT_EQ(rig.screen.At(kFirst, col).attr, 113) << col;
  for (int col = 8; col <= 22; ++col) EXPECT_EQ(rig.screen.At(kFirst, col).attr, 113) << col;
}

TEST(PreferencesDialog, ClicksStandForTheKeys) {
  // A click on "local" and one on "F10 Save"; a click on the chosen "ut" steps nothing.
  {
    Rig rig;
    ASSERT_EQ(test::RunKeys(rig, std::string(kOpenDialog) + Click(kFirst, 31) + Click(kFirst, 27) +
                                     Click(HintRow(), 50) + kQuit),
              0);
    EXPECT_EQ(Value(rig.program.prefs, "birth-time"), "ut");  // "ut" clicked again last
    EXPECT_TRUE(rig.dir.Has(kPreferencesFile));
  }
  {
    Rig rig;
    ASSERT_EQ(test::RunKeys(rig, std::string(kOpenDialog) + Click(kFirst, 33) + Click(HintRow(), 54) + kQuit), 0);
    EXPECT_EQ(Value(rig.program.prefs, "birth-time"), "local");
    EXPECT_EQ(rig.dir.ReadFile(kPreferencesFile).find("birth-time = local\r\n") != std::string::npos,
              true);
  }
  // "Esc Cancel", and a click outside the window, leave without a change.
  for (const std::string& click : {Click(HintRow(), 60), Click(23, 40)}) {
    Rig rig;
    ASSERT_EQ(test::RunKeys(rig, std::string(kOpenDialog) + Click(kFirst, 31) + click + kQuit), 0);
    EXPECT_EQ(Value(rig.program.prefs, "birth-time"), "ut") << click;
    EXPECT_FALSE(rig.dir.Has(kPreferencesFile)) << click;
  }
  // The keys each click stands for, with "ut" chosen and the first line highlighted.
  const Preferences shown;
  auto keys = [&](int row, int col) {
    std::string out;
    for (const Key& k : PreferencesClickKeys(shown, 0, row, col))
      out += (k.extended ? "S" : "C") + std::to_string(k.code) + " ";
    return out;
  };
  struct Case {
    int row, col;  // row counted from the first line
    const char* keys;
  } cases[] = {
      {0, 27, ""},  {0, 28, ""},  // the chosen one
      {0, 29, ""},  {0, 30, "C32 "}, {0, 34, "C32 "}, {0, 35, ""},
      {0, 10, ""},  {-1, 30, ""},  // the label; the blank row above the first line
      {-2, 40, ""},  // the top frame
      {-3, 40, "C27 "},  // above the window
      {0, 3, "C27 "},  // left of it
      {0, 76, "C27 "},  // right of it
  };
  const int h = HintRow() - kFirst;
  const Case hint[] = {
      {h, 46, ""},     {h, 47, "S68 "},   {h, 54, "S68 "},     {h, 55, ""},
      {h, 58, "C27 "}, {h, 67, "C27 "},   {h, 68, ""},
      {h + 1, 40, ""},  // the bottom frame
      {h + 2, 40, "C27 "},  // below the window
  };
  for (const Case& c : cases)
    EXPECT_EQ(keys(kFirst + c.row, c.col), c.keys) << kFirst + c.row << "," << c.col;
  for (const Case& c : hint)
    EXPECT_EQ(keys(kFirst + c.row, c.col), c.keys) << kFirst + c.row << "," << c.col;
}

TEST(PreferencesDialog, AFullDiskKeepsTheOldFileAndThePreferences) {
  Rig rig;
  const std::string file = "birth-time = ut\r\n";
  rig.dir.WriteFile(kPreferencesFile, file);
  StartUp(rig.program, {});
  DrawFreshMainScreen(rig.program);
  rig.keyboard.Add("{Enter}{F10}");
  {
    test::FullDisk full(8);
    EXPECT_THROW(PreferencesDialog(rig.program), RunError);
  }
  EXPECT_EQ(rig.dir.ReadFile(kPreferencesFile), file);
  EXPECT_EQ(Value(rig.program.prefs, "birth-time"), "ut");
  // Through the main loop the error trap says what failed.
  Rig loop;
  loop.dir.WriteFile(kPreferencesFile, file);
  loop.keyboard.Add(std::string(kOpenDialog) + "{Enter}{F10}");
  {
    test::FullDisk full(8);
    EXPECT_THROW(RunProgram(loop.program, {}), ScriptEnded);
  }
  EXPECT_NE(loop.screen.Dump().find("Cannot write zodiora.conf"), std::string::npos);
  EXPECT_EQ(loop.dir.ReadFile(kPreferencesFile), file);
  for (const auto& entry : std::filesystem::directory_iterator(loop.dir.Path()))
    EXPECT_EQ(entry.path().filename().string().find("zodiora.conf."), std::string::npos);
}

TEST(PreferencesAtStart, ProblemsAreShownOnceAndTheRestIsUsed) {
  Rig rig;
  rig.dir.WriteFile(kPreferencesFile, "colour = red\r\nbirth-time = local\r\n");
  ASSERT_EQ(test::RunKeys(rig, std::string("{Esc}") + kQuit), 0);
  EXPECT_EQ(Value(rig.program.prefs, "birth-time"), "local");
  EXPECT_NE(Rig::RowOf(rig.SeenAt(0), 16).find("zodiora.conf line 1: unknown key \"colour\"  Press <Esc>"),
            std::string::npos);
  EXPECT_EQ(Rig::RowOf(rig.SeenAt(1), 16).find("zodiora.conf"), std::string::npos);
  EXPECT_EQ(test::SeenIndex(rig, "zodiora.conf"), 0);  // not shown again

  // Many: two boxes, and a third that counts the rest.
  Rig many;
  many.dir.WriteFile(kPreferencesFile, "a=1\nb=2\nc=3\nd=4\nbirth-time = gmt\n");
  ASSERT_EQ(test::RunKeys(many, std::string("{Esc}{Esc}{Esc}") + kQuit), 0);
  EXPECT_NE(many.SeenAt(0).find("zodiora.conf line 1: unknown key \"a\""), std::string::npos);
  EXPECT_NE(many.SeenAt(1).find("zodiora.conf line 2: unknown key \"b\""), std::string::npos);
  EXPECT_NE(many.SeenAt(2).find("zodiora.conf: 3 more lines ignored"), std::string::npos);
  EXPECT_EQ(many.SeenAt(3).find("zodiora.conf"), std::string::npos);

  // A zodiora.conf that cannot be read (a directory) is reported, not fatal.
  Rig dir;
  std::filesystem::create_directory(dir.dir.Path() + "/zodiora.conf");
  ASSERT_EQ(test::RunKeys(dir, std::string("{Esc}") + kQuit), 0);
  EXPECT_NE(dir.SeenAt(0).find("zodiora.conf"), std::string::npos);
  EXPECT_EQ(Value(dir.program.prefs, "birth-time"), "ut");
}

}  // namespace
}  // namespace zd
