// A whole program on the virtual screen with a scripted keyboard, in a fresh temporary
// working directory.
#pragma once

#include <stdlib.h>
#include <sys/resource.h>
#include <unistd.h>

#include <csignal>

#include <filesystem>
#include <fstream>
#include <memory>
#include <ostream>
#include <string>

#include "core/program.h"
#include "files/chartfile.h"
#include "shell/mainscreen.h"
#include "tests/support/doubles.h"
#include "tests/support/test_program.h"

namespace zd {

// The program's codes as their texts in test failure messages.
inline void PrintTo(Activity a, std::ostream* os) {
  *os << "Activity \"" << ActivityText(a) << "\"";
}
inline void PrintTo(ChartKind k, std::ostream* os) {
  *os << "ChartKind \"" << ChartKindText(k) << "\"";
}
inline void PrintTo(Zodiac z, std::ostream* os) {
  *os << "Zodiac " << ZodiacLetter(z);
}

}  // namespace zd

namespace zd::test {

// A name tables file of 95 items: bodies, weekdays, signs, mansions, 37 numbers.
inline std::string TestNameTables() {
  std::string t =
      "\"Sun   \",\"Moon  \",\"Mercur\",\"Venus \",\"Mars  \",\"Jupitr\",\"Saturn\","
      "\"Uranus\",\"Neptun\",\"Pluto \",\"Asc   \",\"MC    \"\r\n";
  t += "\"Sunday\",\"Monday\",\"Tuesday\",\"Wednesday\",\"Thursday\",\"Friday\",\"Saturday\"\r\n";
  t += "AR,TA,GE,CA,LE,VI,LI,SC,SA,CP,AQ,PI\r\n";
  for (int i = 0; i < 27; ++i) t += "\"Mansion" + std::to_string(i) + "\"\r\n";
  for (int i = 1; i <= 37; ++i) t += std::to_string(i) + (i % 10 == 0 ? "\r\n" : ",");
  t += "\r\n";
  return t;
}

inline constexpr const char* kTestSettings = "7,2,113,31,1,15,\"\",12,9,15\r\n";

class TempDir {
 public:
  TempDir() {
    old_ = std::filesystem::current_path();
    char templ[] = "/tmp/zdtestXXXXXX";
    path_ = mkdtemp(templ);
    std::filesystem::current_path(path_);
  }
  ~TempDir() {
    std::filesystem::current_path(old_);
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }
  const std::string& Path() const { return path_; }
  void WriteFile(const std::string& name, const std::string& content) const {
    std::ofstream(path_ + "/" + name, std::ios::binary) << content;
  }
  std::string ReadFile(const std::string& name) const {
    std::ifstream in(path_ + "/" + name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  bool Has(const std::string& name) const { return std::filesystem::exists(path_ + "/" + name); }

 private:
  std::filesystem::path old_;
  std::string path_;
};

// The installation's glyph sets (data/*.gly and *.ega) copied into a directory.
inline void CopyGlyphSets(const std::string& to) {
  for (const auto& entry : std::filesystem::directory_iterator(ZODIORA_SOURCE_DIR "/data")) {
    const std::string ext = entry.path().extension().string();
    if (ext == ".gly" || ext == ".ega")
      std::filesystem::copy_file(entry.path(), to + "/" + entry.path().filename().string());
  }
}

// The working directory is made (and made current) before the program.
struct InTempDir {
  TempDir dir;
};

struct Rig : InTempDir, TestProgram {
  explicit Rig(bool withFiles = true) {
    if (withFiles) {
      dir.WriteFile("zd.ini", kTestSettings);
      dir.WriteFile("zd2.arr", TestNameTables());
      CopyGlyphSets(dir.Path());
    }
    keyboard.Watch(&screen);
  }

  // Adds the keys of a script and runs the main loop until they run out.
  void RunMainLoop(const std::string& script) {
    keyboard.Add(script);
    try {
      MainLoop(program);
    } catch (const ScriptEnded&) {
    }
  }

  // The screen's dump when the n-th key (from 0) was read.
  const std::string& SeenAt(size_t n) const { return keyboard.seen.at(n); }
  // Row r (from 1) of a dump.
  static std::string RowOf(const std::string& dump, int r) {
    size_t pos = 0;
    for (int i = 1; i < r; ++i) pos = dump.find('\n', pos) + 1;
    return dump.substr(pos, dump.find('\n', pos) - pos);
  }
};

// A file-size limit standing in for a full disk while it lives: writes beyond `bytes` are
// cut short (EFBIG), and the signal the limit raises is ignored.
class FullDisk {
 public:
  explicit FullDisk(rlim_t bytes) {
    getrlimit(RLIMIT_FSIZE, &old_);
    oldHandler_ = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = old_;
    small.rlim_cur = bytes;
    setrlimit(RLIMIT_FSIZE, &small);
  }
  ~FullDisk() {
    setrlimit(RLIMIT_FSIZE, &old_);
    std::signal(SIGXFSZ, oldHandler_);
  }
  FullDisk(const FullDisk&) = delete;
  FullDisk& operator=(const FullDisk&) = delete;

 private:
  rlimit old_;
  void (*oldHandler_)(int);
};

// Anna's chart as its chart file holds it.
inline constexpr const char* kAnnaChart =
    "280.5,100.25,270,300,10,20,30,40,50,60,15.5,290.75,5.5,2447952.52,1.5,2,-100.5,"
    "\"Anna\",\"00:30\",\"01/03/1990\",\"51N30\",\"000W10\",\"LONDON\"\r\n";

// Makes the chart of a chart file's text the one in memory, as Files, Load does once it has
// read the file. False, with the reason in `error`, when the text does not read.
inline bool LoadChartText(Program& p, std::string_view text, std::string& error) {
  ChartFileData d;
  if (!ParseChartFile(text, d, error)) return false;
  ApplyLoadedChart(p, d);
  return true;
}

// Runs the whole program on a key script (which should end by quitting).
inline int RunKeys(Rig& rig, const std::string& script) {
  rig.keyboard.Add(script);
  return RunProgram(rig.program, {});
}

// Index of the first key read while the screen showed `text`, or -1.
inline int SeenIndex(const Rig& rig, const std::string& text) {
  for (size_t i = 0; i < rig.keyboard.seen.size(); ++i)
    if (rig.keyboard.seen[i].find(text) != std::string::npos) return static_cast<int>(i);
  return -1;
}

}  // namespace zd::test
