// The file selector: its path tests, the grid geometry, the keys and the messages.
#include "files/selector.h"

#include <gtest/gtest.h>

#include <cstdio>

#include "tests/support/rig.h"

namespace zd {
namespace {

using test::Rig;

// Creates DIR\name for every name (the directory first).
void MakeFiles(Rig& rig, const std::string& dir, const std::vector<std::string>& names) {
  std::filesystem::create_directory(rig.dir.Path() + "/" + dir);
  for (const auto& n : names) rig.dir.WriteFile(dir + "/" + n, "x");
}

// F01.DAT .. Fnn.DAT.
std::vector<std::string> Numbered(int n) {
  std::vector<std::string> names;
  for (int i = 1; i <= n; ++i) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "F%02d.DAT", i);
    names.push_back(buf);
  }
  return names;
}

// The selector on a key script; the working directory must be the same afterwards.
std::string Select(Rig& rig, const std::string& pattern, const std::string& script) {
  rig.keyboard.Add(script);
  const std::string before = rig.fs.CurrentDirectory();
  std::string chosen = SelectFile(rig.program, pattern, 31, 113);
  EXPECT_EQ(rig.fs.CurrentDirectory(), before);
  EXPECT_EQ(rig.windows.OpenCount(), 0);
  return chosen;
}

// The host's temporary directory as a DOS path on drive C.
std::string DosPath(const std::string& host) {
  std::string s = "C:" + host;
  for (char& c : s)
    if (c == '/') c = '\\';
  return s;
}

std::string Upper(std::string s) {
  for (char& c : s)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return s;
}

TEST(LegalName, EightDotThreeAndTheIllegalCharacters) {
  struct Case {
    const char* name;
    bool legal;
  } cases[] = {
      {"ABCDEFGH.DAT", true},   {"ABCDEFGH", true},       {"ABCDEFGHI", false},
      {"ABCDEFGH.DATA", false}, {"ABCDEFGHI.DAT", false}, {"A.B", true},
      {"*.dat", true},          {"F??.*", true},          {"*.*", true},
      {".DAT", true},           {"A B", false},           {"A,B", false},
      {"A+B", false},           {"A=B", false},           {"A;B", false},
      {"A\"B", false},          {"A|B", false},           {"A<B", false},
      {"A>B", false},           {"A[B", false},           {"A]B", false},
      {"A:B", false},           {"A/B", false},           {"A\\B", false},
      {"A\tB", false},          {"\x01", false},          {"A-B_C~1.X", true},
  };
  for (const auto& c : cases) EXPECT_EQ(LegalName(c.name), c.legal) << c.name;
}

TEST(Selector, PatternNormalisationAndDirectoryTest) {
  struct Case {
    const char* pattern;
    const char* normal;
  } cases[] = {{"C:", "C:\\"},
               {"C:*.DAT", "C:\\*.DAT"},
               {"C:\\DATA\\*.DAT", "C:\\DATA\\*.DAT"},
               {"*.BCH", "*.BCH"},
               {"D:X.DAT", "D:\\X.DAT"}};
  for (const auto& c : cases) EXPECT_EQ(NormalisePattern(c.pattern), c.normal) << c.pattern;

  Rig rig;
  MakeFiles(rig, "DATA", {});
  std::string path = "DATA\\";
  EXPECT_TRUE(DirectoryTest(rig.fs, path));
  EXPECT_EQ(path, "DATA");
  std::string root = "C:\\";
  EXPECT_TRUE(DirectoryTest(rig.fs, root));
  EXPECT_EQ(root, "C:\\");
  std::string missing = "NOPE\\";
  EXPECT_FALSE(DirectoryTest(rig.fs, missing));
  EXPECT_EQ(missing, "NOPE");
}

TEST(Selector, GridGeometry) {
  // r = n div 4 + 1 within 5..15; the window's top row is 21 - r.
  struct Case {
    int n, rows, firstRow;
  } cases[] = {{2, 5, 16}, {5, 5, 16}, {19, 5, 16}, {20, 6, 15}, {56, 15, 6}, {60, 15, 6}};
  for (const auto& c : cases) {
    SelectorGrid g = GridFor(c.n);
    EXPECT_EQ(g.rows, c.rows) << c.n;
    EXPECT_EQ(g.firstRow, c.firstRow) << c.n;
  }
  EXPECT_EQ(GridRow(6, 1), 7);
  EXPECT_EQ(GridRow(6, 60), 21);
  EXPECT_EQ(GridColumn(1), 14);
  EXPECT_EQ(GridColumn(4), 56);
  EXPECT_EQ(GridColumn(5), 14);
}

TEST(Selector, FiveFilesOpenAFiveRowWindowAtRowSixteen) {
  Rig rig;
  MakeFiles(rig, "DATA", {"E.DAT", "b.dat", "A.DAT", "D.DAT", "C.DAT", "NOTE.TXT"});
  std::string chosen = Select(rig, "DATA\\*.dat", "{Right}{Enter}");
  EXPECT_EQ(chosen, "DATA\\b.dat");
  const std::string& shown = rig.SeenAt(0);
  // Title " DATA\*.DAT" (11 characters) from column 40 - 5 on the top frame line.
  EXPECT_EQ(Rig::RowOf(shown, 16).substr(10, 1), "\xC9");
  EXPECT_EQ(Rig::RowOf(shown, 16).substr(34, 11), " DATA\\*.DAT");
  EXPECT_EQ(Rig::RowOf(shown, 16).substr(69, 1), "\xBB");
  // Sorted, letter case ignored, four to a row at columns 14, 28, 42 and 56.
  EXPECT_EQ(Rig::RowOf(shown, 17).substr(13, 48),
            "A.DAT         b.dat         C.DAT         D.DAT ");
  EXPECT_EQ(Rig::RowOf(shown, 18).substr(13, 5), "E.DAT");
  EXPECT_EQ(Rig::RowOf(shown, 22).substr(10, 1), "\xC8");  // bottom frame: r + 2 rows
  // The window is closed: what it covered is back.
  EXPECT_EQ(rig.screen.At(17, 14), (Cell{' ', 7}));
}

TEST(Selector, HighlightFollowsTheSelection) {
  Rig rig;
  MakeFiles(rig, "DATA", {"A.DAT", "B.DAT", "C.DAT"});
  rig.keyboard.Add("{Right}");
  // The selection is read while the window is open: stop the script there.
  EXPECT_THROW(SelectFile(rig.program, "DATA\\*.DAT", 31, 113), ScriptEnded);
  EXPECT_EQ(rig.screen.At(17, 14).attr, 31);
  EXPECT_EQ(rig.screen.At(17, 28).attr, 113);
  EXPECT_EQ(rig.screen.At(17, 42).attr, 31);
}

TEST(Selector, SixtyFilesFillFifteenRowsAndTheSixtyFirstIsNotListed) {
  Rig rig;
  MakeFiles(rig, "DATA", Numbered(61));
  EXPECT_EQ(Select(rig, "DATA\\*.DAT", "{End}{Enter}"), "DATA\\F60.DAT");
  const std::string& shown = rig.SeenAt(0);
  EXPECT_EQ(Rig::RowOf(shown, 6).substr(10, 1), "\xC9");
  EXPECT_EQ(Rig::RowOf(shown, 7).substr(13, 3), "F01");
  EXPECT_EQ(Rig::RowOf(shown, 21).substr(55, 3), "F60");
  EXPECT_EQ(Rig::RowOf(shown, 22).substr(10, 1), "\xC8");
  EXPECT_EQ(shown.find("F61"), std::string::npos);
}

TEST(Selector, KeysMoveWithinTheList) {
  struct Case {
    const char* script;
    const char* chosen;
  } cases[] = {
      {"{Right}{Right}{Up}{Enter}", "F03"},       // Up on entry 3: nothing
      {"{End}{Left}{Left}{Down}{Enter}", "F58"},  // Down on entry 58 of 60: nothing
      {"{End}{Enter}", "F60"},
      {"{End}{Right}{Enter}", "F60"},             // Right on the last: nothing
      {"{Left}{Enter}", "F01"},                   // Left on the first: nothing
      {"{Down}{Down}{Right}{Up}{Enter}", "F06"},  // 1 -> 5 -> 9 -> 10 -> 6
      {"{End}{Home}{Enter}", "F01"},
      {"x{F1}{Ins}{Down}{Enter}", "F05"},  // other keys do nothing
      {"{Right}{Right}{Right}{Right}{Down}{Enter}", "F09"},
      // Onto the exact ends: Down from entry 56 of 60 reaches 60, Up from 5 reaches 1.
      {"{End}{Left}{Left}{Left}{Left}{Down}{Enter}", "F60"},
      {"{Right}{Right}{Right}{Right}{Up}{Enter}", "F01"},
  };
  for (const auto& c : cases) {
    Rig rig;
    MakeFiles(rig, "DATA", Numbered(60));
    EXPECT_EQ(Select(rig, "DATA\\*.DAT", c.script), std::string("DATA\\") + c.chosen + ".DAT")
        << c.script;
  }
}

TEST(Selector, EscLeavesWithoutAChoice) {
  Rig rig;
  MakeFiles(rig, "DATA", Numbered(3));
  EXPECT_EQ(Select(rig, "DATA\\*.DAT", "{Right}{Esc}"), "");
}

TEST(Selector, AClickOnANamePicksItAndAClickOutsideLeaves) {
  // Five names: the window's top frame is row 16, names on rows 17 and 18 at columns 14,
  // 28, 42 and 56, each up to twelve characters; the window spans columns 11 to 70.
  struct Case {
    const char* script;
    const char* chosen;
  } cases[] = {
      {"{Click:17,28}", "DATA\\B.DAT"},                // the first letter of the second name
      {"{Click:18,18}", "DATA\\E.DAT"},                // the last letter of the fifth
      {"{Right}{Right}{Click:17,14}", "DATA\\A.DAT"},  // from elsewhere in the list
      {"{Click:17,26}{Click:17,42}", "DATA\\C.DAT"},   // between names: nothing, then C
      {"{Click:16,40}{Click:17,56}", "DATA\\D.DAT"},   // the frame: nothing
      {"{Click:10,40}", ""},                           // above the window: Esc
      {"{Click:17,75}", ""},                           // beside it: Esc
  };
  for (const auto& c : cases) {
    Rig rig;
    MakeFiles(rig, "DATA", {"A.DAT", "B.DAT", "C.DAT", "D.DAT", "E.DAT"});
    EXPECT_EQ(Select(rig, "DATA\\*.DAT", c.script), c.chosen) << c.script;
  }
}

TEST(Selector, OneMatchIsChosenWithoutAWindow) {
  Rig rig;
  MakeFiles(rig, "DATA", {"Only.dat", "Other.txt"});
  const std::string dir = DosPath(rig.dir.Path()) + "\\DATA";
  std::string chosen = Select(rig, dir + "\\*.dat", "");
  EXPECT_EQ(chosen, Upper(dir) + "\\Only.dat");
  EXPECT_TRUE(rig.keyboard.seen.empty());
  // The upper-case directory still names the file.
  EXPECT_EQ(rig.fs.ReadText(chosen), "x");
}

TEST(Selector, ADirectoryPatternListsEveryPlainFile) {
  Rig rig;
  MakeFiles(rig, "DATA", {"A.DAT", "B.TXT", "NOEXT"});
  std::filesystem::create_directory(rig.dir.Path() + "/DATA/SUB");
  EXPECT_EQ(Select(rig, "DATA", "{End}{Enter}"), "DATA\\NOEXT");
  const std::string& shown = rig.SeenAt(0);
  EXPECT_EQ(Rig::RowOf(shown, 16).substr(35, 9), " DATA\\*.*");
  EXPECT_EQ(Rig::RowOf(shown, 17).substr(13, 48),
            "A.DAT         B.TXT         NOEXT               ");
}

TEST(Selector, DriveAndRootForms) {
  Rig rig;
  // A drive and colon alone is the drive's root; with a name after the colon a "\" is put
  // in. The root's listing holds only directories here, so nothing matches.
  EXPECT_EQ(Select(rig, "C:zzzz*.q", "{Esc}"), "");
  EXPECT_NE(rig.SeenAt(0).find("No match found  Press <Esc>"), std::string::npos);
}

TEST(Selector, MessagesEndTheSelection) {
  struct Case {
    const char* pattern;
    const char* message;
  } cases[] = {
      {"NOPE\\*.DAT", "Illegal drive or directory"},
      {"D:\\*.DAT", "Illegal drive or directory"},
      {"DATA\\ABCDEFGHI.DAT", "Not a legal filename"},
      {"DATA\\A+B.DAT", "Not a legal filename"},
      {"DATA\\*.XYZ", "No match found"},
  };
  for (const auto& c : cases) {
    Rig rig;
    MakeFiles(rig, "DATA", {"A.DAT", "B.DAT"});
    EXPECT_EQ(Select(rig, c.pattern, "x{Esc}"), "") << c.pattern;
    // The box, centred on row 16, waits for Esc (the x is ignored).
    const std::string text = std::string(c.message) + "  Press <Esc>";
    const int width = static_cast<int>(text.size()) + 4;
    EXPECT_EQ(Rig::RowOf(rig.SeenAt(1), 16).substr(40 - width / 2 + 1, text.size()), text)
        << c.pattern;
    EXPECT_EQ(rig.keyboard.Remaining(), 0u);
  }
}

TEST(Selector, TitleIsCutToFiftyCharacters) {
  EXPECT_EQ(SelectorTitle("C:\\", "*.DAT"), " C:\\*.DAT");
  EXPECT_EQ(SelectorTitle("c:\\data", "*.dat"), " C:\\DATA\\*.DAT");
  const std::string longDir = "C:\\" + std::string(60, 'a');
  const std::string title = SelectorTitle(longDir, "*.DAT");
  EXPECT_EQ(title.size(), 50u);
  EXPECT_EQ(title, " C:\\" + std::string(45, 'A') + " ");
}

}  // namespace
}  // namespace zd
