// Scenario tests of the Orbs, Directory and Colours dialogs.
#include "shell/options.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "shell/dispatch.h"
#include "shell/mainscreen.h"
#include "shell/menus.h"
#include "tests/support/rig.h"

namespace zd {
namespace {

using test::Rig;

std::string At(const std::string& dump, int row, int col, size_t len) {
  return Rig::RowOf(dump, row).substr(col - 1, len);
}

// A program at its main screen (Files menu open) started from the given zd.ini.
struct Desk {
  explicit Desk(const std::string& settings) {
    rig.dir.WriteFile("zd.ini", settings);
    StartUp(rig.program, {});
    DrawFreshMainScreen(rig.program);
    // Forget the glyphs start-up loaded, so that a test sees which set the dialog loads.
    for (auto& g : rig.program.wheel.glyphs) g = {};
  }
  After Run(int command, const std::string& keys) {
    rig.keyboard.Add(keys);
    After after = RunCommand(rig.program, command);
    EXPECT_EQ(rig.keyboard.Remaining(), 0u) << keys;
    return after;
  }
  Rig rig;
};

constexpr const char* kStart = "5,1,113,31,1,15,\"\",12,3,15\r\n";

TEST(OrbsDialog, AnswersAndTheirBlankDefaults) {
  struct Case {
    std::string keys;
    int major, minor, harmonic, mode;
    int glyphWidth;  // width of the Sun glyph loaded: 16 ".gly", 8 ".ega", 0 none loaded
  } cases[] = {
      {"{Enter}{Enter}{Enter}{Enter}", 7, 2, 9, 2, 16},
      // An orb that does not read is 0; a screen name not in the table is asked again; the
      // mode did not change, so no glyphs are loaded.
      {"8{Enter}3{Enter}x{Enter}XYZ{Enter}vga{Enter}", 8, 3, 0, 12, 0},
      // Halves round to the even neighbour.
      {"2.5{Enter}3.5{Enter}11{Enter}ega{Enter}", 2, 4, 11, 9, 8},
      // Mode 0 loads nothing.
      {"{Enter}{Enter}{Enter}mda{Enter}", 7, 2, 9, 0, 0},
      {"{Enter}{Enter}{Enter}Her{Enter}", 7, 2, 9, 0, 0},
      // "MCG" is stored as mode 2 once its glyphs (the ".gly" set) are loaded.
      {"{Enter}{Enter}{Enter}MCG{Enter}", 7, 2, 9, 2, 16},
  };
  for (const auto& c : cases) {
    Desk d(kStart);
    EXPECT_EQ(d.Run(33, c.keys), After::kRestoreBar);
    const Settings& s = d.rig.program.settings;
    EXPECT_EQ(s.majorOrb, c.major) << c.keys;
    EXPECT_EQ(s.minorOrb, c.minor) << c.keys;
    EXPECT_EQ(s.harmonic, c.harmonic) << c.keys;
    EXPECT_EQ(s.screenMode, c.mode) << c.keys;
    EXPECT_EQ(d.rig.program.wheel.glyphs[1][0], c.glyphWidth) << c.keys;
    // The colours and the directory are untouched, in memory and in the file.
    EXPECT_EQ(s.desktopText, 15);
    EXPECT_EQ(s.reportColour, 15);
    EXPECT_EQ(d.rig.dir.ReadFile("zd.ini"),
              std::to_string(c.major) + "," + std::to_string(c.minor) + ",113,31,1,15,\"\"," +
                  std::to_string(c.mode) + "," + std::to_string(c.harmonic) + ",15\r\n")
        << c.keys;
    EXPECT_EQ(d.rig.sound.WarningBeeps(), 0) << c.keys;
    EXPECT_EQ(d.rig.windows.OpenCount(), 1) << c.keys;
  }
}

TEST(OrbsDialog, EscInAnyRowLeavesWithoutAChange) {
  // Esc is not an empty Enter: no default is stored, zd.ini is not rewritten, and the
  // glyphs are not reloaded.
  for (const std::string keys :
       {"{Esc}", "8{Esc}", "8{Enter}{Esc}", "8{Enter}3{Enter}{Esc}",
        "8{Enter}3{Enter}4{Enter}{Esc}", "{Enter}{Enter}{Enter}XYZ{Enter}{Esc}"}) {
    Desk d(kStart);
    const Settings before = d.rig.program.settings;
    EXPECT_EQ(d.Run(33, keys), After::kRestoreBar);
    EXPECT_EQ(d.rig.program.settings, before) << keys;
    EXPECT_EQ(d.rig.dir.ReadFile("zd.ini"), kStart) << keys;
    EXPECT_FALSE(d.rig.program.wheel.glyphReload) << keys;
    EXPECT_EQ(d.rig.program.wheel.glyphs[1][0], 0) << keys;  // no glyph set loaded
    EXPECT_EQ(d.rig.windows.OpenCount(), 1) << keys;         // the dialog closed, the menu open
  }
}

TEST(OrbsDialog, ShowsTheCurrentValuesBesideTheFields) {
  Desk d(kStart);
  d.Run(33, "{Enter}{Enter}{Enter}{Enter}");
  const std::string& shown = d.rig.SeenAt(3);  // while the screen mode is asked
  EXPECT_EQ(At(shown, 10, 6, 27), "\xDA" + std::string(24, '\xC4') + "\xBF ");
  EXPECT_EQ(At(shown, 11, 6, 26), "\xB3Major" + std::string(17, ' ') + "5 \xB3");
  EXPECT_EQ(At(shown, 12, 7, 24), "Minor" + std::string(16, ' ') + " 1 ");
  EXPECT_EQ(At(shown, 13, 7, 24), "Harmonic" + std::string(13, ' ') + " 3 ");
  EXPECT_EQ(At(shown, 14, 7, 24), "Screen" + std::string(15, ' ') + "VGA");
  EXPECT_EQ(At(shown, 15, 6, 27), "\xC0" + std::string(24, '\xC4') + "\xD9 ");
}

TEST(OrbsDialog, TheWrittenFileReadsBackLikeTheErrorTrapsForm) {
  Desk d(kStart);
  d.Run(33, "6{Enter}{Enter}{Enter}{Enter}");
  const Settings afterDialog = d.rig.program.settings;
  WriteSettingsPerLine(d.rig.program);
  d.rig.program.settings = Settings{};
  ReadSettings(d.rig.program);
  EXPECT_EQ(d.rig.program.settings, afterDialog);
  EXPECT_EQ(afterDialog, (Settings{6, 2, 113, 31, 1, 15, "", 2, 9, 15}));
}

TEST(DirectoryDialog, ABlankAnswerChangesNothing) {
  Desk d(test::kTestSettings);
  EXPECT_EQ(d.Run(21, "{Enter}"), After::kNothing);
  EXPECT_EQ(d.rig.program.settings.directory, "");
  EXPECT_EQ(d.rig.dir.ReadFile("zd.ini"), test::kTestSettings);
  EXPECT_EQ(d.rig.windows.OpenCount(), 1);
}

TEST(DirectoryDialog, AnExistingDirectoryIsWrittenAsTyped) {
  Desk d(test::kTestSettings);
  std::filesystem::create_directory(d.rig.dir.Path() + "/CHARTS");
  const std::string before = d.rig.fs.CurrentDirectory();
  EXPECT_EQ(d.Run(21, "CHARTS{Enter}"), After::kRestoreBar);
  EXPECT_EQ(d.rig.program.settings.directory, "CHARTS" + std::string(15, ' '));
  EXPECT_EQ(d.rig.dir.ReadFile("zd.ini"), "7,2,113,31,1,15,\"CHARTS               \",12,9,15\r\n");
  EXPECT_EQ(d.rig.fs.CurrentDirectory(), before);
  EXPECT_EQ(d.rig.windows.OpenCount(), 1);
}

TEST(DirectoryDialog, AMissingDirectoryIsReportedAndTheOldOneKept) {
  Desk d("7,2,113,31,1,15,\"OLD\",12,9,15\r\n");
  std::filesystem::create_directory(d.rig.dir.Path() + "/OLD");
  EXPECT_EQ(d.Run(21, "NOPE{Esc}"), After::kNothing);  // Esc in the field cancels
  EXPECT_EQ(d.Run(21, "NOPE{Enter}x{Esc}"), After::kRestoreBar);
  const std::string& box = d.rig.SeenAt(d.rig.keyboard.seen.size() - 2);
  EXPECT_NE(Rig::RowOf(box, 16).find("No such directory  Press <Esc>"), std::string::npos);
  EXPECT_EQ(d.rig.program.settings.directory, "OLD");
  EXPECT_EQ(d.rig.dir.ReadFile("zd.ini"), "7,2,113,31,1,15,\"OLD\",12,9,15\r\n");
  EXPECT_EQ(d.rig.windows.OpenCount(), 1);
}

TEST(ColoursDialog, ColourRulesAndAttributeArithmetic) {
  // Window attribute = background * 16 + foreground, highlight = the two exchanged (the new
  // background only up to 7), written out by hand per case.
  struct Case {
    std::string keys;
    int windowAttr, highlightAttr, desktop, report;
  } cases[] = {
      {"15{Enter}1{Enter}", 1 * 16 + 15, 7 * 16 + 1, 15, 1},  // white on blue: 31 and 113
      {"4{Enter}4{Enter}", 7 * 16 + 9, 1 * 16 + 15, 9, 15},   // equal: 9 and 15
      {"1{Enter}{Enter}", 0 * 16 + 1, 1 * 16 + 0, 1, 0},      // a blank background is 0
      {"20{Enter}3{Enter}", 3 * 16 + 9, 1 * 16 + 3, 9, 3},    // foreground out of range: 9
      {"2{Enter}-1{Enter}", 7 * 16 + 2, 2 * 16 + 15, 2, 15},  // background out of range: 15
      {"0{Enter}7{Enter}", 7 * 16 + 0, 0 * 16 + 7, 0, 7},     // zero is taken
      // The range rules come after the equality rule, so they can make the two equal.
      {"15{Enter}16{Enter}", 7 * 16 + 15, 7 * 16 + 15, 15, 15},
  };
  for (const auto& c : cases) {
    Desk d(test::kTestSettings);
    OpenMenu(d.rig.program, 7);
    EXPECT_EQ(d.Run(211, c.keys), After::kRedraw) << c.keys;
    const Settings& s = d.rig.program.settings;
    EXPECT_EQ(s.windowAttr, c.windowAttr) << c.keys;
    EXPECT_EQ(s.highlightAttr, c.highlightAttr) << c.keys;
    EXPECT_EQ(s.desktopBackground, c.desktop) << c.keys;
    EXPECT_EQ(s.reportColour, c.report) << c.keys;
    EXPECT_EQ(s.desktopText, 15) << c.keys;
    EXPECT_EQ(d.rig.dir.ReadFile("zd.ini"),
              "7,2," + std::to_string(c.highlightAttr) + "," + std::to_string(c.windowAttr) + "," +
                  std::to_string(c.desktop) + ",15,\"\",12,9," + std::to_string(c.report) + "\r\n")
        << c.keys;
    // Before the redraw: the dialog and the menu are closed, the desktop cleared in the
    // report colour on the new background, the bar written in the new window attribute.
    EXPECT_EQ(d.rig.windows.OpenCount(), 0) << c.keys;
    EXPECT_EQ(d.rig.screen.At(12, 40).attr, c.highlightAttr) << c.keys;
    EXPECT_EQ(d.rig.screen.At(3, 52).ch, ' ') << c.keys;
    EXPECT_EQ(d.rig.screen.At(1, 4).attr, c.windowAttr) << c.keys;
    EXPECT_EQ(d.rig.screen.Row(1).substr(0, 12), "   Files  Da") << c.keys;
  }
}

TEST(ColoursDialog, ABlankForegroundChangesNothing) {
  Desk d(test::kTestSettings);
  OpenMenu(d.rig.program, 7);
  const Settings before = d.rig.program.settings;
  EXPECT_EQ(d.Run(211, "{Enter}"), After::kRestoreBar);
  const std::string& shown = d.rig.SeenAt(0);
  EXPECT_EQ(At(shown, 6, 23, 30), "Enter numbers between 1 and 15");
  EXPECT_EQ(At(shown, 8, 23, 17), "Foreground colour");
  EXPECT_EQ(d.rig.program.settings, before);
  EXPECT_EQ(d.rig.dir.ReadFile("zd.ini"), test::kTestSettings);
  EXPECT_EQ(d.rig.windows.OpenCount(), 1);
}

TEST(ColoursDialog, EscAtEitherColourChangesNothing) {
  for (const std::string keys : {"{Esc}", "4{Esc}", "4{Enter}{Esc}", "4{Enter}1{Esc}"}) {
    Desk d(test::kTestSettings);
    OpenMenu(d.rig.program, 7);
    const Settings before = d.rig.program.settings;
    const std::string desktop = d.rig.screen.Dump(true);
    EXPECT_EQ(d.Run(211, keys), After::kRestoreBar) << keys;
    EXPECT_EQ(d.rig.program.settings, before) << keys;
    EXPECT_EQ(d.rig.dir.ReadFile("zd.ini"), test::kTestSettings) << keys;
    EXPECT_EQ(d.rig.screen.Dump(true), desktop) << keys;
    EXPECT_EQ(d.rig.windows.OpenCount(), 1) << keys;
  }
}

TEST(DirectoryDialog, EscChangesNothing) {
  for (const std::string keys : {"{Esc}", "CHARTS{Esc}"}) {
    Desk d(test::kTestSettings);
    std::filesystem::create_directory(d.rig.dir.Path() + "/CHARTS");
    EXPECT_EQ(d.Run(21, keys), After::kNothing) << keys;
    EXPECT_EQ(d.rig.program.settings.directory, "") << keys;
    EXPECT_EQ(d.rig.dir.ReadFile("zd.ini"), test::kTestSettings) << keys;
  }
}

TEST(ColoursDialog, TheMainScreenIsRedrawnInTheNewColours) {
  Rig rig;
  rig.keyboard.Add("{Alt-O}{Down}{Enter}4{Enter}4{Enter}{Home}{Up}{Enter}y");
  ASSERT_EQ(RunProgram(rig.program, {}), 0);
  const std::string& redrawn = rig.SeenAt(7);  // the first key after the dialog
  EXPECT_EQ(Rig::RowOf(redrawn, 3).substr(0, 22), " \xB3 Load          F2 \xB3 ");
  EXPECT_EQ(rig.program.settings.windowAttr, 121);
  EXPECT_EQ(rig.screen.At(1, 60).attr, 121);
  EXPECT_EQ(rig.screen.At(12, 40).attr, MakeAttr(15, 9));  // desktop text on background 9
}

}  // namespace
}  // namespace zd
