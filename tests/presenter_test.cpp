// The presenter's pure parts: change tracking between presents, the colour mapping, the
// too-small notice.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <optional>
#include <cstdlib>
#include <cstring>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "platform/errors.h"
#include "platform/graphics.h"
#include "platform/terminal.h"

namespace zd {

inline void PrintTo(const CellPos& p, std::ostream* os) {
  *os << "(" << p.row << "," << p.col << ")";
}

namespace {

std::vector<CellPos> Changes(ScreenShadow& shadow, const TextScreen& screen, bool* full = nullptr) {
  std::vector<CellPos> changed;
  bool f = shadow.Update(screen, changed);
  if (full) *full = f;
  return changed;
}

TEST(ScreenShadow, FirstPresentReportsEveryCellInRowOrder) {
  TextScreen screen;
  ScreenShadow shadow;
  EXPECT_FALSE(shadow.Valid());
  bool full = false;
  auto changed = Changes(shadow, screen, &full);
  EXPECT_TRUE(full);
  ASSERT_EQ(changed.size(), 25u * 80u);
  EXPECT_EQ(changed.front(), (CellPos{1, 1}));
  EXPECT_EQ(changed[79], (CellPos{1, 80}));
  EXPECT_EQ(changed[80], (CellPos{2, 1}));
  EXPECT_EQ(changed.back(), (CellPos{25, 80}));
  EXPECT_TRUE(shadow.Valid());
}

TEST(ScreenShadow, ReportsOnlyTheCellsThatChanged) {
  struct Edit {
    const char* name;
    void (*apply)(TextScreen&);
    std::vector<CellPos> expected;
  };
  const std::vector<Edit> edits = {
      {"nothing", [](TextScreen&) {}, {}},
      {"one character", [](TextScreen& s) { s.Put(12, 40, 'X', 7); }, {{12, 40}}},
      {"attribute only", [](TextScreen& s) { s.Put(1, 1, ' ', 0x70); }, {{1, 1}}},
      {"same value rewritten", [](TextScreen& s) { s.Put(5, 5, ' ', 7); }, {}},
      {"last cell", [](TextScreen& s) { s.Put(25, 80, 217, 0x1F); }, {{25, 80}}},
      {"a word", [](TextScreen& s) { s.Write(3, 10, "Ab", 7); }, {{3, 10}, {3, 11}}},
      {"blanks written over blanks", [](TextScreen& s) { s.Write(3, 10, " b ", 7); }, {{3, 11}}},
      {"cursor moved and shown",
       [](TextScreen& s) {
         s.Locate(10, 10);
         s.ShowCursor(true);
       },
       {}},
      {"two rows apart",
       [](TextScreen& s) {
         s.Put(20, 2, 186, 7);
         s.Put(2, 79, 17, 7);
       },
       {{2, 79}, {20, 2}}},
  };
  for (const Edit& e : edits) {
    TextScreen screen;
    ScreenShadow shadow;
    Changes(shadow, screen);
    e.apply(screen);
    bool full = true;
    EXPECT_EQ(Changes(shadow, screen, &full), e.expected) << e.name;
    EXPECT_FALSE(full) << e.name;
    EXPECT_TRUE(Changes(shadow, screen).empty()) << e.name << ": a second present draws nothing";
  }
}

TEST(ScreenShadow, ChangesAccumulateUntilTheNextPresent) {
  TextScreen screen;
  ScreenShadow shadow;
  Changes(shadow, screen);
  screen.Put(4, 4, 'a', 7);
  screen.Put(4, 4, 'b', 7);
  screen.Put(4, 4, ' ', 7);  // back to what the terminal shows
  screen.Put(6, 1, 'c', 7);
  EXPECT_EQ(Changes(shadow, screen), (std::vector<CellPos>{{6, 1}}));
}

TEST(ScreenShadow, InvalidateOrARowCountChangeRedrawsEverything) {
  TextScreen screen;
  ScreenShadow shadow;
  Changes(shadow, screen);
  shadow.Invalidate();
  bool full = false;
  EXPECT_EQ(Changes(shadow, screen, &full).size(), 2000u);
  EXPECT_TRUE(full);

  screen.SetRows(30);
  EXPECT_EQ(Changes(shadow, screen, &full).size(), 30u * 80u);
  EXPECT_TRUE(full);
  screen.SetRows(25);
  EXPECT_EQ(Changes(shadow, screen, &full).size(), 2000u);
  EXPECT_TRUE(full);
}

TEST(MapAttribute, PcColourOrderOnTheTerminalsColours) {
  // Terminal colours: 0 black, 1 red, 2 green, 3 yellow, 4 blue, 5 magenta, 6 cyan, 7 white.
  // PC colours: 0 black, 1 blue, 2 green, 3 cyan, 4 red, 5 magenta, 6 brown, 7 light grey.
  const int terminalOf[8] = {0, 4, 2, 6, 1, 5, 3, 7};
  for (int pc = 0; pc < 8; ++pc) {
    const uint8_t asFg = static_cast<uint8_t>(pc);
    const uint8_t asBrightFg = static_cast<uint8_t>(pc + 8);
    const uint8_t asBg = static_cast<uint8_t>(pc << 4);
    EXPECT_EQ(MapAttribute(asFg, 16).fg, terminalOf[pc]) << pc;
    EXPECT_EQ(MapAttribute(asBrightFg, 16).fg, terminalOf[pc] + 8) << pc;
    EXPECT_FALSE(MapAttribute(asBrightFg, 16).bold) << pc;
    EXPECT_EQ(MapAttribute(asBrightFg, 8).fg, terminalOf[pc]) << pc;
    EXPECT_TRUE(MapAttribute(asBrightFg, 8).bold) << pc;
    EXPECT_EQ(MapAttribute(asBg, 16).bg, terminalOf[pc]) << pc;
    EXPECT_EQ(MapAttribute(asBg, 8).bg, terminalOf[pc]) << pc;
  }
}

TEST(MapAttribute, WholeAttributes) {
  struct Row {
    uint8_t attr;
    int colours;
    TerminalColour want;
  };
  // fg, bg, bold, blink, reverse
  const std::vector<Row> rows = {
      {0x07, 16, {7, 0, false, false, false}},   // light grey on black
      {0x1E, 16, {11, 4, false, false, false}},  // yellow on blue
      {0x1E, 8, {3, 4, true, false, false}},
      {0x4F, 16, {15, 1, false, false, false}},  // white on red
      {0x70, 16, {0, 7, false, false, false}},   // black on light grey
      {0x08, 16, {8, 0, false, false, false}},   // dark grey
      {0x08, 8, {0, 0, true, false, false}},
      {0x8C, 16, {9, 0, false, true, false}},  // blinking light red
      {0xF1, 8, {4, 7, false, true, false}},   // blinking blue on light grey
      {0x70, 0, {0, 7, false, false, true}},   // no colour: background by reverse video
      {0x0F, 0, {7, 0, true, false, false}},
  };
  for (const Row& r : rows)
    EXPECT_EQ(MapAttribute(r.attr, r.colours), r.want)
        << "attr " << int(r.attr) << " colours " << r.colours;
}

TEST(ColourPairFor, EveryCombinationHasItsOwnPairInRange) {
  std::set<int> seen16;
  for (int bg = 0; bg < 8; ++bg)
    for (int fg = 0; fg < 16; ++fg) {
      int p = ColourPairFor(fg, bg, 16);
      EXPECT_GE(p, 1);
      EXPECT_LE(p, 128);
      seen16.insert(p);
    }
  EXPECT_EQ(seen16.size(), 128u);

  std::set<int> seen8;
  for (int bg = 0; bg < 8; ++bg)
    for (int fg = 0; fg < 8; ++fg) {
      int p = ColourPairFor(fg, bg, 8);
      EXPECT_GE(p, 0);
      EXPECT_LE(p, 63);
      seen8.insert(p);
    }
  EXPECT_EQ(seen8.size(), 64u);
  // Pair 0 cannot be redefined: it must be the one for white on black.
  EXPECT_EQ(ColourPairFor(7, 0, 8), 0);
  EXPECT_EQ(ColourPairFor(7, 0, 0), 0);
}

TEST(SmallTerminal, FitsOnlyWithEightyColumnsAndEnoughRows) {
  struct Row {
    int height, width, rows;
    bool fits;
  };
  const std::vector<Row> rows = {
      {25, 80, 25, true},  {24, 80, 25, false}, {25, 79, 25, false}, {50, 200, 25, true},
      {25, 80, 30, false}, {30, 80, 30, true},  {0, 0, 25, false},
  };
  for (const Row& r : rows)
    EXPECT_EQ(TerminalFits(r.height, r.width, r.rows), r.fits)
        << r.height << " x " << r.width << " for " << r.rows;
}

TEST(SmallTerminal, NoticeNamesBothSizesAndFitsTheTerminal) {
  auto text = SmallTerminalNotice(20, 60, 25);
  std::string all;
  for (const auto& line : text) {
    EXPECT_LE(line.size(), 60u);
    all += line + "\n";
  }
  EXPECT_NE(all.find("80 x 25"), std::string::npos) << all;
  EXPECT_NE(all.find("60 x 20"), std::string::npos) << all;

  auto tiny = SmallTerminalNotice(2, 10, 25);
  ASSERT_EQ(tiny.size(), 2u);
  for (const auto& line : tiny) EXPECT_LE(line.size(), 10u);
  EXPECT_EQ(SmallTerminalNotice(1, 1, 25).size(), 1u);
  EXPECT_EQ(SmallTerminalNotice(1, 1, 25)[0].size(), 1u);
  auto tall = SmallTerminalNotice(40, 80, 30);
  std::string t;
  for (const auto& line : tall) t += line;
  EXPECT_NE(t.find("80 x 30"), std::string::npos) << t;
}

// Curses driving a terminal type from the terminfo database, its output caught in a pipe.
class CaughtTerminal {
 public:
  CaughtTerminal(TextScreen& screen, int lines, const char* type, bool mouse = true)
      : term_(screen) {
    term_.UseMouse(mouse);
    setenv("LINES", std::to_string(lines).c_str(), 1);
    setenv("COLUMNS", "80", 1);
    EXPECT_EQ(pipe(fds_), 0);
    fcntl(fds_[0], F_SETFL, O_NONBLOCK);
    null_ = open("/dev/null", O_RDONLY);
    term_.OpenOn(null_, fds_[1], type);
  }
  ~CaughtTerminal() {
    term_.Close();
    unsetenv("LINES");
    unsetenv("COLUMNS");
    close(fds_[0]);
    close(fds_[1]);
    close(null_);
  }
  CursesTerminal& Get() { return term_; }
  std::string Output() {
    std::string out;
    char buf[4096];
    for (ssize_t n; (n = read(fds_[0], buf, sizeof buf)) > 0;) out.append(buf, n);
    return out;
  }

 private:
  CursesTerminal term_;
  int fds_[2] = {-1, -1};
  int null_ = -1;
};

TEST(CursesTerminal, DrawsTheScreenThenOnlyWhatChanged) {
  TextScreen screen;
  screen.Write(3, 5, "Planets", 0x1E);
  screen.Put(10, 20, 186, 0x17);  // double vertical line
  screen.Put(25, 80, 234, 0x07);  // omega, in the last cell of the terminal
  CaughtTerminal term(screen, 25, "xterm-256color");
  term.Get().Present(screen);
  const std::string first = term.Output();
  EXPECT_NE(first.find("Planets"), std::string::npos);
  EXPECT_NE(first.find("\u2551"), std::string::npos);  // what 186 looks like
  EXPECT_NE(first.find("\u03a9"), std::string::npos);

  screen.Put(12, 40, 217, 0x1F);  // the corner at the bottom right of a single frame
  term.Get().Present(screen);
  const std::string second = term.Output();
  EXPECT_NE(second.find("\u2518"), std::string::npos) << second;
  EXPECT_EQ(second.find("Planets"), std::string::npos) << "an unchanged row was drawn again";
  EXPECT_LT(second.size(), 64u) << "one cell costs a cursor move, colours and the character";

  term.Get().Present(screen);
  EXPECT_EQ(term.Output(), "") << "nothing changed, nothing drawn";
}

TEST(CursesTerminal, ShowsANoticeWhileTheTerminalIsTooSmall) {
  TextScreen screen;
  screen.Write(1, 1, "Menu bar", 7);
  CaughtTerminal term(screen, 24, "xterm-256color");
  term.Get().Present(screen);
  const std::string out = term.Output();
  EXPECT_NE(out.find("80 x 25"), std::string::npos) << out;
  EXPECT_EQ(out.find("Menu bar"), std::string::npos);
}

TEST(CursesTerminal, RefusesAnUnknownTerminalTypeAndASecondTerminal) {
  TextScreen screen;
  const int null = open("/dev/null", O_RDWR);
  CursesTerminal unknown(screen);
  try {
    unknown.OpenOn(null, null, "no-such-terminal-type");
    FAIL() << "opened an unknown terminal type";
  } catch (const RunError& e) {
    EXPECT_EQ(e.kind(), ErrorKind::kDevice);
  }
  EXPECT_FALSE(unknown.IsOpen());

  CaughtTerminal first(screen, 25, "xterm-256color");
  EXPECT_TRUE(first.Get().IsOpen());
  CursesTerminal second(screen);
  EXPECT_THROW(second.OpenOn(null, null, "xterm-256color"), RunError);
  EXPECT_THROW(second.Next(0), RunError);
  close(null);
}

// The modes, written out: meta-sends-Esc is private mode 1036, button reports 1000, their
// SGR form 1006; "h" sets a private mode, "l" resets it.
constexpr const char* kMetaOn = "\x1b[?1036h";
constexpr const char* kMetaOff = "\x1b[?1036l";
constexpr const char* kMouseOn = "\x1b[?1000h\x1b[?1006h";
constexpr const char* kMouseOff = "\x1b[?1006l\x1b[?1000l";

bool Has(const std::string& out, const char* what) {
  return out.find(what) != std::string::npos;
}

TEST(CursesTerminal, MetaSendsEscAndMouseReportsOnWhileHeldOffOnEveryWayOut) {
  TextScreen screen;
  {
    CaughtTerminal term(screen, 25, "xterm-256color");
    std::string out = term.Output();
    EXPECT_TRUE(Has(out, kMetaOn) && Has(out, kMouseOn)) << out;
    term.Get().Suspend();  // the shell escape
    out = term.Output();
    EXPECT_TRUE(Has(out, kMetaOff) && Has(out, kMouseOff)) << out;
    term.Get().Resume();
    out = term.Output();
    EXPECT_TRUE(Has(out, kMetaOn) && Has(out, kMouseOn)) << out;
    term.Get().Close();
    out = term.Output();
    EXPECT_TRUE(Has(out, kMetaOff) && Has(out, kMouseOff)) << out;
    EXPECT_FALSE(Has(out, kMetaOn)) << out;
  }
  {
    // ZODIORA_MOUSE=0: the mouse is left alone, meta-sends-Esc still comes and goes.
    CaughtTerminal term(screen, 25, "xterm-256color", false);
    std::string out = term.Output();
    EXPECT_TRUE(Has(out, kMetaOn)) << out;
    EXPECT_FALSE(Has(out, "\x1b[?1000h") || Has(out, "\x1b[?1006h")) << out;
    term.Get().Close();
    out = term.Output();
    EXPECT_TRUE(Has(out, kMetaOff)) << out;
    EXPECT_FALSE(Has(out, "\x1b[?1000l")) << out;
  }
}

TEST(CursesTerminal, AFatalSignalSwitchesTheModesOff) {
  int fds[2];
  ASSERT_EQ(pipe(fds), 0);
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    close(fds[0]);
    setenv("LINES", "25", 1);
    setenv("COLUMNS", "80", 1);
    TextScreen screen;
    CursesTerminal term(screen);
    const int null = open("/dev/null", O_RDONLY);
    term.OpenOn(null, fds[1], "xterm-256color");
    raise(SIGTERM);
    _exit(0);  // not reached: the signal ends the process
  }
  close(fds[1]);
  std::string out;
  char buf[4096];
  for (ssize_t n; (n = read(fds[0], buf, sizeof buf)) > 0;) out.append(buf, n);
  close(fds[0]);
  int status = 0;
  waitpid(child, &status, 0);
  EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGTERM);
  const size_t on = out.find(kMetaOn), off = out.rfind(kMetaOff);
  ASSERT_NE(on, std::string::npos) << out;
  ASSERT_NE(off, std::string::npos) << out;
  EXPECT_LT(on, off);
  EXPECT_TRUE(Has(out.substr(on), kMouseOff));
}

// A terminal that tells a cell size of one pixel (80 x 2 cells in 80 x 2 pixels) gets a
// sixel picture of 8 x 16 cells, and the program goes on. The terminal is a pseudo-terminal
// of a child process, which ends by its own exit.
TEST(CursesTerminal, ASixelPictureOnATerminalOfOnePixelCells) {
  const int master = posix_openpt(O_RDWR | O_NOCTTY);
  ASSERT_GE(master, 0);
  ASSERT_EQ(grantpt(master), 0);
  ASSERT_EQ(unlockpt(master), 0);
  const std::string slaveName = ptsname(master);
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    const int slave = open(slaveName.c_str(), O_RDWR | O_NOCTTY);
    winsize ws{};
    ws.ws_row = 2;
    ws.ws_col = 80;
    ws.ws_xpixel = 80;
    ws.ws_ypixel = 2;
    ioctl(slave, TIOCSWINSZ, &ws);
    setenv("ZODIORA_GRAPHICS", "sixel", 1);
    unsetenv("LINES");
    unsetenv("COLUMNS");
    TextScreen screen;
    GraphicsScreen g;
    g.SetMode(9);
    g.SetColour(15);
    g.Line(0, 0, 639, 349);
    CursesTerminal term(screen);
    term.ShowGraphics(&g);
    term.OpenOn(slave, slave, "xterm-256color");
    term.Present(screen);
    term.Close();
    _exit(0);
  }
  std::string out;
  char buf[4096];
  int status = 0;
  // Read until the child has ended and its output is drained (a read then fails).
  bool ended = false;
  for (;;) {
    if (!ended) ended = waitpid(child, &status, WNOHANG) == child;
    pollfd p{master, POLLIN, 0};
    ssize_t n = 0;
    if (poll(&p, 1, 100) > 0) n = read(master, buf, sizeof buf);
    if (n > 0) {
      out.append(buf, n);
    } else if (ended) {
      break;
    }
  }
  close(master);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0)
      << (WIFSIGNALED(status) ? strsignal(WTERMSIG(status)) : "exit");
  EXPECT_NE(out.find("\x1bP"), std::string::npos);  // the sixel sequence was written
}

// Stopped by SIGTSTP, the program switches its own modes (mouse reports, meta sends Esc)
// off before it stops; continued, it switches them on and draws the screen again, the
// picture of the graphics screen included. The program runs in a child process whose
// output is a pipe; its keys come from another pipe ("q" ends it).
TEST(CursesTerminal, StoppedTheModesGoOffContinuedTheyComeBackWithThePicture) {
  int out[2], in[2];
  ASSERT_EQ(pipe(out), 0);
  ASSERT_EQ(pipe(in), 0);
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    // A process group of its own, with its parent in another: a stop signal to an orphaned
    // group would be discarded.
    setpgid(0, 0);
    close(out[0]);
    close(in[1]);
    setenv("LINES", "25", 1);
    setenv("COLUMNS", "80", 1);
    setenv("ZODIORA_GRAPHICS", "sixel", 1);
    TextScreen screen;
    GraphicsScreen g;
    g.SetMode(9);
    g.SetColour(15);
    g.Line(0, 0, 639, 349);
    CursesTerminal term(screen);
    term.ShowGraphics(&g);
    term.OpenOn(in[0], out[1], "xterm-256color");
    for (;;) {
      const std::optional<Key> k = term.Next(100);
      if (k && k->code == 'q') break;
    }
    term.Close();
    _exit(0);
  }
  close(out[1]);
  close(in[0]);
  fcntl(out[0], F_SETFL, O_NONBLOCK);
  // The output until it holds `until` and then stays quiet for a quarter of a second (at
  // most ten seconds in all: a slow start, a sanitizer build).
  auto readAll = [&](const char* until) {
    std::string s;
    char buf[4096];
    for (int quiet = 0, waited = 0; (quiet < 5 || !Has(s, until)) && waited < 200; ++waited) {
      const ssize_t n = read(out[0], buf, sizeof buf);
      if (n > 0) {
        s.append(buf, n);
        quiet = 0;
      } else {
        ++quiet;
        usleep(50000);
      }
    }
    return s;
  };
  const std::string started = readAll("\x1bP");
  EXPECT_TRUE(Has(started, kMetaOn) && Has(started, kMouseOn) && Has(started, "\x1bP"));

  kill(child, SIGTSTP);
  int status = 0;
  bool stoppedNow = false;
  for (int waited = 0; waited < 200 && !stoppedNow; ++waited) {
    if (waitpid(child, &status, WUNTRACED | WNOHANG) == child) {
      stoppedNow = true;
    } else {
      usleep(50000);
    }
  }
  if (!stoppedNow) kill(child, SIGKILL);
  ASSERT_TRUE(stoppedNow && WIFSTOPPED(status)) << "the program did not stop";
  const std::string stopped = readAll(kMouseOff);
  EXPECT_TRUE(Has(stopped, kMetaOff) && Has(stopped, kMouseOff)) << stopped;
  EXPECT_FALSE(Has(stopped, kMetaOn)) << stopped;

  kill(child, SIGCONT);
  const std::string continued = readAll("\x1bP");
  EXPECT_TRUE(Has(continued, kMetaOn) && Has(continued, kMouseOn)) << continued;
  EXPECT_TRUE(Has(continued, "\x1bP")) << "the picture is drawn again";

  ASSERT_EQ(write(in[1], "q", 1), 1);
  ASSERT_EQ(waitpid(child, &status, 0), child);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  close(out[0]);
  close(in[1]);
}

}  // namespace
}  // namespace zd
