// The file utilities: renaming chart data and batch files, driven by keys.
#include <gtest/gtest.h>

#include "shell/mainscreen.h"
#include "tests/support/rig.h"

namespace zd {
namespace {

using test::Rig;

constexpr const char* kQuit = "{Home}{Up}{Enter}y";
// Other menu, first item: Utilities.
constexpr const char* kUtilities = "{Alt-O}{Enter}";

TEST(Utilities, MenuWindowAndNewNameDialog) {
  Rig rig;
  rig.dir.WriteFile("ANNA.DAT", "anna");
  ASSERT_EQ(RunKeys(rig, std::string(kUtilities) + "1carl{Enter}" + kQuit), 0);
  const std::string& menu = rig.SeenAt(2);  // the key "1" is read
  EXPECT_EQ(Rig::RowOf(menu, 6).substr(39, 25), "\xC9" + std::string(23, '\xCD') + "\xBB");
  EXPECT_EQ(Rig::RowOf(menu, 7).substr(41, 20), "1. Rename a DAT file");
  EXPECT_EQ(Rig::RowOf(menu, 8).substr(41, 20), "2. Rename a BCH file");
  // One .DAT file: chosen without a window, then "New Name" at row 9, column 32.
  const std::string& dialog = rig.SeenAt(3);
  EXPECT_EQ(Rig::RowOf(dialog, 9).substr(28, 12), "\xC9\xCD\xCDNew Name\xBB");
  EXPECT_FALSE(rig.dir.Has("ANNA.DAT"));
  EXPECT_EQ(rig.dir.ReadFile("carl.DAT"), "anna");
  EXPECT_EQ(rig.program.run.activity, Activity::kNone);
  EXPECT_EQ(rig.program.files.currentFile.substr(rig.program.files.currentFile.size() - 9),
            "\\ANNA.DAT");
}

TEST(Utilities, RenamingOntoAnExistingNameChangesNeither) {
  Rig rig;
  rig.dir.WriteFile("ANNA.DAT", "anna");
  rig.dir.WriteFile("BOB.DAT", "bob");
  // Two files: the selector's window, Anna first; the new name is Bob's.
  ASSERT_EQ(RunKeys(rig, std::string(kUtilities) + "1{Enter}bob{Enter}{Esc}" + kQuit), 0);
  const int shown = SeenIndex(rig, "Same name exists  Press <Esc>");
  ASSERT_NE(shown, -1);
  // The trap closed the "New Name" and menu windows before its box.
  EXPECT_EQ(Rig::RowOf(rig.SeenAt(shown), 7).find("Rename a DAT"), std::string::npos);
  EXPECT_EQ(Rig::RowOf(rig.SeenAt(shown), 9).find("New Name"), std::string::npos);
  EXPECT_EQ(rig.dir.ReadFile("ANNA.DAT"), "anna");
  EXPECT_EQ(rig.dir.ReadFile("BOB.DAT"), "bob");
  EXPECT_EQ(rig.program.run.activity, Activity::kNone);
}

TEST(Utilities, RenamesABatchFileInTheDefaultDirectory) {
  Rig rig;
  rig.dir.WriteFile("zd.ini", "7,2,113,31,1,15,\"files\",12,9,15\r\n");
  std::filesystem::create_directory(rig.dir.Path() + "/files");
  rig.dir.WriteFile("files/RUN1.BCH", "lines");
  rig.dir.WriteFile("RUN2.BCH", "other");  // the working directory is not looked at
  ASSERT_EQ(RunKeys(rig, std::string(kUtilities) + "2later{Enter}" + kQuit), 0);
  EXPECT_EQ(rig.dir.ReadFile("files/later.BCH"), "lines");
  EXPECT_FALSE(rig.dir.Has("files/RUN1.BCH"));
  EXPECT_EQ(rig.dir.ReadFile("RUN2.BCH"), "other");
}

TEST(Utilities, TheNewNameStaysInTheDirectory) {
  Rig rig;
  rig.dir.WriteFile("ANNA.DAT", "anna");
  std::filesystem::create_directory(rig.dir.Path() + "/up");
  // "\", "." and ":" are refused with the warning beep.
  ASSERT_EQ(RunKeys(rig, std::string(kUtilities) + "1..\\up\\x:{Enter}" + kQuit), 0);
  EXPECT_EQ(rig.sound.WarningBeeps(), 5);
  EXPECT_EQ(rig.dir.ReadFile("upx.DAT"), "anna");
  EXPECT_TRUE(std::filesystem::is_empty(rig.dir.Path() + "/up"));
}

TEST(Utilities, LeavingChangesNoFile) {
  struct Case {
    const char* keys;
    const char* fileName;  // the current file name afterwards
    const char* message;   // a box shown on the way, or ""
  } cases[] = {
      {"{Esc}", "keep", ""},  // any key but 1 and 2 closes the menu
      {"x", "keep", ""},
      {"{F1}", "keep", ""},
      {"1{Esc}", "", ""},                     // Esc in the selector: no name
      {"1{Enter}{Esc}", "\\ANNA.DAT", ""},    // Esc at "New Name"
      {"1{Enter}{Enter}", "\\ANNA.DAT", ""},  // nothing typed
      {"2{Esc}", "", "No match found"},       // no batch file
  };
  for (const auto& c : cases) {
    Rig rig;
    rig.dir.WriteFile("ANNA.DAT", "anna");
    rig.dir.WriteFile("BOB.DAT", "bob");
    rig.program.files.currentFile = "keep";
    // Start-up does not touch the current file name; Quit must not find a chart to save.
    ASSERT_EQ(RunKeys(rig, std::string(kUtilities) + c.keys + kQuit), 0) << c.keys;
    const std::string& name = rig.program.files.currentFile;
    const std::string want = c.fileName;
    if (want.rfind("\\", 0) == 0) {
      EXPECT_EQ(name.substr(name.size() - std::min(name.size(), want.size())), want) << c.keys;
    } else {
      EXPECT_EQ(name, want) << c.keys;
    }
    EXPECT_EQ(rig.dir.ReadFile("ANNA.DAT"), "anna");
    EXPECT_EQ(rig.dir.ReadFile("BOB.DAT"), "bob");
    if (*c.message) {
      EXPECT_NE(SeenIndex(rig, c.message), -1) << c.keys;
    }
    // The menu window is closed: the Other menu shows again.
    const std::string& last = rig.keyboard.seen.at(rig.keyboard.seen.size() - 4);
    EXPECT_EQ(Rig::RowOf(last, 7).find("Rename"), std::string::npos) << c.keys;
  }
}

}  // namespace
}  // namespace zd
