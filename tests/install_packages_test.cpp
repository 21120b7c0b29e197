// tools/install-packages: which packages it asks for and how, with dpkg-query, id, sudo and
// apt-get replaced by recording stand-ins on a PATH of their own.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>

#include "tests/support/rig.h"

namespace zd {
namespace {

struct Outcome {
  int status = -1;
  std::string err, calls;
};

class InstallScript {
 public:
  InstallScript() {
    bin_ = dir_.Path() + "/bin";
    mkdir(bin_.c_str(), 0755);
    // The real tools the script uses besides the stand-ins.
    for (const char* tool : {"awk", "sh"}) {
      const std::string link =
          "ln -s \"$(command -v " + std::string(tool) + ")\" " + bin_ + "/" + tool;
      EXPECT_EQ(std::system(link.c_str()), 0);
    }
  }
  // A stand-in command: its words go to the calls file, then it runs `body`.
  void Tool(const std::string& name, const std::string& body) {
    const std::string path = bin_ + "/" + name;
    std::ofstream(path) << "#!/bin/sh\nprintf '%s\\n' \"" << name << " $*\" >>" << dir_.Path()
                        << "/calls\n"
                        << body << "\n";
    chmod(path.c_str(), 0755);
  }
  Outcome Run() {
    const std::string command = "PATH=" + bin_ + " /bin/sh " + ZODIORA_SOURCE_DIR +
                                "/tools/install-packages 2>" + dir_.Path() + "/err";
    Outcome o;
    const int status = std::system(command.c_str());
    o.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    o.err = dir_.ReadFile("err");
    o.calls = dir_.ReadFile("calls");
    return o;
  }
  std::string Packages() {
    const std::string command = std::string("/bin/sh ") + ZODIORA_SOURCE_DIR +
                                "/tools/install-packages --list >" + dir_.Path() + "/list";
    EXPECT_EQ(std::system(command.c_str()), 0);
    std::string list = dir_.ReadFile("list"), words;
    for (char c : list) words += c == '\n' ? ' ' : c;
    return words.substr(0, words.size() - 1);
  }

 private:
  test::TempDir dir_;
  std::string bin_;
};

// dpkg-query reporting every package fully installed except `missing` (a sed pattern).
std::string DpkgWithout(const std::string& missing) {
  return "shift 2; for p in \"$@\"; do case $p in " + missing +
         ") ;; *) echo \"ii  $p\" ;; esac; done";
}

TEST(InstallPackages, NothingIsAskedWhenEverythingIsInstalled) {
  InstallScript s;
  s.Tool("dpkg-query", DpkgWithout("zz-none"));
  s.Tool("id", "echo 0");
  s.Tool("apt-get", "exit 0");
  const Outcome o = s.Run();
  EXPECT_EQ(o.status, 0);
  EXPECT_EQ(o.err, "");
  EXPECT_EQ(o.calls.find("apt-get"), std::string::npos) << o.calls;
  // One dpkg-query for all packages.
  EXPECT_EQ(o.calls, "dpkg-query -W -f=${db:Status-Abbrev} ${Package}\\n " + s.Packages() + "\n");
}

TEST(InstallPackages, RootInstallsOnlyTheMissingPackages) {
  InstallScript s;
  s.Tool("dpkg-query", DpkgWithout("tmux|libgtest-dev"));
  s.Tool("id", "echo 0");
  s.Tool("apt-get", "exit 0");
  const Outcome o = s.Run();
  EXPECT_EQ(o.status, 0) << o.err;
  EXPECT_EQ(o.err, "tools/install-packages: installing libgtest-dev tmux\n");
  EXPECT_NE(o.calls.find("apt-get -o DPkg::Lock::Timeout=600 update -qq\n"), std::string::npos)
      << o.calls;
  EXPECT_NE(o.calls.find("apt-get -o DPkg::Lock::Timeout=600 install -y -qq "
                         "--no-install-recommends libgtest-dev tmux\n"),
            std::string::npos)
      << o.calls;
}

TEST(InstallPackages, OthersGoThroughSudo) {
  InstallScript s;
  s.Tool("dpkg-query", DpkgWithout("tzdata"));
  s.Tool("id", "echo 1000");
  s.Tool("sudo", "exec \"$@\"");
  s.Tool("apt-get", "exit 0");
  const Outcome o = s.Run();
  EXPECT_EQ(o.status, 0) << o.err;
  EXPECT_EQ(o.calls.find("sudo sh -c DEBIAN_FRONTEND=noninteractive apt-get"), o.calls.find("sudo"))
      << o.calls;
  EXPECT_NE(o.calls.find("--no-install-recommends tzdata\n"), std::string::npos) << o.calls;
}

TEST(InstallPackages, WithoutRootOrSudoTheExactCommandIsShownAndTheStatusIsOne) {
  InstallScript s;
  s.Tool("dpkg-query", DpkgWithout("cmake|tmux"));
  s.Tool("id", "echo 1000");
  s.Tool("apt-get", "exit 0");
  Outcome o = s.Run();
  EXPECT_EQ(o.status, 1);
  EXPECT_EQ(o.err,
            "tools/install-packages: installing cmake tmux\n"
            "tools/install-packages: could not install the packages; as root, run:\n"
            "  apt-get update && apt-get install -y cmake tmux\n");
  EXPECT_EQ(o.calls.find("apt-get"), std::string::npos) << o.calls;

  // sudo that refuses (no password can be typed): the same message.
  s.Tool("sudo", "exit 1");
  o = s.Run();
  EXPECT_EQ(o.status, 1);
  EXPECT_NE(o.err.find("  apt-get update && apt-get install -y cmake tmux\n"), std::string::npos);
}

// The package list of one purpose, blank-separated with blanks around, and the status.
std::pair<std::string, int> PackagesFor(const std::string& purpose) {
  test::TempDir dir;
  const std::string command = std::string("/bin/sh ") + ZODIORA_SOURCE_DIR +
                              "/tools/install-packages " + purpose + " --list >" + dir.Path() +
                              "/list 2>/dev/null";
  const int status = std::system(command.c_str());
  std::string words = " ";
  for (char c : dir.ReadFile("list")) words += c == '\n' ? ' ' : c;
  return {words, WIFEXITED(status) ? WEXITSTATUS(status) : -1};
}

TEST(InstallPackages, EachPurposeTakesItsOwnPackagesAndThoseItBuildsOn) {
  struct Case {
    const char* purpose;
    bool compiler, tests, clang;
  } cases[] = {
      {"build", true, false, false},
      {"test", true, true, false},
      {"fuzz", true, false, true},
      {"all", true, true, true},
  };
  for (const auto& c : cases) {
    const auto [list, status] = PackagesFor(c.purpose);
    EXPECT_EQ(status, 0) << c.purpose;
    EXPECT_EQ(list.find(" g++ ") != std::string::npos, c.compiler) << c.purpose << list;
    for (const char* p : {" libgtest-dev ", " tmux ", " python3 "})
      EXPECT_EQ(list.find(p) != std::string::npos, c.tests) << c.purpose << p;
    for (const char* p : {" clang ", " libclang-rt-14-dev "})
      EXPECT_EQ(list.find(p) != std::string::npos, c.clang) << c.purpose << p;
  }
  EXPECT_EQ(PackagesFor("everything").second, 2);
}

TEST(InstallPackages, TheDeveloperGuideNamesEveryPackageOfTheScript) {
  InstallScript s;
  std::ifstream in(std::string(ZODIORA_SOURCE_DIR) + "/docs/DEVELOPING.md");
  const std::string readme{std::istreambuf_iterator<char>(in), {}};
  const std::string packages = s.Packages();
  ASSERT_FALSE(packages.empty());
  for (size_t at = 0, end; at < packages.size(); at = end + 1) {
    end = packages.find(' ', at);
    if (end == std::string::npos) end = packages.size();
    const std::string name = packages.substr(at, end - at);
    EXPECT_NE(readme.find("`" + name + "`"), std::string::npos)
        << name << " is installed by tools/install-packages but not named in docs/DEVELOPING.md";
  }
}

}  // namespace
}  // namespace zd
