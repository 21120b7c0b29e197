// The printer device: the spooler when `lp` is on the search path, the printer file
// otherwise, and a clear device error when either fails.
#include "platform/printer.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>

#include "platform/errors.h"
#include "tests/support/rig.h"

namespace zd {
namespace {

using test::TempDir;

void WriteScript(const TempDir& dir, const std::string& name, const std::string& body,
                 bool executable = true) {
  dir.WriteFile(name, "#!/bin/sh\n" + body);
  chmod((dir.Path() + "/" + name).c_str(), executable ? 0755 : 0644);
}

const std::vector<std::string> kJob = {" Moon: 12\xF8 3' 4 ", "", "\xBA end"};

TEST(Printer, WithoutASpoolerTheJobIsAppendedToThePrinterFile) {
  TempDir dir;
  std::filesystem::create_directory(dir.Path() + "/bin");  // no lp in it
  SpoolerPrinter printer(kPrinterFile, dir.Path() + "/bin");
  EXPECT_EQ(printer.FindSpooler(), "");
  printer.PrintJob(kJob);
  printer.PrintJob({"second"});
  // Code page 437 becomes UTF-8 (248 the degree sign, 186 the double bar); CR LF line ends.
  EXPECT_EQ(dir.ReadFile("PRINTER.TXT"),
            " Moon: 12\xC2\xB0 3' 4 \r\n\r\n\xE2\x95\x91 end\r\nsecond\r\n");
}

TEST(Printer, AJobWhoseLastLineIsLeftOpenEndsWithoutItsLineEnd) {
  TempDir dir;
  std::filesystem::create_directory(dir.Path() + "/bin");
  SpoolerPrinter file(kPrinterFile, dir.Path() + "/bin");
  file.PrintJob({"asterism \xBA", " Sun 1\xF8"}, false);
  EXPECT_EQ(dir.ReadFile("PRINTER.TXT"), "asterism \xE2\x95\x91\r\n Sun 1\xC2\xB0");
  // The next job starts on a line of its own.
  file.PrintJob({"next"});
  EXPECT_EQ(dir.ReadFile("PRINTER.TXT"), "asterism \xE2\x95\x91\r\n Sun 1\xC2\xB0\r\nnext\r\n");
  WriteScript(dir, "bin/lp", "cat > '" + dir.Path() + "/job'\n");
  SpoolerPrinter spooler(kPrinterFile, dir.Path() + "/bin");
  spooler.PrintJob({"a", "b"}, false);
  EXPECT_EQ(dir.ReadFile("job"), "a\nb");
}

TEST(Printer, TheSpoolerReadsTheJobOnItsInput) {
  TempDir dir;
  std::filesystem::create_directory(dir.Path() + "/bin");
  WriteScript(dir, "bin/lp", "echo request id is lp-1 ; cat > '" + dir.Path() + "/job'\n");
  SpoolerPrinter printer(kPrinterFile, "/nonexistent:" + dir.Path() + "/bin");
  EXPECT_EQ(printer.FindSpooler(), dir.Path() + "/bin/lp");
  printer.PrintJob(kJob);
  EXPECT_EQ(dir.ReadFile("job"), " Moon: 12\xC2\xB0 3' 4 \n\n\xE2\x95\x91 end\n");
  EXPECT_FALSE(dir.Has("PRINTER.TXT"));
}

TEST(Printer, ASpoolerThatFailsRaisesADeviceErrorWithItsReason) {
  TempDir dir;
  std::filesystem::create_directory(dir.Path() + "/bin");
  WriteScript(dir, "bin/lp", "echo 'lp: Error - no default destination available.' >&2\nexit 1\n");
  SpoolerPrinter printer(kPrinterFile, dir.Path() + "/bin");
  try {
    printer.PrintJob(kJob);
    FAIL() << "no error";
  } catch (const RunError& e) {
    EXPECT_EQ(e.kind(), ErrorKind::kDevice);
    EXPECT_STREQ(e.what(), "Printer: lp: Error - no default destination available.");
  }
  // Silent failure: the status names it.
  WriteScript(dir, "bin/lp", "exit 3\n");
  try {
    printer.PrintJob(kJob);
    FAIL() << "no error";
  } catch (const RunError& e) {
    EXPECT_EQ(e.kind(), ErrorKind::kDevice);
    EXPECT_STREQ(e.what(), "Printer: lp ended with status 3");
  }
}

TEST(Printer, ANonExecutableLpIsNotASpooler) {
  TempDir dir;
  std::filesystem::create_directory(dir.Path() + "/bin");
  WriteScript(dir, "bin/lp", "exit 0\n", false);
  SpoolerPrinter printer(kPrinterFile, dir.Path() + "/bin");
  EXPECT_EQ(printer.FindSpooler(), "");
}

TEST(Printer, APrinterFileThatCannotBeWrittenRaisesADeviceError) {
  TempDir dir;
  std::filesystem::create_directory(dir.Path() + "/bin");
  std::filesystem::create_directory(dir.Path() + "/PRINTER.TXT");  // a directory in its way
  SpoolerPrinter printer(kPrinterFile, dir.Path() + "/bin");
  try {
    printer.PrintJob(kJob);
    FAIL() << "no error";
  } catch (const RunError& e) {
    EXPECT_EQ(e.kind(), ErrorKind::kDevice);
    EXPECT_EQ(std::string(e.what()).rfind("Printer file PRINTER.TXT: ", 0), 0u) << e.what();
  }
}

}  // namespace
}  // namespace zd
