// What a failure must leave as it was: the chart and the stored settings after the error
// trap, and the files an append failed on.
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <csignal>
#include <string>

#include "files/chartfile.h"
#include "platform/errors.h"
#include "platform/printer.h"
#include "shell/dispatch.h"
#include "shell/mainscreen.h"
#include "tests/support/rig.h"

namespace zd {
namespace {

using test::Rig;

// A program at its main screen with Anna's chart loaded, then a file error through the
// trap (its message box closed by Esc).
struct Trapped {
  Trapped() {
    StartUp(rig.program, {});
    DrawFreshMainScreen(rig.program);
    std::string error;
    EXPECT_TRUE(test::LoadChartText(rig.program, test::kAnnaChart, error)) << error;
    rig.program.run.activity = Activity::kSave;
    rig.keyboard.Add("{Esc}");
    ErrorTrap(rig.program, RunError(ErrorKind::kFileWrite, "Cannot write A.DAT: No space"));
  }
  After Run(int command, const std::string& keys) {
    rig.keyboard.Add(keys);
    return RunCommand(rig.program, command);
  }
  Rig rig;
};

// The trap once renamed the chart "No data" while it stayed computed, and a retried Put
// wrote "No data" into the file.
TEST(TrapKeepsData, TheChartKeepsItsNameAndARetriedPutWritesIt) {
  Trapped t;
  const Program& p = t.rig.program;
  EXPECT_EQ(p.chart.computed, true);
  EXPECT_EQ(p.chart.record.nameNotes, "Anna");
  EXPECT_EQ(p.chart.tables.Positions[1], 280.5);
  t.Run(17, "A{Enter}");  // Put under the name A
  const std::string saved = t.rig.dir.ReadFile("A.DAT");
  EXPECT_NE(saved.find(",\"Anna\","), std::string::npos) << saved;
  EXPECT_EQ(saved.find("No data"), std::string::npos) << saved;
}

// Without a chart the status line still says "No data" after the trap.
TEST(TrapKeepsData, WithoutAChartTheNameIsNoData) {
  Rig rig;
  StartUp(rig.program, {});
  DrawFreshMainScreen(rig.program);
  rig.program.chart.record.nameNotes = "half typed";
  rig.keyboard.Add("{Esc}");
  ErrorTrap(rig.program, RunError(ErrorKind::kFileWrite, "Cannot write A.DAT: No space"));
  EXPECT_EQ(rig.program.chart.record.nameNotes, "No data");
}

// The trap's screen mode 2 stays in memory: the Directory and Orbs saves once wrote it to
// zd.ini. Choosing another screen type stores that one.
TEST(TrapKeepsData, TheForcedScreenModeIsNeverStoredUnlessChosen) {
  Trapped t;
  Program& p = t.rig.program;
  ASSERT_EQ(p.settings.screenMode, 2);
  std::filesystem::create_directory(t.rig.dir.Path() + "/CHARTS");
  t.Run(21, "CHARTS{Enter}");  // Directory
  EXPECT_EQ(t.rig.dir.ReadFile("zd.ini"), "7,2,113,31,1,15,\"CHARTS               \",12,9,15\r\n");
  EXPECT_EQ(p.settings.screenMode, 2);
  // Orbs with the screen row left as shown (CGA, the mode in force): still not stored.
  t.Run(33, "5{Enter}{Enter}{Enter}{Enter}");
  EXPECT_EQ(t.rig.dir.ReadFile("zd.ini"), "5,2,113,31,1,15,\"CHARTS               \",12,9,15\r\n");
  EXPECT_EQ(p.settings.screenMode, 2);
  EXPECT_EQ(p.settings.majorOrb, 5);
  // A second error keeps the first stored mode.
  t.rig.keyboard.Add("{Esc}");
  ErrorTrap(p, RunError(ErrorKind::kFileWrite, "Cannot write B.DAT: No space"));
  t.Run(33, "{Enter}{Enter}{Enter}{Enter}");
  EXPECT_EQ(t.rig.dir.ReadFile("zd.ini"), "7,2,113,31,1,15,\"CHARTS               \",12,9,15\r\n");
  // Choosing EGA stores it, and from then on the mode in memory is the stored one.
  t.Run(33, "{Enter}{Enter}{Enter}ega{Enter}");
  EXPECT_EQ(t.rig.dir.ReadFile("zd.ini"), "7,2,113,31,1,15,\"CHARTS               \",9,9,15\r\n");
  EXPECT_EQ(p.settings.screenMode, 9);
  EXPECT_FALSE(p.run.storedScreenMode.has_value());
}

// Adding a town on a full disk once left the stub "PARIS   " without its line end, and a
// later lookup of PARIS took the previous record's longitude from it.
TEST(AppendKeepsFiles, AnAppendCutShortLeavesTheFileAsItWas) {
  Rig rig;
  const std::string towns = "LONDON          51N30 000W10\r\n";
  rig.dir.WriteFile("towns2.nec", towns);
  rig.dir.WriteFile("run.BCH", "Anna      01/03/199012:3051N30000W10\r\n");
  {
    test::FullDisk full(towns.size() + 8);
    EXPECT_THROW(rig.fs.AppendText("towns2.nec", "PARIS           48N52 002E20\r\n"), RunError);
    EXPECT_THROW(rig.fs.AppendText("run.BCH", "Carl      31/12/199923:5941N5412E29\r\n"), RunError);
  }
  EXPECT_EQ(rig.dir.ReadFile("towns2.nec"), towns);
  EXPECT_EQ(rig.dir.ReadFile("run.BCH"), "Anna      01/03/199012:3051N30000W10\r\n");
  rig.fs.AppendText("towns2.nec", "PARIS           48N52 002E20\r\n");
  EXPECT_EQ(rig.dir.ReadFile("towns2.nec"), towns + "PARIS           48N52 002E20\r\n");
}

TEST(AppendKeepsFiles, APrintJobCutShortLeavesThePrinterFileAsItWas) {
  test::TempDir dir;
  std::filesystem::create_directory(dir.Path() + "/bin");  // no lp in it
  dir.WriteFile(kPrinterFile, "first job\r\n");
  SpoolerPrinter printer(kPrinterFile, dir.Path() + "/bin");
  {
    test::FullDisk full(20);
    EXPECT_THROW(printer.PrintJob({"a line of the second job, longer than the room"}), RunError);
  }
  EXPECT_EQ(dir.ReadFile(kPrinterFile), "first job\r\n");
}

}  // namespace
}  // namespace zd
