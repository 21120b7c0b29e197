#include "platform/filesystem.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <vector>

#include "platform/errors.h"
#include "platform/sha256.h"

namespace zd {
namespace {

namespace fs = std::filesystem;

// Each test runs inside a fresh temporary directory, which is also the current directory;
// the previous current directory is restored afterwards.
class FileSystemTest : public ::testing::Test {
 protected:
  void SetUp() override {
    previous_ = fs::current_path();
    char pattern[] = "/tmp/zd-fs-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    root_ = pattern;
    fs::current_path(root_);
  }
  void TearDown() override {
    fs::current_path(previous_);
    fs::remove_all(root_);
  }

  // Writes a host file relative to the temporary directory (directories made as needed).
  void Put(const std::string& rel, const std::string& content = "x") {
    fs::path p = root_ / rel;
    fs::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary) << content;
  }
  std::string Get(const std::string& rel) {
    std::ifstream in(root_ / rel, std::ios::binary);
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
  }
  // Entries of a host directory, sorted, so a test can see every file that exists.
  std::set<std::string> Entries(const std::string& rel = ".") {
    std::set<std::string> names;
    for (const auto& e : fs::directory_iterator(root_ / rel)) names.insert(e.path().filename());
    return names;
  }
  // The DOS form of a host path below the temporary directory.
  std::string Dos(const std::string& rel = "") {
    std::string p = "C:" + (root_ / rel).string();
    if (!rel.empty() && rel.back() == '/') p.pop_back();
    std::replace(p.begin(), p.end(), '/', '\\');
    if (p.back() == '\\' && p.size() > 3) p.pop_back();
    return p;
  }

  template <typename F>
  ErrorKind KindOf(F f) {
    try {
      f();
    } catch (const RunError& e) {
      return e.kind();
    }
    ADD_FAILURE() << "no RunError thrown";
    return ErrorKind::kBadData;
  }

  FileSystem fsys_;
  fs::path previous_, root_;
};

TEST_F(FileSystemTest, FindsExistingNamesWhateverTheirCase) {
  Put("Data/Sun.gly", "sun");
  Put("Data/Sub/moon.EGA", "moon");
  struct Case {
    const char* dos;
    const char* content;
  } cases[] = {
      {"Data\\Sun.gly", "sun"},        {"DATA\\SUN.GLY", "sun"},
      {"data/sun.gly", "sun"},         {"dAtA\\sUn.GlY", "sun"},
      {"data\\sub\\MOON.ega", "moon"}, {"DATA/SUB\\Moon.Ega", "moon"},
      {".\\DATA\\.\\SUN.GLY", "sun"},  {"data\\sub\\..\\sun.gly", "sun"},
      {"C:DATA\\SUN.GLY", "sun"},      {"data\\\\sun.gly", "sun"},
  };
  for (const auto& c : cases) {
    EXPECT_TRUE(fsys_.Exists(c.dos)) << c.dos;
    EXPECT_EQ(fsys_.ReadText(c.dos), c.content) << c.dos;
  }
  // Absolute forms: from the root, with and without the drive.
  std::string abs = Dos("Data/Sun.gly");
  EXPECT_EQ(fsys_.ReadText(abs), "sun");
  EXPECT_EQ(fsys_.ReadText(abs.substr(2)), "sun");
  std::string upper = abs;
  for (size_t i = abs.size() - 12; i < abs.size(); ++i) upper[i] = std::toupper(upper[i]);
  EXPECT_EQ(fsys_.ReadText(upper), "sun") << upper;
  EXPECT_EQ(fsys_.ReadText("c" + abs.substr(1)), "sun");
}

TEST_F(FileSystemTest, HostPathKeepsTheGivenCaseOfNewNames) {
  Put("Charts/old.dat");
  struct Case {
    const char* dos;
    const char* host;
  } cases[] = {
      {"CHARTS\\OLD.DAT", "Charts/old.dat"},
      {"charts\\New.Dat", "Charts/New.Dat"},
      {"Missing\\Sub\\F.TXT", "Missing/Sub/F.TXT"},
      {"C:", "."},
      {"\\", "/"},
      {"C:\\", "/"},
      {"charts\\", "Charts"},
      {"a/b\\c", "a/b/c"},
  };
  for (const auto& c : cases) EXPECT_EQ(fsys_.HostPath(c.dos), c.host) << c.dos;
}

TEST_F(FileSystemTest, AnExactNameWinsOverItsCaseVariants) {
  Put("sun.gly", "lower");
  Put("SUN.GLY", "upper");
  Put("Sun.gly", "mixed");
  EXPECT_EQ(fsys_.ReadText("sun.gly"), "lower");
  EXPECT_EQ(fsys_.ReadText("SUN.GLY"), "upper");
  EXPECT_EQ(fsys_.ReadText("Sun.gly"), "mixed");
  // No exact match: the variant smallest in byte order ("SUN.GLY").
  EXPECT_EQ(fsys_.ReadText("sUN.gly"), "upper");
}

// Names once searched stay known to the adapter; changes made by others must still show.
TEST_F(FileSystemTest, CaseLookupFollowsChangesMadeOutside) {
  Put("dir/first.txt", "1");
  EXPECT_EQ(fsys_.HostPath("DIR\\FIRST.TXT"), "dir/first.txt");
  EXPECT_EQ(fsys_.HostPath("DIR\\LATER.TXT"), "dir/LATER.TXT");

  struct Step {
    const char* action;  // "put", "remove" or "move:NEWNAME"
    const char* host;    // the file acted on, below dir/
    const char* dos;     // then looked up
    const char* expect;  // host path found
  } steps[] = {
      {"put", "later.txt", "DIR\\LATER.TXT", "dir/later.txt"},
      {"put", "LATER.txt", "dir\\later.TXT", "dir/LATER.txt"},  // smallest of two variants
      {"remove", "LATER.txt", "DIR\\LATER.TXT", "dir/later.txt"},
      {"move:Moved.Txt", "later.txt", "DIR\\LATER.TXT", "dir/LATER.TXT"},
      {"put", "other.txt", "DIR\\MOVED.TXT", "dir/Moved.Txt"},
      {"remove", "first.txt", "dir\\First.txt", "dir/First.txt"},
  };
  for (const auto& st : steps) {
    std::string action = st.action;
    fs::path file = root_ / "dir" / st.host;
    if (action == "put") {
      Put(std::string("dir/") + st.host);
    } else if (action == "remove") {
      fs::remove(file);
    } else {
      fs::rename(file, root_ / "dir" / action.substr(5));
    }
    EXPECT_EQ(fsys_.HostPath(st.dos), st.expect) << action << " " << st.host;
  }

  // Files made one after another by another program are each found at once.
  for (int i = 0; i < 300; ++i) {
    std::string name = "chart" + std::to_string(i) + ".dat";
    Put("dir/" + name, std::to_string(i));
    std::string dos = "DIR\\CHART" + std::to_string(i) + ".DAT";
    ASSERT_EQ(fsys_.ReadText(dos), std::to_string(i)) << dos;
  }

  // The directory is replaced by another of the same name.
  fs::remove_all(root_ / "dir");
  Put("dir/Fresh.txt", "fresh");
  EXPECT_EQ(fsys_.HostPath("DIR\\FRESH.TXT"), "dir/Fresh.txt");
  EXPECT_EQ(fsys_.HostPath("DIR\\CHART1.DAT"), "dir/CHART1.DAT");

  // The current directory is searched as well; it changes with the working directory.
  fs::current_path(root_ / "dir");
  EXPECT_EQ(fsys_.HostPath("fresh.TXT"), "Fresh.txt");
  Put("dir/new.txt");
  EXPECT_EQ(fsys_.HostPath("NEW.TXT"), "new.txt");
  fs::current_path(root_);
  EXPECT_EQ(fsys_.HostPath("NEW.TXT"), "NEW.TXT");
}

TEST_F(FileSystemTest, OtherDrivesAreNotReady) {
  for (const char* dos : {"A:\\X.DAT", "d:x.dat", "Z:", "b:\\"}) {
    EXPECT_EQ(KindOf([&] { fsys_.HostPath(dos); }), ErrorKind::kDriveNotReady) << dos;
    EXPECT_EQ(KindOf([&] { fsys_.ReadText(dos); }), ErrorKind::kDriveNotReady) << dos;
    EXPECT_EQ(KindOf([&] { fsys_.WriteText(dos, "x"); }), ErrorKind::kDriveNotReady) << dos;
    EXPECT_EQ(KindOf([&] { fsys_.Find(std::string(dos) + "*.*"); }), ErrorKind::kDriveNotReady)
        << dos;
    EXPECT_EQ(KindOf([&] { fsys_.ChangeDirectory(dos); }), ErrorKind::kDriveNotReady) << dos;
    EXPECT_FALSE(fsys_.DirectoryExists(dos)) << dos;
  }
  EXPECT_EQ(KindOf([&] { fsys_.SelectDrive('A'); }), ErrorKind::kDriveNotReady);
  fsys_.SelectDrive('C');
  fsys_.SelectDrive('c');
  EXPECT_EQ(fsys_.CurrentDrive(), 'C');
}

TEST_F(FileSystemTest, ReadFailuresNameTheFile) {
  Put("Dir/f.txt");
  struct Case {
    const char* dos;
    ErrorKind kind;
  } cases[] = {
      {"NOFILE.DAT", ErrorKind::kFileMissing},
      {"nodir\\f.txt", ErrorKind::kFileMissing},
      {"DIR", ErrorKind::kFileMissing},
      {"", ErrorKind::kFileMissing},
  };
  for (const auto& c : cases) {
    try {
      fsys_.ReadText(c.dos);
      ADD_FAILURE() << "read " << c.dos;
    } catch (const RunError& e) {
      EXPECT_EQ(e.kind(), c.kind) << c.dos;
      if (*c.dos) {
        EXPECT_NE(std::string(e.what()).find(c.dos), std::string::npos) << e.what();
      }
    }
  }
  EXPECT_FALSE(fsys_.Exists("NOFILE.DAT"));
  EXPECT_FALSE(fsys_.Exists(""));
  EXPECT_TRUE(fsys_.Exists("dir"));
}

TEST_F(FileSystemTest, WriteCreatesWithTheGivenCaseAndReplacesTheExistingName) {
  fsys_.WriteText("New.Dat", "one\r\n");
  EXPECT_EQ(Entries(), (std::set<std::string>{"New.Dat"}));
  EXPECT_EQ(Get("New.Dat"), "one\r\n");

  // Written again under another case: the existing file is replaced, no second file.
  fsys_.WriteText("NEW.DAT", "two");
  EXPECT_EQ(Entries(), (std::set<std::string>{"New.Dat"}));
  EXPECT_EQ(Get("New.Dat"), "two");

  // Bytes pass unchanged, including NUL and code page 437 bytes.
  std::string bytes("a\0b\xB3\xDB\r\n", 7);
  fsys_.WriteText("bytes.bin", bytes, false);
  EXPECT_EQ(fsys_.ReadText("BYTES.BIN"), bytes);
  fsys_.WriteText("empty.txt", "");
  EXPECT_EQ(fsys_.ReadText("empty.txt"), "");
}

TEST_F(FileSystemTest, WriteKeepsThePermissionsOfTheReplacedFile) {
  Put("keep.txt", "old");
  ASSERT_EQ(chmod((root_ / "keep.txt").c_str(), 0640), 0);
  fsys_.WriteText("KEEP.TXT", "new");
  struct stat st;
  ASSERT_EQ(stat((root_ / "keep.txt").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0640u);
  EXPECT_EQ(Get("keep.txt"), "new");
}

TEST_F(FileSystemTest, WriteThroughALinkReplacesTheFileItNames) {
  Put("real/target.txt", "old");
  fs::create_symlink(root_ / "real/target.txt", root_ / "link.txt");
  fsys_.WriteText("LINK.TXT", "new");
  EXPECT_TRUE(fs::is_symlink(root_ / "link.txt"));
  EXPECT_EQ(Get("real/target.txt"), "new");
}

TEST_F(FileSystemTest, AFailedWriteLeavesTheOldFileAndNoTemporary) {
  Put("ro/chart.dat", "old content");
  // A directory without write permission refuses the temporary file. Root ignores the
  // permission, so the refusal is then made by a name that is a directory instead.
  ASSERT_EQ(chmod((root_ / "ro").c_str(), 0555), 0);
  bool permissionsApply = access((root_ / "ro").c_str(), W_OK) != 0;
  if (permissionsApply) {
    try {
      fsys_.WriteText("RO\\CHART.DAT", "new content");
      ADD_FAILURE() << "write into a read-only directory succeeded";
    } catch (const RunError& e) {
      EXPECT_EQ(e.kind(), ErrorKind::kFileWrite);
      EXPECT_NE(std::string(e.what()).find("RO\\CHART.DAT"), std::string::npos) << e.what();
      EXPECT_NE(std::string(e.what()).find(std::strerror(EACCES)), std::string::npos) << e.what();
    }
    EXPECT_EQ(Get("ro/chart.dat"), "old content");
    EXPECT_EQ(Entries("ro"), (std::set<std::string>{"chart.dat"}));
  }
  ASSERT_EQ(chmod((root_ / "ro").c_str(), 0755), 0);

  // The content does not fit under the file-size limit: writing the temporary file fails
  // part way, which root cannot override either.
  {
    Put("big.dat", "old content");
    struct rlimit saved;
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
    auto oldHandler = signal(SIGXFSZ, SIG_IGN);
    struct rlimit small = saved;
    small.rlim_cur = 4096;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    ErrorKind kind = ErrorKind::kBadData;
    std::string why;
    try {
      fsys_.WriteText("BIG.DAT", std::string(100000, 'n'));
    } catch (const RunError& e) {
      kind = e.kind();
      why = e.what();
    }
    setrlimit(RLIMIT_FSIZE, &saved);
    signal(SIGXFSZ, oldHandler);
    EXPECT_EQ(kind, ErrorKind::kFileWrite);
    EXPECT_NE(why.find("BIG.DAT"), std::string::npos) << why;
    EXPECT_NE(why.find(std::strerror(EFBIG)), std::string::npos) << why;
    EXPECT_EQ(Get("big.dat"), "old content");
    EXPECT_EQ(Entries(), (std::set<std::string>{"big.dat", "ro"}));
  }

  // The name is a directory: it is not replaced.
  Put("busy/inner.txt", "inner");
  try {
    fsys_.WriteText("BUSY", "new content");
    ADD_FAILURE() << "a directory was replaced by a file";
  } catch (const RunError& e) {
    EXPECT_EQ(e.kind(), ErrorKind::kFileWrite);
    EXPECT_NE(std::string(e.what()).find("BUSY"), std::string::npos) << e.what();
  }
  EXPECT_EQ(Get("busy/inner.txt"), "inner");
  EXPECT_EQ(Entries(), (std::set<std::string>{"big.dat", "busy", "ro"}));

  // A directory that does not exist: the reason comes from errno.
  try {
    fsys_.WriteText("NODIR\\F.DAT", "x");
    ADD_FAILURE() << "write into a missing directory succeeded";
  } catch (const RunError& e) {
    EXPECT_EQ(e.kind(), ErrorKind::kFileWrite);
    EXPECT_NE(std::string(e.what()).find(std::strerror(ENOENT)), std::string::npos) << e.what();
  }
}

// A process that has ended: a child that exits at once, waited for.
pid_t EndedProcess() {
  const pid_t child = fork();
  if (child == 0) _exit(0);
  int status = 0;
  waitpid(child, &status, 0);
  return child;
}

TEST_F(FileSystemTest, TheTemporariesOfEndedProcessesAreRemoved) {
  const std::string dead = std::to_string(EndedProcess());
  const std::string mine = std::to_string(getpid()), parent = std::to_string(getppid());
  const std::vector<std::string> gone = {".zd-" + dead + "-1.tmp", ".zd-" + dead + "-27.tmp"};
  const std::vector<std::string> kept = {
      ".zd-" + mine + "-1.tmp",          // this process is writing it
      ".zd-" + parent + "-3.tmp",        // a running process
      ".zd-" + dead + "-1.tmp.bak",      // other names
      ".zd-" + dead + ".tmp",
      ".zd-" + dead + "-.tmp",
      ".zd--1.tmp",
      ".zd-x" + dead + "-1.tmp",
      "zd-" + dead + "-1.tmp",
      ".zd-99999999999999-1.tmp",        // no such process number
      "chart.dat",
  };
  for (const std::string& n : gone) Put(n);
  for (const std::string& n : kept) Put(n);
  Put("sub/.zd-" + dead + "-2.tmp");
  fs::create_directory(root_ / (".zd-" + dead + "-9.tmp"));  // not a plain file
  EXPECT_EQ(fsys_.RemoveStaleTemporaries(""), 2);
  std::set<std::string> expected(kept.begin(), kept.end());
  expected.insert("sub");
  expected.insert(".zd-" + dead + "-9.tmp");
  EXPECT_EQ(Entries(), expected);
  // Another directory, by its DOS path.
  EXPECT_EQ(fsys_.RemoveStaleTemporaries(Dos("sub")), 1);
  EXPECT_TRUE(Entries("sub").empty());
  EXPECT_EQ(fsys_.RemoveStaleTemporaries(Dos("no-such-folder")), 0);
}

TEST_F(FileSystemTest, AppendCreatesThenExtends) {
  fsys_.AppendText("Towns2.nec", "LONDON          51N31 000W08\r\n");
  fsys_.AppendText("TOWNS2.NEC", "ROME            41N54 012E31\r\n");
  EXPECT_EQ(Entries(), (std::set<std::string>{"Towns2.nec"}));
  EXPECT_EQ(Get("Towns2.nec"), "LONDON          51N31 000W08\r\nROME            41N54 012E31\r\n");
  EXPECT_EQ(KindOf([&] { fsys_.AppendText("nodir\\x.doc", "x"); }), ErrorKind::kFileWrite);
}

// The installation data folder stands in for bare names the working directory lacks, or
// holds only as an unchanged copy of a version we shipped.
TEST_F(FileSystemTest, BareNamesTheWorkingDirectoryLacksComeFromTheInstallation) {
  Put("inst/zd2.arr", "installed names");
  Put("inst/US.NEC", "new zones");
  Put("inst/towns2.nec", "INSTALLED\r\n");
  Put("inst/Sun.gly", "installed glyph");
  Put("zd2.ARR", "my own names");      // the user's edit wins, whatever its case
  Put("US.NEC", "old zones");          // a copy an earlier version put there
  Put("sub/Sun.gly", "in a folder");   // only bare names fall back
  fsys_.UseInstallData((root_ / "inst").string(), {Sha256Hex("old zones")});

  struct Case {
    const char* name;
    bool exists;
    const char* content;
  } cases[] = {
      {"zd2.arr", true, "my own names"}, {"us.nec", true, "new zones"},
      {"SUN.GLY", true, "installed glyph"}, {"towns2.nec", true, "INSTALLED\r\n"},
      {"none.txt", false, ""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(fsys_.Exists(c.name), c.exists) << c.name;
    if (c.exists) {
      EXPECT_EQ(fsys_.ReadText(c.name), c.content) << c.name;
    }
  }
  // The verdict on a copy follows the file: once the user edits it, it is theirs.
  Put("US.NEC", "my own zones");
  EXPECT_EQ(fsys_.ReadText("US.NEC"), "my own zones");
  Put("US.NEC", "old zones");
  EXPECT_EQ(fsys_.ReadText("US.NEC"), "new zones");
  EXPECT_FALSE(fsys_.Exists("C:\\zd2.arr"));
  EXPECT_EQ(KindOf([&] { fsys_.ReadText("sub\\zd2.arr"); }), ErrorKind::kFileMissing);
  EXPECT_EQ(fsys_.ReadText("sub\\Sun.gly"), "in a folder");

  // Writes go to the working directory; the first append copies the installed file in.
  fsys_.AppendText("towns2.nec", "MINE\r\n");
  EXPECT_EQ(Get("towns2.nec"), "INSTALLED\r\nMINE\r\n");
  fsys_.AppendText("towns2.nec", "MORE\r\n");
  EXPECT_EQ(Get("towns2.nec"), "INSTALLED\r\nMINE\r\nMORE\r\n");
  fsys_.WriteText("zd.ini", "settings");
  EXPECT_EQ(Get("zd.ini"), "settings");
  EXPECT_FALSE(fs::exists(root_ / "inst/zd.ini"));
  EXPECT_EQ(Get("inst/towns2.nec"), "INSTALLED\r\n");

  // Without the installation data nothing falls back.
  FileSystem plain;
  EXPECT_FALSE(plain.Exists("Sun.gly"));
  EXPECT_EQ(plain.ReadText("US.NEC"), "old zones");
}

TEST(Sha256, KnownDigestsAndTheBlockBoundaries) {
  // FIPS 180-4's examples, then lengths around the padding's block boundaries with bytes
  // (7 i + 3) mod 256, their digests from Python's hashlib.
  EXPECT_EQ(Sha256Hex(""), "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855");
  EXPECT_EQ(Sha256Hex("abc"), "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
  EXPECT_EQ(Sha256Hex("abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq"),
            "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1");
  const std::pair<int, const char*> lengths[] = {
      {55, "e7313d333c272e639f790978283f9eb392e843d0f29b7016828bb1daa4aac70b"},
      {56, "4324d65f3c103567f5589c710bc08f8523f929a9272e3af36fc968e52abc6c27"},
      {63, "81c80242132f230c3bd41b3e63bbcff16107339549214a99614ff26664625055"},
      {64, "39e3d7b6b5d075d37d053ad89b24b41bef4f3c29760c84447cab3f3be1882241"},
      {119, "9ce7368e4daf32341631b492e80359dc9f594b48453cd0dd5bf0b19279cc177e"},
      {120, "7836b787757e95e58b3ca5aec90b1b004e8deba1e50e9675af9cabf1a13a04b5"},
      {1000, "1e9bc38cbf860b9ec31918b065f9b52476c549a782e0e7990bed8ce3868d2371"},
  };
  for (const auto& [n, digest] : lengths) {
    std::string bytes;
    for (int i = 0; i < n; ++i) bytes += static_cast<char>((i * 7 + 3) % 256);
    EXPECT_EQ(Sha256Hex(bytes), digest) << n;
  }
}

TEST(Sha256, TheShippedListKeepsOnlyWellFormedLines) {
  const std::string a(64, 'a'), upper(64, 'B');
  const std::set<std::string> got = ParseShippedHashes(
      "# comment\n" + a + "  zd2.arr\n" + upper + "  US.NEC\r\n" + std::string(63, 'c') +
      "  short\n" + std::string(64, 'g') + "  nothex\n" + std::string(64, 'd') + "x\n" +
      std::string(64, 'e') + " ");
  EXPECT_EQ(got, (std::set<std::string>{a, std::string(64, 'b'), std::string(64, 'e')}));
}

TEST(Sha256, TheShippedListHoldsEveryInstallationFileAsItIsNow) {
  // A data file changed without running tools/make_shipped_hashes.py fails here.
  const std::string dir = std::string(ZODIORA_SOURCE_DIR) + "/data";
  std::ifstream list(dir + "/shipped.sha256", std::ios::binary);
  ASSERT_TRUE(list) << "data/shipped.sha256 is missing";
  std::stringstream text;
  text << list.rdbuf();
  const std::set<std::string> shipped = ParseShippedHashes(text.str());
  int files = 0;
  for (const auto& e : fs::directory_iterator(dir)) {
    const std::string name = e.path().filename();
    if (name == "README" || name == "shipped.sha256" || e.path().extension() == ".fnt") continue;
    std::ifstream in(e.path(), std::ios::binary);
    std::stringstream content;
    content << in.rdbuf();
    EXPECT_TRUE(shipped.count(Sha256Hex(content.str())))
        << name << " is not in data/shipped.sha256 (run tools/make_shipped_hashes.py)";
    ++files;
  }
  EXPECT_GT(files, 40);
}

TEST_F(FileSystemTest, RenameNeverReplaces) {
  Put("d/ALPHA.DAT", "alpha");
  Put("d/beta.dat", "beta");
  struct Case {
    const char* from;
    const char* to;
    ErrorKind kind;
  } cases[] = {
      {"D\\ALPHA.DAT", "D\\BETA.DAT", ErrorKind::kSameName},  // another case of beta.dat
      {"d\\alpha.dat", "d\\beta.dat", ErrorKind::kSameName},
      {"d\\alpha.dat", "D\\Alpha.Dat", ErrorKind::kSameName},  // the same file
      {"d\\gamma.dat", "d\\delta.dat", ErrorKind::kFileMissing},
      {"d\\alpha.dat", "nodir\\x.dat", ErrorKind::kFileWrite},
  };
  for (const auto& c : cases) {
    try {
      fsys_.Rename(c.from, c.to);
      ADD_FAILURE() << c.from << " -> " << c.to;
    } catch (const RunError& e) {
      EXPECT_EQ(e.kind(), c.kind) << c.from << " -> " << c.to;
      EXPECT_NE(std::string(e.what()).find(c.from), std::string::npos) << e.what();
    }
    EXPECT_EQ(Get("d/ALPHA.DAT"), "alpha");
    EXPECT_EQ(Get("d/beta.dat"), "beta");
    EXPECT_EQ(Entries("d"), (std::set<std::string>{"ALPHA.DAT", "beta.dat"}));
  }

  fsys_.Rename("D\\alpha.dat", "D\\Gamma.DAT");
  EXPECT_EQ(Entries("d"), (std::set<std::string>{"Gamma.DAT", "beta.dat"}));
  EXPECT_EQ(Get("d/Gamma.DAT"), "alpha");
}

TEST(FileSystemWildcards, MatchLikeTheFileSystemIgnoringCase) {
  struct Case {
    const char* pattern;
    const char* name;
    bool match;
  } cases[] = {
      {"*.dat", "CHART.DAT", true},
      {"*.DAT", "chart.dat", true},
      {"*.dat", "chart.data", false},
      {"*.dat", "dat", false},
      {"*.*", "README", true},
      {"*.*", "a.b.c", true},
      {"*", "anything.x", true},
      {"CH?RT.DAT", "chart.dat", true},
      {"CH?RT.DAT", "chrt.dat", false},
      {"????.dat", "abcd.DAT", true},
      {"????.dat", "abc.dat", false},
      {"a*b*c", "aXXbYYc", true},
      {"a*b*c", "aXXbYY", false},
      {"*x", "xxx", true},
      {"SUN.*", "sun", true},
      {"SUN.*", "sun.gly", true},
      {"SUN.*", "sunny", false},
      {"sun.gly", "SUN.GLY", true},
      {"", "", true},
      {"", "a", false},
  };
  for (const auto& c : cases)
    EXPECT_EQ(FileSystem::WildcardMatch(c.pattern, c.name), c.match)
        << c.pattern << " vs " << c.name;
}

TEST_F(FileSystemTest, FindListsMatchingPlainFilesInDirectoryOrder) {
  Put("Charts/A.DAT");
  Put("Charts/b.dat");
  Put("Charts/c.Dat");
  Put("Charts/d.bch");
  Put("Charts/.hidden.dat");
  Put("Charts/README");
  fs::create_directory(root_ / "Charts/sub.dat");
  fs::create_symlink(root_ / "Charts/b.dat", root_ / "Charts/link.dat");
  fs::create_symlink(root_ / "Charts/sub.dat", root_ / "Charts/dirlink.dat");

  // The order is the directory's own: compare with what the directory lists.
  std::vector<std::string> listed;
  for (const auto& e : fs::directory_iterator(root_ / "Charts")) {
    std::string n = e.path().filename();
    if (n == "A.DAT" || n == "b.dat" || n == "c.Dat" || n == "link.dat") listed.push_back(n);
  }
  EXPECT_EQ(fsys_.Find("CHARTS\\*.dat"), listed);
  EXPECT_EQ(fsys_.Find(Dos("Charts") + "\\*.DAT"), listed);

  struct Case {
    std::string pattern;
    std::set<std::string> names;
  } cases[] = {
      {"charts/*.BCH", {"d.bch"}},
      {"charts\\*.*", {"A.DAT", "b.dat", "c.Dat", "d.bch", "README", "link.dat"}},
      {"charts\\?.dat", {"A.DAT", "b.dat", "c.Dat"}},
      {"charts\\*.txt", {}},
      {"charts\\", {}},
  };
  for (const auto& c : cases) {
    auto found = fsys_.Find(c.pattern);
    EXPECT_EQ(std::set<std::string>(found.begin(), found.end()), c.names) << c.pattern;
    EXPECT_EQ(found.size(), c.names.size()) << c.pattern;
  }

  // Without a directory part the current directory is searched.
  fs::current_path(root_ / "Charts");
  auto here = fsys_.Find("*.BCH");
  EXPECT_EQ(here, std::vector<std::string>{"d.bch"});
  EXPECT_EQ(fsys_.Find("C:*.bch"), std::vector<std::string>{"d.bch"});

  EXPECT_EQ(KindOf([&] { fsys_.Find("NOWHERE\\*.*"); }), ErrorKind::kFileMissing);
}

TEST_F(FileSystemTest, CurrentDirectoryInDosForm) {
  fs::create_directories(root_ / "Work/Sub");
  fs::current_path(root_ / "Work/Sub");
  EXPECT_EQ(fsys_.CurrentDirectory(), Dos("Work/Sub"));
  EXPECT_EQ(fsys_.CurrentDirectoryOnDrive(), Dos("Work/Sub").substr(3));
  fs::current_path("/");
  EXPECT_EQ(fsys_.CurrentDirectory(), "C:\\");
  EXPECT_EQ(fsys_.CurrentDirectoryOnDrive(), "");
}

TEST_F(FileSystemTest, ChangeDirectoryAndBack) {
  fs::create_directories(root_ / "Work/Sub");
  Put("file.txt");
  std::string start = fsys_.CurrentDirectory();

  fsys_.ChangeDirectory("WORK\\SUB");
  EXPECT_EQ(fs::current_path(), root_ / "Work/Sub");
  fsys_.ChangeDirectory("..\\..");
  EXPECT_EQ(fs::current_path(), root_);
  fsys_.ChangeDirectory("C:\\");
  EXPECT_EQ(fs::current_path(), fs::path("/"));
  fsys_.ChangeDirectory(start);
  EXPECT_EQ(fs::current_path(), root_);

  for (const char* bad : {"nowhere", "file.txt", "work\\nowhere"}) {
    try {
      fsys_.ChangeDirectory(bad);
      ADD_FAILURE() << bad;
    } catch (const RunError& e) {
      EXPECT_EQ(e.kind(), ErrorKind::kFileMissing) << bad;
      EXPECT_NE(std::string(e.what()).find(bad), std::string::npos) << e.what();
    }
    EXPECT_EQ(fs::current_path(), root_);
  }
}

TEST_F(FileSystemTest, DirectoryTestReturnsToTheCurrentDirectory) {
  fs::create_directories(root_ / "Data/Sub");
  Put("file.txt");
  fs::create_directory(root_ / "closed");
  ASSERT_EQ(chmod((root_ / "closed").c_str(), 0), 0);
  bool permissionsApply = access((root_ / "closed").c_str(), X_OK) != 0;

  struct Case {
    std::string dos;
    bool exists;
  } cases[] = {
      {"DATA", true},     {"data\\sub", true}, {"Data\\Sub\\", true}, {Dos("Data"), true},
      {"C:\\", true},     {"C:", true},        {"\\", true},          {"..", true},
      {"nowhere", false}, {"file.txt", false}, {"", false},           {"D:\\", false},
      {"A:", false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(fsys_.DirectoryExists(c.dos), c.exists) << c.dos;
    EXPECT_EQ(fs::current_path(), root_) << c.dos;
  }
  if (permissionsApply) {
    EXPECT_FALSE(fsys_.DirectoryExists("closed"));
  }
  EXPECT_EQ(fs::current_path(), root_);
  chmod((root_ / "closed").c_str(), 0755);
}

}  // namespace
}  // namespace zd
