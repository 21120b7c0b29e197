// A working directory that holds nothing of its own: the program reads the installation
// data folder, and writes into the working directory only what it saves.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>

#include "shell/dispatch.h"
#include "shell/mainscreen.h"
#include "shell/menus.h"
#include "tests/support/rig.h"

namespace zd {
namespace {

std::set<std::string> Entries(const std::string& dir) {
  std::set<std::string> names;
  for (const auto& e : std::filesystem::directory_iterator(dir)) names.insert(e.path().filename());
  return names;
}

TEST(InstallationData, AnEmptyFolderGetsOnlyWhatTheProgramSaves) {
  test::TempDir installed;
  installed.WriteFile("zd.ini", test::kTestSettings);
  installed.WriteFile("zd2.arr", test::TestNameTables());
  installed.WriteFile("towns2.nec", "LONDON          51N30 000W10\r\n");
  test::CopyGlyphSets(installed.Path());

  test::Rig rig(false);
  rig.fs.UseInstallData(installed.Path(), {});
  StartUp(rig.program, {});
  DrawFreshMainScreen(rig.program);  // reads zd2.arr from the installation
  EXPECT_TRUE(Entries(rig.dir.Path()).empty());

  // A chart at a town the gazetteer lacks, added: towns2.nec is copied, then extended.
  OpenMenu(rig.program, 2);
  rig.keyboard.Add(
      "Smith{Enter}12:00{Enter}01/03/1990{Enter}Nowhere{Enter}51N30{Enter}000W10{Enter}"
      "y{Enter}y");
  RunCommand(rig.program, 35);
  EXPECT_TRUE(rig.program.chart.computed);
  EXPECT_EQ(Entries(rig.dir.Path()), (std::set<std::string>{"towns2.nec"}));
  EXPECT_EQ(rig.dir.ReadFile("towns2.nec"),
            "LONDON          51N30 000W10\r\nNOWHER          51N30 000W10\r\n");
  EXPECT_EQ(installed.ReadFile("towns2.nec"), "LONDON          51N30 000W10\r\n");

  // Saving the settings writes zd.ini there, and nothing else.
  std::filesystem::create_directory(rig.dir.Path() + "/CHARTS");
  rig.keyboard.Add("CHARTS{Enter}");
  RunCommand(rig.program, 21);
  EXPECT_EQ(Entries(rig.dir.Path()), (std::set<std::string>{"CHARTS", "towns2.nec", "zd.ini"}));
  EXPECT_EQ(rig.dir.ReadFile("zd.ini"), "7,2,113,31,1,15,\"CHARTS               \",12,9,15\r\n");
  EXPECT_EQ(installed.ReadFile("zd.ini"), test::kTestSettings);
}

}  // namespace
}  // namespace zd
