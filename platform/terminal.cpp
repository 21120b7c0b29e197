#include "platform/terminal.h"

#include <fcntl.h>
#include <langinfo.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <clocale>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#define NCURSES_WIDECHAR 1
#include <ncursesw/curses.h>
#include <ncursesw/term.h>

#include "platform/errors.h"
#include "platform/keydecoder.h"
#include "platform/picture.h"
#include "platform/picture_library.h"

namespace zd {

// ---------------------------------------------------------------------------------------------
// Pure parts

namespace {
// PC colour order (black, blue, green, cyan, red, magenta, brown, light grey) to the terminal's
// (black, red, green, yellow, blue, magenta, cyan, white).
constexpr int kPcToTerminal[8] = {0, 4, 2, 6, 1, 5, 3, 7};
}  // namespace

TerminalColour MapAttribute(uint8_t attr, int colours) {
  int fg = attr & 15;
  int bg = (attr >> 4) & 7;
  TerminalColour t;
  t.blink = (attr & 0x80) != 0;
  t.bg = kPcToTerminal[bg];
  if (colours >= 16) {
    t.fg = kPcToTerminal[fg & 7] + (fg & 8);
  } else {
    t.fg = kPcToTerminal[fg & 7];
    t.bold = (fg & 8) != 0;
  }
  if (colours < 8) {
    // Without colour: a coloured background becomes reverse video; the colours stay as
    // they map, unused.
    t.reverse = bg != 0;
  }
  return t;
}

int ColourPairFor(int fg, int bg, int colours) {
  if (colours >= 16) return 1 + (bg & 7) * 16 + (fg & 15);
  if (colours >= 8) return (bg & 7) * 8 + ((fg & 7) ^ 7);
  return 0;
}

static_assert(sizeof(Cell) == 2, "cells are compared bytewise");

bool ScreenShadow::Update(const TextScreen& screen, std::vector<CellPos>& changed) {
  changed.clear();
  const int rows = screen.Rows();
  const bool full = !valid_ || rows != rows_;
  for (int r = 1; r <= rows; ++r) {
    Cell* mine = cells_[r - 1];
    // A row's cells lie side by side: an unchanged row is passed over in one comparison.
    const Cell* theirs = &screen.At(r, 1);
    if (!full && std::memcmp(mine, theirs, sizeof(Cell) * TextScreen::kCols) == 0) continue;
    for (int c = 0; c < TextScreen::kCols; ++c) {
      if (full || !(mine[c] == theirs[c])) {
        mine[c] = theirs[c];
        changed.push_back(CellPos{r, c + 1});
      }
    }
  }
  rows_ = rows;
  valid_ = true;
  return full;
}

std::string TerminalModesOn(bool mouse) {
  std::string s = "\x1b[?1036h";
  if (mouse) s += "\x1b[?1000h\x1b[?1006h";
  return s;
}

std::string TerminalModesOff(bool mouse) {
  std::string s = mouse ? "\x1b[?1006l\x1b[?1000l" : "";
  return s + "\x1b[?1036l";
}

bool TerminalFits(int height, int width, int rows) {
  return width >= TextScreen::kCols && height >= rows;
}

std::vector<std::string> SmallTerminalNotice(int height, int width, int rows) {
  std::vector<std::string> wanted = {
      "Zodiora needs a terminal",
      "of at least " + std::to_string(TextScreen::kCols) + " x " + std::to_string(rows) + ";",
      "this one is " + std::to_string(width) + " x " + std::to_string(height) + ".",
      "Please enlarge it.",
  };
  std::vector<std::string> out;
  const size_t cut = width > 0 ? static_cast<size_t>(width) : 1;
  for (const auto& line : wanted) {
    if (height > 0 && out.size() >= static_cast<size_t>(height)) break;
    out.push_back(line.substr(0, cut));
  }
  if (out.empty()) out.push_back(wanted[0].substr(0, cut));
  return out;
}

// ---------------------------------------------------------------------------------------------
// Process-wide state for the signal handlers. Only async-signal-safe work happens there:
// writing a prepared byte string and setting the saved terminal modes back.

namespace {

constexpr int kHandledSignals[] = {SIGINT,  SIGTERM, SIGHUP, SIGQUIT,
                                   SIGSEGV, SIGABRT, SIGFPE, SIGBUS};
constexpr int kSignalCount = sizeof(kHandledSignals) / sizeof(kHandledSignals[0]);

volatile sig_atomic_t gActive = 0;     // the terminal is in the program's mode
volatile sig_atomic_t gSuspended = 0;  // handed to another program
int gInFd = -1, gOutFd = -1;
termios gSavedIn{}, gSavedOut{};
bool gHaveSavedIn = false, gHaveSavedOut = false;
char gRestore[512];
size_t gRestoreLen = 0;
int gWake[2] = {-1, -1};  // written by the resize handler, polled by Next
CursesTerminal* gOpen = nullptr;
struct sigaction gOldActions[kSignalCount];
struct sigaction gOldWinch, gOldTstp, gOldCont;
bool gAtExitSet = false;
bool gMouse = false;  // mouse reports are on while the terminal is the program's
alignas(16) char gAltStack[64 * 1024];

void WriteAll(int fd, const char* p, size_t n) {
  while (n > 0) {
    ssize_t w = write(fd, p, n);
    if (w < 0) {
      if (errno == EINTR) continue;
      return;
    }
    p += w;
    n -= static_cast<size_t>(w);
  }
}

// Turns the program's terminal modes on or off (mouse reports as the terminal was opened).
void WriteModes(int fd, bool on) {
  const std::string modes = on ? TerminalModesOn(gMouse) : TerminalModesOff(gMouse);
  WriteAll(fd, modes.data(), modes.size());
}

void RestoreFromSignal() {
  if (!gActive) return;
  gActive = 0;
  if (gOutFd >= 0) WriteAll(gOutFd, gRestore, gRestoreLen);
  if (gHaveSavedIn) tcsetattr(gInFd, TCSANOW, &gSavedIn);
  if (gHaveSavedOut) tcsetattr(gOutFd, TCSANOW, &gSavedOut);
}

void OnFatalSignal(int sig) {
  const int savedErrno = errno;
  if ((sig == SIGINT || sig == SIGQUIT) && gSuspended) {
    errno = savedErrno;  // the shell escape's own Ctrl+C or Ctrl+\ is not ours
    return;
  }
  RestoreFromSignal();
  struct sigaction dfl {};
  dfl.sa_handler = SIG_DFL;
  sigemptyset(&dfl.sa_mask);
  sigaction(sig, &dfl, nullptr);
  raise(sig);  // delivered with the default action once this handler returns
  errno = savedErrno;
}

// Tells the key loop through the wake pipe: 'r' the terminal was resized, 's' the program
// is asked to stop (SIGTSTP), 'c' it has been continued (SIGCONT). The work is done there.
void Wake(char what) {
  const int savedErrno = errno;
  if (gWake[1] >= 0) {
    ssize_t ignored = write(gWake[1], &what, 1);
    (void)ignored;
  }
  errno = savedErrno;
}

void OnResize(int) {
  Wake('r');
}

void OnStop(int) {
  Wake('s');
}

void OnContinue(int) {
  Wake('c');
}

void SetHandler(int sig, void (*handler)(int), struct sigaction* old) {
  struct sigaction sa {};
  sa.sa_handler = handler;
  sigemptyset(&sa.sa_mask);
  sa.sa_flags = SA_RESTART;
  sigaction(sig, &sa, old);
}

void AtExitRestore() {
  if (gOpen) gOpen->Close();
}

// A terminfo string, or empty when the terminal has none.
std::string Cap(const char* name) {
  char* s = tigetstr(name);
  if (s == nullptr || s == reinterpret_cast<char*>(-1)) return {};
  return s;
}

// Drops terminfo padding ("$<5>"), which only a real output routine can honour.
std::string WithoutPadding(const std::string& s) {
  std::string out;
  for (size_t i = 0; i < s.size(); ++i) {
    if (s[i] == '$' && i + 1 < s.size() && s[i + 1] == '<') {
      size_t end = s.find('>', i);
      if (end != std::string::npos) {
        i = end;
        continue;
      }
    }
    out += s[i];
  }
  return out;
}

// Prepares what the signal handlers write: the program's terminal modes off, attributes and
// colours off, cursor to the last line and visible, keypad mode and the alternate screen
// left.
void BuildRestoreString() {
  std::string s = TerminalModesOff(gMouse) + Cap("sgr0") + Cap("op");
  std::string cup = Cap("cup");
  if (!cup.empty()) {
    char* moved = tiparm(cup.c_str(), LINES > 0 ? LINES - 1 : 0, 0);
    if (moved) s += moved;
  }
  s += Cap("cnorm") + Cap("rmkx") + Cap("rmcup");
  s = WithoutPadding(s);
  gRestoreLen = std::min(s.size(), sizeof(gRestore));
  std::memcpy(gRestore, s.data(), gRestoreLen);
}

// Wide output needs a UTF-8 character type; only LC_CTYPE is touched, so number formatting
// stays that of the "C" locale.
void EnsureUtf8Ctype() {
  auto isUtf8 = [] {
    const char* cs = nl_langinfo(CODESET);
    return cs && (std::strcmp(cs, "UTF-8") == 0 || std::strcmp(cs, "utf8") == 0);
  };
  if (std::setlocale(LC_CTYPE, "") && isUtf8()) return;
  for (const char* name : {"C.UTF-8", "C.utf8", "en_US.UTF-8"})
    if (std::setlocale(LC_CTYPE, name) && isUtf8()) return;
}

int64_t NowMs() {
  using namespace std::chrono;
  return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// The curses terminal

struct CursesTerminal::Impl {
  SCREEN* scr = nullptr;
  FILE* out = nullptr;
  FILE* in = nullptr;
  int inFd = -1, outFd = -1;
  int colours = 0;
  bool suspended = false;
  bool tooSmall = false;
  bool noticeDrawn = false;
  int cursorState = -1;  // last value given to curs_set
  const TextScreen* lastScreen = nullptr;
  uint64_t lastVersion = 0;
  ScreenShadow shadow;
  std::vector<CellPos> changed;
  KeyDecoder decoder;
  // The graphics screen, shown instead of the text screen while it is active.
  const GraphicsScreen* graphics = nullptr;
  std::optional<PictureKind> pictureKind;  // chosen when the first picture is shown
  bool pictureShown = false;
  uint64_t pictureVersion = 0;
  int pictureLines = 0, pictureCols = 0;
  // Where the text screen sits in a larger terminal (centred), and the colour of the
  // margin around it (the screen's text colours: the desktop's on the main screen).
  int top = 0, left = 0;
  int marginAttr = -1;

  void InitColours() {
    colours = 0;
    if (!has_colors() || start_color() == ERR) return;
    if (COLORS >= 16 && COLOR_PAIRS >= 129)
      colours = 16;
    else if (COLORS >= 8 && COLOR_PAIRS >= 64)
      colours = 8;
    else
      return;
    const int fgCount = colours == 16 ? 16 : 8;
    for (int bg = 0; bg < 8; ++bg)
      for (int fg = 0; fg < fgCount; ++fg) {
        int pair = ColourPairFor(fg, bg, colours);
        if (pair != 0)
          init_pair(static_cast<short>(pair), static_cast<short>(fg), static_cast<short>(bg));
      }
  }

  void SyncSize() {
    winsize ws{};
    if (ioctl(outFd, TIOCGWINSZ, &ws) == 0 && ws.ws_row > 0 && ws.ws_col > 0 &&
        (ws.ws_row != LINES || ws.ws_col != COLS))
      resizeterm(ws.ws_row, ws.ws_col);
  }

  void DrawCell(int row, int col, const Cell& cell) {
    wchar_t wc[2] = {static_cast<wchar_t>(Cp437ToUnicode(cell.ch)), L'\0'};
    TerminalColour t = MapAttribute(cell.attr, colours);
    attr_t a = A_NORMAL;
    if (t.bold) a |= A_BOLD;
    if (t.blink) a |= A_BLINK;
    if (t.reverse) a |= A_REVERSE;
    short pair = static_cast<short>(ColourPairFor(t.fg, t.bg, colours));
    cchar_t cc;
    setcchar(&cc, wc, a, pair, nullptr);
    mvwadd_wch(stdscr, row - 1 + top, col - 1 + left, &cc);
  }

  // The cells outside the text screen get the margin colour when the screen is erased.
  void SetMarginColour(uint8_t attr) {
    TerminalColour t = MapAttribute(attr, colours);
    chtype bg = ' ' | COLOR_PAIR(ColourPairFor(t.fg, t.bg, colours));
    if (t.reverse) bg |= A_REVERSE;
    wbkgdset(stdscr, bg);
  }

  void SetCursor(int want) {
    if (want != cursorState) {
      curs_set(want);
      cursorState = want;
    }
  }

  void DrawNotice(int rows) {
    werase(stdscr);
    auto text = SmallTerminalNotice(LINES, COLS, rows);
    for (size_t i = 0; i < text.size(); ++i)
      mvwaddnstr(stdscr, static_cast<int>(i), 0, text[i].c_str(), COLS);
    SetCursor(0);
    wnoutrefresh(stdscr);
    doupdate();
  }

  // The pixel size of a cell: from the terminal when it tells a usable one, else 8 x 16.
  void CellSize(int& width, int& height) const {
    winsize ws{};
    CellPixels cell;
    if (ioctl(outFd, TIOCGWINSZ, &ws) == 0)
      cell = CellPixelsOfWindow(ws.ws_col, ws.ws_row, ws.ws_xpixel, ws.ws_ypixel);
    width = cell.width;
    height = cell.height;
  }

  // A picture of text cells, centred in the terminal; a wide character takes its two cells.
  void DrawCellPicture(const CellPicture& picture) {
    const CellGrid grid = LayOut(picture);
    const int firstRow = std::max(0, (LINES - grid.rows) / 2);
    const int firstCol = std::max(0, (COLS - grid.cols) / 2);
    for (int r = 0; r < grid.rows && firstRow + r < LINES; ++r)
      for (int c = 0; c < grid.cols && firstCol + c < COLS; ++c) {
        const char32_t ch = grid.At(r, c);
        if (ch == U'\0' || ch == U' ') continue;
        const uint8_t pc = grid.colour[static_cast<size_t>(r) * grid.cols + c];
        const int fg = colours >= 8 ? TerminalColourOfPc(pc, colours) : 7;
        wchar_t wc[2] = {static_cast<wchar_t>(ch), L'\0'};
        cchar_t cc;
        setcchar(&cc, wc, colours == 8 && pc >= 8 ? A_BOLD : A_NORMAL,
                 static_cast<short>(ColourPairFor(fg, 0, colours)), nullptr);
        mvwadd_wch(stdscr, firstRow + r, firstCol + c, &cc);
      }
  }

  // The graphics screen over the whole terminal, redrawn only when it or the terminal's
  // size changed: an image where the terminal shows images, otherwise symbol art.
  void PresentPicture(const GraphicsScreen& g) {
    if (pictureShown && g.Version() == pictureVersion && LINES == pictureLines &&
        COLS == pictureCols)
      return;
    if (!pictureKind) pictureKind = ChoosePictureKindOfProcess();
    int cw, ch;
    CellSize(cw, ch);
    // An image that reaches the last line makes the terminal scroll when the cursor
    // moves past it, so images keep the last line free.
    const bool text = *pictureKind == PictureKind::kText && !g.Cells().Empty();
    const bool image = !text && *pictureKind != PictureKind::kSymbols &&
                       *pictureKind != PictureKind::kText;
    const PictureArea area = PictureAreaFor(COLS, image && LINES > 1 ? LINES - 1 : LINES, cw, ch);
    werase(stdscr);
    SetCursor(0);
    if (text) {
      DrawCellPicture(g.Cells());
    } else if (!image) {
      const SymbolArt art = RenderSymbols(g, area, colours, cw, ch);
      for (int y = 0; y < art.rows; ++y)
        for (int x = 0; x < art.cols; ++x) {
          const SymbolCell& c = art.At(x, y);
          wchar_t wc[2] = {static_cast<wchar_t>(c.ch), L'\0'};
          cchar_t cc;
          setcchar(&cc, wc, A_NORMAL, static_cast<short>(ColourPairFor(c.fg, c.bg, colours)),
                   nullptr);
          mvwadd_wch(stdscr, area.top + y, area.left + x, &cc);
        }
    }
    wnoutrefresh(stdscr);
    doupdate();
    if (image) {
      // Written past curses, once the cleared screen is out.
      std::string sequences;
      if (g.PictureRenderer()) {
        // A picture drawn for the area's own pixels.
        // (At most 4096 pixels each way: chafa scales it to the area.)
        int w = area.cols * cw, h = area.rows * ch;
        const int most = std::max(w, h);
        if (most > 4096) {
          w = std::max(1, static_cast<int>(int64_t{w} * 4096 / most));
          h = std::max(1, static_cast<int>(int64_t{h} * 4096 / most));
        }
        sequences = RenderRgbaImage(g.PictureRenderer()(w, h), w, h, *pictureKind, area, cw, ch);
      }
      if (sequences.empty()) sequences = RenderImage(g, *pictureKind, area, cw, ch);
      std::fprintf(out, "\x1b[%d;%dH", area.top + 1, area.left + 1);
      std::fwrite(sequences.data(), 1, sequences.size(), out);
      std::fflush(out);
    }
    pictureShown = true;
    pictureVersion = g.Version();
    pictureLines = LINES;
    pictureCols = COLS;
    tooSmall = false;
    shadow.Invalidate();
  }

  // Back from the picture: a kitty image is deleted (text does not cover it) and the
  // text screen is drawn again in full.
  void LeavePicture() {
    pictureShown = false;
    if (pictureKind == PictureKind::kKitty) {
      std::fputs("\x1b_Ga=d\x1b\\", out);
      std::fflush(out);
    }
    shadow.Invalidate();
    clearok(curscr, TRUE);
  }

  void Present(const TextScreen& s) {
    if (!scr || suspended) return;
    if (graphics && graphics->Active()) {
      PresentPicture(*graphics);
      return;
    }
    if (pictureShown) LeavePicture();
    if (!TerminalFits(LINES, COLS, s.Rows())) {
      tooSmall = true;
      if (!noticeDrawn) DrawNotice(s.Rows());
      noticeDrawn = true;
      shadow.Invalidate();
      return;
    }
    tooSmall = false;
    noticeDrawn = false;
    // A terminal larger than the screen shows it centred in the margin colour.
    const int newTop = (LINES - s.Rows()) / 2, newLeft = (COLS - TextScreen::kCols) / 2;
    const int margin = s.TextAttr();
    if (newTop != top || newLeft != left || margin != marginAttr) {
      top = newTop;
      left = newLeft;
      marginAttr = margin;
      shadow.Invalidate();
    }
    if (shadow.Valid() && &s == lastScreen && s.Version() == lastVersion) return;
    if (shadow.Update(s, changed)) {
      SetMarginColour(static_cast<uint8_t>(marginAttr));
      werase(stdscr);
    }
    for (const CellPos& p : changed) DrawCell(p.row, p.col, s.At(p.row, p.col));
    SetCursor(s.CursorVisible() ? 1 : 0);
    wmove(stdscr, s.CursorRow() - 1 + top, s.CursorCol() - 1 + left);
    wnoutrefresh(stdscr);
    doupdate();
    lastScreen = &s;
    lastVersion = s.Version();
  }

  // What the wake pipe says: a stop request stops the program here, with the terminal
  // given back as the shell escape gives it; then (or after a resize or a continue) the
  // screen is drawn again in full, a picture included.
  void HandleWake(const TextScreen& s) {
    char buf[64];
    bool stop = false;
    for (ssize_t n; (n = read(gWake[0], buf, sizeof buf)) > 0;)
      for (ssize_t i = 0; i < n; ++i) stop = stop || buf[i] == 's';
    if (suspended) return;
    if (stop) {
      StopHere();
      while (read(gWake[0], buf, sizeof buf) > 0) {  // the continue's own wake-up
      }
    }
    HandleResize(s);
  }

  void StopHere() {
    gActive = 0;
    endwin();
    WriteModes(outFd, false);
    // Stopped by the default action; the handler is put back once continued.
    struct sigaction dfl {};
    dfl.sa_handler = SIG_DFL;
    sigemptyset(&dfl.sa_mask);
    sigaction(SIGTSTP, &dfl, nullptr);
    raise(SIGTSTP);
    SetHandler(SIGTSTP, OnStop, nullptr);
    WriteModes(outFd, true);
    decoder.Reset();
    cursorState = -1;
    gActive = 1;
  }

  void HandleResize(const TextScreen& s) {
    if (suspended) return;
    SyncSize();
    BuildRestoreString();
    shadow.Invalidate();
    noticeDrawn = false;
    clearok(curscr, TRUE);
    pictureShown = false;
    Present(s);
  }
};

CursesTerminal::CursesTerminal(TextScreen& screen) : screen_(screen) {}

CursesTerminal::~CursesTerminal() {
  Close();
}

bool CursesTerminal::IsOpen() const {
  return impl_ && impl_->scr;
}

void CursesTerminal::Open() {
  if (!isatty(STDIN_FILENO) || !isatty(STDOUT_FILENO))
    throw RunError(ErrorKind::kDevice, "standard input and output are not a terminal");
  OpenOn(STDIN_FILENO, STDOUT_FILENO, nullptr);
}

void CursesTerminal::OpenOn(int inFd, int outFd, const char* termType) {
  if (gOpen) throw RunError(ErrorKind::kDevice, "the terminal is already in use");
  // The pictures' library, loaded now so that its absence is told before the screen is.
  std::string pictures;
  if (!LoadPictureLibrary(pictures)) throw RunError(ErrorKind::kDevice, pictures);
  EnsureUtf8Ctype();

  auto m = std::make_unique<Impl>();
  m->inFd = inFd;
  m->outFd = outFd;
  gHaveSavedIn = tcgetattr(inFd, &gSavedIn) == 0;
  gHaveSavedOut = tcgetattr(outFd, &gSavedOut) == 0;
  int outDup = dup(outFd), inDup = dup(inFd);
  m->out = outDup >= 0 ? fdopen(outDup, "w") : nullptr;
  m->in = inDup >= 0 ? fdopen(inDup, "r") : nullptr;
  if (!m->out || !m->in) {
    if (m->out)
      std::fclose(m->out);
    else if (outDup >= 0)
      close(outDup);
    if (m->in)
      std::fclose(m->in);
    else if (inDup >= 0)
      close(inDup);
    throw RunError(ErrorKind::kDevice, "cannot open the terminal");
  }
  m->scr = newterm(termType, m->out, m->in);
  if (!m->scr) {
    std::fclose(m->out);
    std::fclose(m->in);
    throw RunError(ErrorKind::kDevice, "unknown terminal type");
  }
  set_term(m->scr);
  // Raw bytes: no line editing, no echo, no signals from keys, CR left as CR, 8-bit input;
  // curses' own key decoding is off (the key decoder reads the escape bytes itself) and so is
  // its typeahead check, which would hold output back while unread keys are waiting.
  raw();
  noecho();
  nonl();
  intrflush(stdscr, FALSE);
  keypad(stdscr, FALSE);
  meta(stdscr, TRUE);
  typeahead(-1);
  leaveok(stdscr, FALSE);
  scrollok(stdscr, FALSE);
  m->InitColours();
  m->SyncSize();
  gMouse = mouse_;
  BuildRestoreString();

  if (pipe(gWake) == 0) {
    for (int fd : gWake) {
      fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) | O_NONBLOCK);
      fcntl(fd, F_SETFD, FD_CLOEXEC);
    }
  } else {
    gWake[0] = gWake[1] = -1;
  }
  stack_t ss{};
  ss.ss_sp = gAltStack;
  ss.ss_size = sizeof gAltStack;
  sigaltstack(&ss, nullptr);
  for (int i = 0; i < kSignalCount; ++i) {
    struct sigaction sa {};
    sa.sa_handler = OnFatalSignal;
    sigemptyset(&sa.sa_mask);
    sa.sa_flags = SA_ONSTACK;
    sigaction(kHandledSignals[i], &sa, &gOldActions[i]);
  }
  SetHandler(SIGWINCH, OnResize, &gOldWinch);
  // Stopped (SIGTSTP), the program's own modes go off, as curses' do; continued, they
  // come back with the whole screen.
  SetHandler(SIGTSTP, OnStop, &gOldTstp);
  SetHandler(SIGCONT, OnContinue, &gOldCont);
  if (!gAtExitSet) {
    std::atexit(AtExitRestore);
    gAtExitSet = true;
  }

  gInFd = inFd;
  gOutFd = outFd;
  m->graphics = graphics_;
  impl_ = std::move(m);
  gOpen = this;
  gSuspended = 0;
  WriteModes(outFd, true);
  gActive = 1;
}

void CursesTerminal::Close() {
  if (!IsOpen()) return;
  Impl& m = *impl_;
  gActive = 0;
  if (!m.suspended) {
    endwin();
    WriteModes(m.outFd, false);
  }
  for (int i = 0; i < kSignalCount; ++i) sigaction(kHandledSignals[i], &gOldActions[i], nullptr);
  sigaction(SIGWINCH, &gOldWinch, nullptr);
  sigaction(SIGTSTP, &gOldTstp, nullptr);
  sigaction(SIGCONT, &gOldCont, nullptr);
  delscreen(m.scr);
  m.scr = nullptr;
  std::fclose(m.out);
  std::fclose(m.in);
  for (int& fd : gWake) {
    if (fd >= 0) close(fd);
    fd = -1;
  }
  gSuspended = 0;
  gOpen = nullptr;
  impl_.reset();
}

void CursesTerminal::ShowGraphics(const GraphicsScreen* graphics) {
  graphics_ = graphics;
  if (IsOpen()) impl_->graphics = graphics;
}

void CursesTerminal::Present(const TextScreen& screen) {
  if (IsOpen()) impl_->Present(screen);
}

// A key for the program: a click is moved from the terminal's cells to the screen's, and
// one outside the screen (in the margin of a larger terminal) is dropped.
std::optional<Key> CursesTerminal::Take(Key k) const {
  if (impl_->tooSmall) return std::nullopt;
  if (!k.IsClick()) return k;
  const int row = k.row - impl_->top, col = k.col - impl_->left;
  if (row < 1 || row > screen_.Rows() || col < 1 || col > TextScreen::kCols) return std::nullopt;
  return Key::Click(row, col);
}

std::optional<Key> CursesTerminal::Next(int timeoutMs) {
  if (!IsOpen() || impl_->suspended) throw RunError(ErrorKind::kDevice, "the terminal is not open");
  Impl& m = *impl_;
  m.Present(screen_);
  const int64_t start = NowMs();
  for (;;) {
    int64_t now = NowMs();
    m.decoder.Advance(now);
    while (auto k = m.decoder.Pop())
      if (auto taken = Take(*k)) return taken;
    int wait = -1;
    if (timeoutMs >= 0) {
      int64_t left = start + timeoutMs - now;
      wait = left > 0 ? static_cast<int>(left) : 0;
    }
    int pending = m.decoder.MsUntilResolve(now);
    if (pending >= 0 && (wait < 0 || pending < wait)) wait = pending;

    pollfd fds[2] = {{m.inFd, POLLIN, 0}, {gWake[0], POLLIN, 0}};
    int r = poll(fds, gWake[0] >= 0 ? 2 : 1, wait);
    if (r < 0 && errno != EINTR) throw RunError(ErrorKind::kDevice, "cannot read the keyboard");
    if (r > 0 && (fds[1].revents & POLLIN)) m.HandleWake(screen_);
    if (r > 0 && (fds[0].revents & (POLLIN | POLLHUP | POLLERR | POLLNVAL))) {
      unsigned char buf[256];
      ssize_t n = read(m.inFd, buf, sizeof buf);
      if (n > 0) {
        now = NowMs();
        for (ssize_t i = 0; i < n; ++i) m.decoder.Feed(buf[i], now);
      } else if (n == 0 || (errno != EINTR && errno != EAGAIN)) {
        // The terminal has gone: give it back and end as a hang-up does.
        Close();
        std::signal(SIGHUP, SIG_DFL);
        std::raise(SIGHUP);
        std::_Exit(129);
      }
    }
    now = NowMs();
    m.decoder.Advance(now);
    while (auto k = m.decoder.Pop())
      if (auto taken = Take(*k)) return taken;
    if (timeoutMs >= 0 && now - start >= timeoutMs) return std::nullopt;
  }
}

void CursesTerminal::Suspend() {
  if (!IsOpen() || impl_->suspended) return;
  gActive = 0;
  gSuspended = 1;
  endwin();
  WriteModes(impl_->outFd, false);
  impl_->suspended = true;
}

void CursesTerminal::Resume() {
  if (!IsOpen() || !impl_->suspended) return;
  Impl& m = *impl_;
  m.suspended = false;
  WriteModes(m.outFd, true);
  m.decoder.Reset();
  m.SyncSize();
  BuildRestoreString();
  m.shadow.Invalidate();
  m.noticeDrawn = false;
  m.cursorState = -1;
  clearok(curscr, TRUE);
  m.Present(screen_);  // the first update after endwin puts the program's modes back
  doupdate();
  gSuspended = 0;
  gActive = 1;
}

}  // namespace zd
