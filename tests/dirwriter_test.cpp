// The directory writer of batch runs: names found whatever their case, nothing left behind.
#include <gtest/gtest.h>

#include <filesystem>

#include "files/dirwriter.h"
#include "platform/errors.h"
#include "tests/rig.h"

namespace zd {
namespace {

std::vector<std::string> Names(const std::string& dir) {
  std::vector<std::string> names;
  for (const auto& e : std::filesystem::directory_iterator(dir))
    names.push_back(e.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

TEST(DirectoryWriter, NewAndExistingNames) {
  test::TempDir dir;
  std::filesystem::create_directory(dir.Path() + "/Out");
  dir.WriteFile("Out/anna.dat", "old");
  FileSystem fs;
  DirectoryWriter writer(fs, "OUT");
  writer.WriteText("ANNA.DAT", "new anna");  // replaces the file of another letter case
  writer.WriteText("Bob.DAT", "bob");        // a new file keeps the case it was given
  writer.WriteText("BOB.DAT", "bob again");  // found again though written in this run
  EXPECT_EQ(Names(dir.Path() + "/Out"), (std::vector<std::string>{"Bob.DAT", "anna.dat"}));
  EXPECT_EQ(dir.ReadFile("Out/anna.dat"), "new anna");
  EXPECT_EQ(dir.ReadFile("Out/Bob.DAT"), "bob again");

  DirectoryWriter here(fs, "");
  here.WriteText("c.DAT", "c");
  EXPECT_EQ(dir.ReadFile("c.DAT"), "c");
  EXPECT_THROW(DirectoryWriter missing(fs, "MISSING"), RunError);
}

}  // namespace
}  // namespace zd
