// The built program in a real terminal: tmux at 80 by 25, keys typed, the pane read back.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/rig.h"

namespace zd {
namespace {

std::string Shell(const std::string& command) {
  std::string out;
  FILE* f = popen(command.c_str(), "r");
  if (!f) return out;
  char buf[4096];
  size_t n;
  while ((n = fread(buf, 1, sizeof buf, f)) > 0) out.append(buf, n);
  pclose(f);
  return out;
}

class Tmux {
 public:
  // program: the command that starts the program (the built one unless given).
  explicit Tmux(const std::string& dir, const std::string& program = ZODIORA_BINARY,
                int cols = 80, int rows = 25)
      : socket_("zdtest" + std::to_string(getpid()) + "_" + std::to_string(++instances_)),
        rows_(rows) {
    // The program runs under a shell that reports its exit and waits, so the pane can be
    // read after the program has restored the terminal.
    std::string inner = std::string("cd ") + dir + " && " + program + "; echo EXITED $?; sleep 30";
    Shell("tmux -L " + socket_ + " -f /dev/null new-session -d -s zd -x " + std::to_string(cols) +
          " -y " + std::to_string(rows) + " '" + inner + "' 2>&1");
  }
  ~Tmux() { Shell("tmux -L " + socket_ + " kill-server 2>/dev/null"); }
  std::vector<std::string> Pane() {
    std::string text = Shell("tmux -L " + socket_ + " capture-pane -p -t zd 2>/dev/null");
    std::vector<std::string> rows;
    size_t pos = 0;
    while (pos < text.size()) {
      size_t end = text.find('\n', pos);
      if (end == std::string::npos) end = text.size();
      rows.push_back(text.substr(pos, end - pos));
      pos = end + 1;
    }
    rows.resize(static_cast<size_t>(rows_));
    return rows;
  }
  // The pane as tmux shows it, with the escape sequences of its colours.
  std::string Screen() {
    return Shell("tmux -L " + socket_ + " capture-pane -p -e -t zd 2>/dev/null");
  }
  // Bytes as the terminal would send them (a mouse report), past tmux's key names; written
  // as a printf format (\\033 for Esc).
  void Literal(const std::string& format) {
    Shell("tmux -L " + socket_ + " send-keys -t zd -l \"$(printf '" + format + "')\"");
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
  }
  // A tmux format of the pane ("#{pane_pid}", "#{mouse_sgr_flag}"), expanded.
  std::string Format(const std::string& format) {
    std::string s = Shell("tmux -L " + socket_ + " display -p -t zd '" + format + "' 2>/dev/null");
    while (!s.empty() && s.back() == '\n') s.pop_back();
    return s;
  }
  void Keys(const std::string& keys) {
    Shell("tmux -L " + socket_ + " send-keys -t zd " + keys);
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
  }
  // Waits until some row of the pane contains `text`; the limit is generous, since a
  // loaded machine can take seconds to start a shell or the program.
  bool WaitFor(const std::string& text, int ms = 15000) {
    for (int waited = 0; waited < ms; waited += 100) {
      for (const auto& row : Pane())
        if (row.find(text) != std::string::npos) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return false;
  }

 private:
  // Each instance has a server of its own: a server just told to end may still be
  // shutting down, and a new session started on its socket would end with it.
  static inline int instances_ = 0;
  std::string socket_;
  int rows_;
};

std::string Trim(const std::string& s) {
  size_t end = s.find_last_not_of(' ');
  return end == std::string::npos ? "" : s.substr(0, end + 1);
}

TEST(RealTerminal, MainScreenMenusAndQuit) {
  if (Shell("command -v tmux").empty()) GTEST_SKIP() << "tmux is not installed";
  test::TempDir dir;
  dir.WriteFile("zd.ini", test::kTestSettings);
  dir.WriteFile("zd2.arr", test::TestNameTables());
  Tmux tmux(dir.Path());
  ASSERT_TRUE(tmux.WaitFor("PC Zodiora")) << "the main screen did not appear";
  auto pane = tmux.Pane();
  EXPECT_EQ(Trim(pane[0]), "   Files  Data  Horoscope  Charts  Predict  Time  Other    PC Zodiora");
  EXPECT_EQ(Trim(pane[2]), " │ Load          F2 │");
  // The first pass of the main loop, before any key, puts the highlighted item's
  // description and the chart name in place of the drawing's hint.
  ASSERT_TRUE(tmux.WaitFor("Load an astrological file from disk"));
  pane = tmux.Pane();
  EXPECT_EQ(Trim(pane[24]), "F1:  Help ║ Load an astrological file from disk        ║ No data");

  tmux.Keys("Down");
  ASSERT_TRUE(tmux.WaitFor("Save current data to disk"));
  std::string description = "Save current data to disk";
  EXPECT_EQ(
      Trim(tmux.Pane()[24]),
      "F1:  Help ║ " + description + std::string(55 - 12 - description.size(), ' ') + "║ No data");

  tmux.Keys("M-o");  // Alt+O
  ASSERT_TRUE(tmux.WaitFor("Modify screen colours") || tmux.WaitFor("File utilities"));
  pane = tmux.Pane();
  EXPECT_NE(pane[2].find("│ Utilities       │"), std::string::npos);
  EXPECT_NE(pane[24].find("File utilities"), std::string::npos);

  tmux.Keys("Escape");  // a lone Esc does nothing on the menu bar
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  EXPECT_NE(tmux.Pane()[24].find("File utilities"), std::string::npos);

  // A click of the left button, as an xterm reports it in the SGR form (Esc [ < 0 ;
  // column ; row M): on "Data" (row 1, column 12) it opens the Data menu.
  tmux.Keys("-l \"$(printf '\\033[<0;12;1M')\"");
  ASSERT_TRUE(tmux.WaitFor("Enter fresh data into ZD"));
  EXPECT_NE(tmux.Pane()[2].find("Data Entry"), std::string::npos);

  tmux.Keys("Home");
  tmux.Keys("Up");
  tmux.Keys("Enter");
  ASSERT_TRUE(tmux.WaitFor("Are you sure (Y/N) ?"));
  tmux.Keys("y");
  ASSERT_TRUE(tmux.WaitFor("EXITED 0")) << "the program did not end normally";
  // The terminal is usable again: the menu bar is gone from the restored screen.
  for (const auto& row : tmux.Pane()) EXPECT_EQ(row.find("PC Zodiora"), std::string::npos);
}

TEST(RealTerminal, TheShellEscapeTakesExitInAnyLetterCase) {
  if (Shell("command -v tmux").empty()) GTEST_SKIP() << "tmux is not installed";
  struct Case {
    const char* shell;
    const char* typed;
  } cases[] = {
      {"/bin/bash", "EXIT"}, {"/bin/sh", "EXIT"}, {"/bin/bash", "Exit"}, {"/bin/sh", "eXiT"}};
  for (const auto& c : cases) {
    if (access(c.shell, X_OK) != 0) continue;
    test::TempDir dir;
    dir.WriteFile("zd.ini", test::kTestSettings);
    dir.WriteFile("zd2.arr", test::TestNameTables());
    // The user's own start-up file is still read: it says so on the screen.
    dir.WriteFile("env", "echo USER-START-UP-READ\n");
    dir.WriteFile(".bashrc", "echo USER-START-UP-READ\n");
    Tmux tmux(dir.Path(), std::string("HOME=") + dir.Path() + " ENV=" + dir.Path() +
                              "/env SHELL=" + c.shell + " " + ZODIORA_BINARY);
    ASSERT_TRUE(tmux.WaitFor("PC Zodiora")) << c.shell;
    tmux.Keys("Down Down Down Down Enter");  // Files: Shell
    ASSERT_TRUE(tmux.WaitFor("Type EXIT to return to ZD")) << c.shell;
    EXPECT_TRUE(tmux.WaitFor("USER-START-UP-READ")) << c.shell;
    tmux.Keys(std::string(c.typed) + " Enter");
    EXPECT_TRUE(tmux.WaitFor("PC Zodiora")) << c.shell << " did not take " << c.typed;
    tmux.Keys("Home Up Enter");
    ASSERT_TRUE(tmux.WaitFor("Are you sure (Y/N) ?")) << c.shell;
    tmux.Keys("y");
    EXPECT_TRUE(tmux.WaitFor("EXITED 0")) << c.shell;
  }
}

// The shell escape with the program's standard error in a file, and with a TMPDIR whose
// name holds a blank, a ";" and a "$( )": the shell is interactive (the user's start-up file
// is read, EXIT is known), and nothing of the folder's name is run. A TMPDIR that does not
// exist is said to leave EXIT unknown; exit still ends the shell.
TEST(RealTerminal, TheShellEscapeWithStandardErrorRedirectedAndAnOddTmpdir) {
  if (Shell("command -v tmux").empty()) GTEST_SKIP() << "tmux is not installed";
  struct Case {
    const char *shell, *tmpdir, *typed;
    bool exitKnown;
  } cases[] = {
      {"/bin/bash", "", "EXIT", true},
      {"/usr/bin/zsh", "", "EXIT", true},
      {"/bin/sh", "", "EXIT", true},
      {"/usr/bin/zsh", "/a b;touch PWNED;$(touch PWNED2)", "EXIT", true},
      {"/bin/bash", "/a b;touch PWNED;$(touch PWNED2)", "EXIT", true},
      {"/bin/sh", "/a b;touch PWNED;$(touch PWNED2)", "EXIT", true},
      {"/bin/bash", "/no such folder", "exit", false},
  };
  int ran = 0;
  for (const auto& c : cases) {
    if (access(c.shell, X_OK) != 0) continue;
    ++ran;
    const std::string what = std::string(c.shell) + " TMPDIR=" + c.tmpdir;
    test::TempDir dir;
    dir.WriteFile("zd.ini", test::kTestSettings);
    dir.WriteFile("zd2.arr", test::TestNameTables());
    for (const char* rc : {"env", ".bashrc", ".zshrc"})
      dir.WriteFile(rc, "echo USER-START-UP-READ\n");
    std::string env = "HOME=" + dir.Path() + " ENV=" + dir.Path() + "/env SHELL=" + c.shell;
    if (*c.tmpdir) {
      const std::string tmp = dir.Path() + c.tmpdir;
      if (c.exitKnown) std::filesystem::create_directories(tmp);
      std::string escaped;  // for the double quotes of the command line
      for (char ch : tmp) {
        if (ch == '$' || ch == '"' || ch == '\\' || ch == '`') escaped += '\\';
        escaped += ch;
      }
      env += " TMPDIR=\"" + escaped + "\"";
    }
    Tmux tmux(dir.Path(), env + " " + ZODIORA_BINARY + " 2>" + dir.Path() + "/log");
    ASSERT_TRUE(tmux.WaitFor("PC Zodiora")) << what;
    tmux.Keys("Down Down Down Down Enter");  // Files: Shell
    ASSERT_TRUE(tmux.WaitFor("Type EXIT to return to ZD")) << what;
    EXPECT_TRUE(tmux.WaitFor("USER-START-UP-READ")) << what;
    if (!c.exitKnown) {
      EXPECT_TRUE(tmux.WaitFor("EXIT will not work, type exit: its start-up file cannot be made"))
          << what;
    }
    tmux.Keys(std::string(c.typed) + " Enter");
    EXPECT_TRUE(tmux.WaitFor("PC Zodiora")) << what << " did not take " << c.typed;
    tmux.Keys("Home Up Enter");
    ASSERT_TRUE(tmux.WaitFor("Are you sure (Y/N) ?")) << what;
    tmux.Keys("y");
    EXPECT_TRUE(tmux.WaitFor("EXITED 0")) << what;
    EXPECT_FALSE(dir.Has("PWNED")) << what;
    EXPECT_FALSE(dir.Has("PWNED2")) << what;
  }
  if (ran == 0) GTEST_SKIP() << "none of the shells is installed";
}

// Under a shell with job control: stopped (SIGTSTP), the program leaves the mouse to the
// terminal (tmux says whether the pane's program asked for button reports and their SGR
// form); brought back with fg, it asks again and the screen is drawn again.
TEST(RealTerminal, StoppedTheMouseIsTheShellsAgainContinuedTheProgramsAgain) {
  if (Shell("command -v tmux").empty()) GTEST_SKIP() << "tmux is not installed";
  if (access("/bin/bash", X_OK) != 0) GTEST_SKIP() << "bash is not installed";
  test::TempDir dir;
  dir.WriteFile("zd.ini", test::kTestSettings);
  dir.WriteFile("zd2.arr", test::TestNameTables());
  Tmux tmux(dir.Path(), "exec /bin/bash --norc --noprofile -i");
  tmux.Keys(std::string("'") + ZODIORA_BINARY + "' Enter");
  ASSERT_TRUE(tmux.WaitFor("Load an astrological file from disk"));
  const std::string flags = "#{mouse_standard_flag}#{mouse_sgr_flag}";
  EXPECT_EQ(tmux.Format(flags), "11");
  const std::string program = Shell("ps -o pid= --ppid " + tmux.Format("#{pane_pid}"));
  ASSERT_GT(std::atoi(program.c_str()), 0) << program;
  Shell("kill -TSTP " + program);
  ASSERT_TRUE(tmux.WaitFor("Stopped"));
  EXPECT_EQ(tmux.Format(flags), "00");
  tmux.Keys("fg Enter");
  ASSERT_TRUE(tmux.WaitFor("Load an astrological file from disk"));
  EXPECT_TRUE(tmux.WaitFor("PC Zodiora"));
  EXPECT_EQ(tmux.Format(flags), "11");
  tmux.Keys("Home Up Enter");
  ASSERT_TRUE(tmux.WaitFor("Are you sure (Y/N) ?"));
  tmux.Keys("y");
}

// A terminal of 120 by 40: the screen sits in its middle (rows 8 to 32, columns 21 to 100),
// and a click on a menu title there opens that menu.
TEST(RealTerminal, ALargerTerminalShowsTheScreenCentredAndClicksFindTheirPlace) {
  if (Shell("command -v tmux").empty()) GTEST_SKIP() << "tmux is not installed";
  test::TempDir dir;
  dir.WriteFile("zd.ini", test::kTestSettings);
  dir.WriteFile("zd2.arr", test::TestNameTables());
  Tmux tmux(dir.Path(), ZODIORA_BINARY, 120, 40);
  ASSERT_TRUE(tmux.WaitFor("PC Zodiora")) << "the main screen did not appear";
  auto pane = tmux.Pane();
  for (int r = 0; r < 7; ++r) EXPECT_EQ(Trim(pane[r]), "") << r;
  EXPECT_EQ(Trim(pane[7]),
            std::string(20, ' ') +
                "   Files  Data  Horoscope  Charts  Predict  Time  Other    PC Zodiora");
  EXPECT_EQ(Trim(pane[9]), std::string(20, ' ') + " │ Load          F2 │");
  // "Data" is at columns 10 to 13 of row 1: terminal column 31, row 8 (SGR counts from 1).
  tmux.Literal("\\033[<0;31;8M\\033[<0;31;8m");
  ASSERT_TRUE(tmux.WaitFor("Data Entry"));
  EXPECT_EQ(Trim(tmux.Pane()[9]), std::string(28, ' ') + "│ Data Entry    │");
  // A click in the margin does nothing.
  tmux.Literal("\\033[<0;3;3M\\033[<0;3;3m");
  EXPECT_TRUE(tmux.WaitFor("Data Entry"));
  tmux.Keys("Escape");
  tmux.Keys("Home Up Enter");
  ASSERT_TRUE(tmux.WaitFor("Are you sure (Y/N) ?"));
  tmux.Keys("y");
  EXPECT_TRUE(tmux.WaitFor("EXITED 0"));
}

// The installed program, started in an empty directory, works in the user's data folder and
// reads its data from the installation.
TEST(RealTerminal, TheInstalledProgramReadsItsDataFromTheInstallation) {
  if (Shell("command -v tmux").empty()) GTEST_SKIP() << "tmux is not installed";
  test::TempDir root;
  const std::string stage = root.Path() + "/stage", prefix = "/opt/zodiora-test";
  const std::string install = std::string("DESTDIR=") + stage + " cmake --install " +
                              ZODIORA_BUILD_DIR + " --prefix " + prefix + " >/dev/null 2>&1";
  ASSERT_EQ(std::system(install.c_str()), 0) << install;
  const std::string top = stage + prefix;
  for (const char* file :
       {"/bin/zodiora", "/share/zodiora/zd.ini", "/share/zodiora/zd2.arr",
        "/share/zodiora/towns2.nec", "/share/man/man1/zodiora.1", "/share/doc/zodiora/README.md"})
    EXPECT_TRUE(std::filesystem::exists(top + file)) << file;
  EXPECT_FALSE(std::filesystem::exists(top + "/share/zodiora/README"));
  EXPECT_FALSE(std::filesystem::exists(top + "/share/zodiora/cp437-8x16.fnt"));  // built in

  std::filesystem::create_directories(root.Path() + "/empty");
  std::filesystem::create_directories(root.Path() + "/home");
  Tmux tmux(root.Path() + "/empty",
            "env -u XDG_DATA_HOME HOME=" + root.Path() + "/home " + top + "/bin/zodiora");
  ASSERT_TRUE(tmux.WaitFor("PC Zodiora")) << "the main screen did not appear";
  EXPECT_EQ(Trim(tmux.Pane()[0]),
            "   Files  Data  Horoscope  Charts  Predict  Time  Other    PC Zodiora");
  const std::string folder = root.Path() + "/home/.local/share/zodiora";
  // Nothing is copied: the data folder is made, and stays empty until something is saved.
  EXPECT_TRUE(std::filesystem::is_directory(folder));
  EXPECT_TRUE(std::filesystem::is_empty(folder));
  EXPECT_TRUE(std::filesystem::is_empty(root.Path() + "/empty"));
  tmux.Keys("Up");
  tmux.Keys("Enter");
  ASSERT_TRUE(tmux.WaitFor("Are you sure (Y/N) ?"));
  tmux.Keys("y");
  ASSERT_TRUE(tmux.WaitFor("EXITED 0"));
  std::string shown;
  for (const auto& row : tmux.Pane()) shown += row;
  EXPECT_NE(shown.find("zodiora: working in " + folder.substr(0, 40)), std::string::npos) << shown;
  EXPECT_TRUE(std::filesystem::is_empty(folder));

  // -C EMPTY, then Quit: EMPTY is still empty.
  Tmux chosen(root.Path(), top + "/bin/zodiora -C " + root.Path() + "/empty");
  ASSERT_TRUE(chosen.WaitFor("PC Zodiora")) << "the main screen did not appear";
  chosen.Keys("Up");
  chosen.Keys("Enter");
  ASSERT_TRUE(chosen.WaitFor("Are you sure (Y/N) ?"));
  chosen.Keys("y");
  ASSERT_TRUE(chosen.WaitFor("EXITED 0"));
  EXPECT_TRUE(std::filesystem::is_empty(root.Path() + "/empty"));
}

// ---- The chart wheel in the terminal ----

constexpr const char* kWheelChart =
    "340.6,215.3,320.1,296.4,286,93.2,293.6,278.4,283.9,227.2,232.5,150.8,5.5,2447952.52,"
    "1.5,2,-100.5,\"Anna Smith  \",\"00:30\",\"01/03/1990\",\"51N30\",\"000W10\","
    "\"LONDON         \"\r\n";

// A working directory with the installation's glyph sets and a chart file.
void SeedWheelDir(const test::TempDir& dir) {
  dir.WriteFile("zd.ini", test::kTestSettings);  // screen mode 12
  dir.WriteFile("zd2.arr", test::TestNameTables());
  dir.WriteFile("ANNA.DAT", kWheelChart);
  test::CopyGlyphSets(dir.Path());
}

// Braille dots (U+2800 to U+28FF) in UTF-8 begin with E2 A0 to E2 A3.
int BrailleCells(const std::vector<std::string>& pane) {
  int n = 0;
  for (const auto& row : pane)
    for (size_t i = 0; i + 1 < row.size(); ++i)
      if (static_cast<unsigned char>(row[i]) == 0xE2 &&
          (static_cast<unsigned char>(row[i + 1]) & 0xFC) == 0xA0)
        ++n;
  return n;
}

bool WaitForPicture(Tmux& tmux) {
  for (int waited = 0; waited < 5000; waited += 100) {
    auto pane = tmux.Pane();
    if (BrailleCells(pane) > 500 && pane[0].find("PC Zodiora") == std::string::npos) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  return false;
}

TEST(RealTerminal, TheWheelAsSymbolArtAndEscBackToTheSameMainScreen) {
  if (Shell("command -v tmux").empty()) GTEST_SKIP() << "tmux is not installed";
  test::TempDir dir;
  SeedWheelDir(dir);
  Tmux tmux(dir.Path(), std::string("ZODIORA_GRAPHICS=symbols ") + ZODIORA_BINARY);
  ASSERT_TRUE(tmux.WaitFor("Load an astrological file from disk"));
  tmux.Keys("F2");  // the one chart file is chosen without a list
  ASSERT_TRUE(tmux.WaitFor("Anna Smith"));
  // A redrawn main screen opens the Files menu afresh, its title highlighted: Home does the
  // same here.
  tmux.Keys("Home");
  const std::string before = tmux.Screen();
  for (const char* key : {"F10", "F9"}) {
    tmux.Keys(key);
    ASSERT_TRUE(WaitForPicture(tmux)) << key << ": no symbol picture";
    tmux.Keys("x");  // ignored while the wheel is shown
    EXPECT_GT(BrailleCells(tmux.Pane()), 500) << key;
    tmux.Keys("Escape");
    ASSERT_TRUE(tmux.WaitFor("PC Zodiora")) << key;
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    EXPECT_EQ(tmux.Screen(), before) << key << ": the main screen is not as it was";
  }
  tmux.Keys("Home");
  tmux.Keys("Up");
  tmux.Keys("Enter");
  ASSERT_TRUE(tmux.WaitFor("Are you sure (Y/N) ?"));
  tmux.Keys("y");
  EXPECT_TRUE(tmux.WaitFor("EXITED 0"));
}

// How often a UTF-8 text stands in the pane.
int Occurrences(const std::vector<std::string>& pane, const std::string& text) {
  int n = 0;
  for (const auto& row : pane)
    for (size_t at = row.find(text); at != std::string::npos; at = row.find(text, at + 1)) ++n;
  return n;
}

TEST(RealTerminal, WithoutImagesTheWheelIsDrawnInTextCells) {
  if (Shell("command -v tmux").empty()) GTEST_SKIP() << "tmux is not installed";
  test::TempDir dir;
  SeedWheelDir(dir);
  Tmux tmux(dir.Path());  // tmux shows no images: the text wheel
  ASSERT_TRUE(tmux.WaitFor("Load an astrological file from disk"));
  tmux.Keys("F2");
  ASSERT_TRUE(tmux.WaitFor("Anna Smith"));
  tmux.Keys("Home");
  const std::string before = tmux.Screen();
  tmux.Keys("F10");
  ASSERT_TRUE(tmux.WaitFor("Ascendant")) << tmux.Screen();
  const std::vector<std::string> pane = tmux.Pane();
  // Each body's glyph with its degree, once: Sun 340.6 is 10 Pisces, Moon 215.3 5 Scorpio,
  // Mercury 320.1 20 Aquarius, Venus 296.4 26 Capricorn, Mars 286 16 Capricorn, Jupiter
  // 93.2 3 Cancer, Saturn 293.6 23 Capricorn, Uranus 278.4 8 Capricorn, Neptune 283.9 13
  // Capricorn, Pluto 227.2 17 Scorpio.
  const std::pair<const char*, const char*> marks[] = {
      {"\u2609", "10"}, {"\u263D", "5"},  {"\u263F", "20"}, {"\u2640", "26"}, {"\u2642", "16"},
      {"\u2643", "3"},  {"\u2644", "23"}, {"\u2645", "8"},  {"\u2646", "13"}, {"\u2647", "17"}};
  for (const auto& [glyph, degree] : marks) {
    EXPECT_EQ(Occurrences(pane, glyph), 1) << glyph << "\n" << tmux.Screen();
    EXPECT_EQ(Occurrences(pane, std::string(glyph) + degree), 1) << glyph << degree;
  }
  for (const char* angle : {"Asc ", "Desc", "MC", "IC"})
    EXPECT_GE(Occurrences(pane, angle), 1) << angle << "\n" << tmux.Screen();
  EXPECT_EQ(BrailleCells(pane), 0);
  tmux.Keys("Escape");
  ASSERT_TRUE(tmux.WaitFor("PC Zodiora"));
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  EXPECT_EQ(tmux.Screen(), before);
  tmux.Keys("Home");
  tmux.Keys("Up");
  tmux.Keys("Enter");
  ASSERT_TRUE(tmux.WaitFor("Are you sure (Y/N) ?"));
  tmux.Keys("y");
  EXPECT_TRUE(tmux.WaitFor("EXITED 0"));
}

TEST(RealTerminal, HerInTheOptionsThenTheWheelShowsTheScreenModeMessage) {
  if (Shell("command -v tmux").empty()) GTEST_SKIP() << "tmux is not installed";
  test::TempDir dir;
  SeedWheelDir(dir);
  Tmux tmux(dir.Path());
  ASSERT_TRUE(tmux.WaitFor("Load an astrological file from disk"));
  tmux.Keys("Home");
  tmux.Keys("Up");
  tmux.Keys("Up");
  tmux.Keys("Enter");  // Files: Orbs
  ASSERT_TRUE(tmux.WaitFor("Major"));
  for (int i = 0; i < 3; ++i) tmux.Keys("Enter");
  ASSERT_TRUE(tmux.WaitFor("Screen"));
  EXPECT_TRUE(tmux.WaitFor("VGA"));  // the current type beside the field
  tmux.Keys("her");
  tmux.Keys("Enter");
  tmux.Keys("F2");
  ASSERT_TRUE(tmux.WaitFor("Anna Smith"));
  tmux.Keys("F10");
  ASSERT_TRUE(tmux.WaitFor("Wrong or unavailable screen mode:  Press <Esc>"));
  tmux.Keys("Escape");
  tmux.Keys("Escape");
  ASSERT_TRUE(tmux.WaitFor("PC Zodiora"));
  EXPECT_EQ(dir.ReadFile("zd.ini"), "7,2,113,31,1,15,\"\",0,9,15\r\n");
}

TEST(RealTerminal, AMissingGlyphFileAtStartUpLeavesTheProgramWithoutCharts) {
  if (Shell("command -v tmux").empty()) GTEST_SKIP() << "tmux is not installed";
  test::TempDir dir;
  SeedWheelDir(dir);
  std::filesystem::remove(dir.Path() + "/pis.ega");
  Tmux tmux(dir.Path());
  ASSERT_TRUE(tmux.WaitFor("Load an astrological file from disk"));
  // Screen type 0, written one field per line.
  EXPECT_EQ(dir.ReadFile("zd.ini"),
            " 7 \r\n 2 \r\n 113 \r\n 31 \r\n 1 \r\n 15 \r\n\r\n 0 \r\n 9 \r\n 15 \r\n");
  tmux.Keys("F2");
  ASSERT_TRUE(tmux.WaitFor("Anna Smith"));  // still usable
  tmux.Keys("F10");
  ASSERT_TRUE(tmux.WaitFor("Wrong or unavailable screen mode:"));
  tmux.Keys("Escape");
  tmux.Keys("Escape");
  EXPECT_TRUE(tmux.WaitFor("PC Zodiora"));
}

TEST(RealTerminal, AMissingGlyphFileAtAReloadSetsCgaAndReturnsToTheMenu) {
  if (Shell("command -v tmux").empty()) GTEST_SKIP() << "tmux is not installed";
  test::TempDir dir;
  SeedWheelDir(dir);
  std::filesystem::remove(dir.Path() + "/sco.gly");
  Tmux tmux(dir.Path());
  ASSERT_TRUE(tmux.WaitFor("Load an astrological file from disk"));
  // A failed command (the Britain table is missing) sends the error trap to CGA with the
  // reload flag set; the next wheel reloads the ".gly" set, which lacks sco.gly.
  tmux.Keys("M-t");
  tmux.Keys("Enter");
  tmux.Keys("1990");
  tmux.Keys("Enter");
  ASSERT_TRUE(tmux.WaitFor("bst31.NEC"));
  tmux.Keys("Escape");
  tmux.Keys("F2");
  ASSERT_TRUE(tmux.WaitFor("Anna Smith"));
  tmux.Keys("F10");
  ASSERT_TRUE(tmux.WaitFor("sco.gly"));
  tmux.Keys("Escape");
  ASSERT_TRUE(tmux.WaitFor("Load an astrological file from disk"));
  EXPECT_NE(tmux.Pane()[2].find("Load          F2"), std::string::npos);  // the Files menu
  // The Orbs dialog shows the type now in force.
  tmux.Keys("Home");
  tmux.Keys("Up");
  tmux.Keys("Up");
  tmux.Keys("Enter");
  for (int i = 0; i < 3; ++i) tmux.Keys("Enter");
  EXPECT_TRUE(tmux.WaitFor("CGA"));
  // The settings file still holds the mode of start-up.
  EXPECT_EQ(dir.ReadFile("zd.ini"), test::kTestSettings);
}

}  // namespace
}  // namespace zd
