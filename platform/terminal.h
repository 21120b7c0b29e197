// The real terminal: shows the virtual text screen through curses (wide characters, the code
// page 437 look, the PC colours) and reads the keyboard as raw bytes through the key decoder.
// Only cells that changed since the last present are redrawn. The terminal is restored on
// every way out: normal exit, the terminating signals, and crashes.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/graphics.h"
#include "platform/keyboard.h"
#include "platform/screen.h"

namespace zd {

// ---- Pure parts of the presenter (no terminal needed) ----

// Colours of the terminal (curses numbering: 0 black, 1 red, 2 green, 3 yellow, 4 blue,
// 5 magenta, 6 cyan, 7 white; 8..15 their bright forms) for one PC attribute byte.
struct TerminalColour {
  int fg = 7;
  int bg = 0;
  bool bold = false;     // bright foreground shown as bold (terminals with 8 colours)
  bool blink = false;    // attribute bit 7
  bool reverse = false;  // a background shown as reverse video (terminals without colour)
  bool operator==(const TerminalColour&) const = default;
};

// Maps an attribute byte (foreground in bits 0..3, background in bits 4..6, blink in bit 7)
// onto a terminal with `colours` colours: 16 or more use colours 8..15 for the bright
// foregrounds, 8 use bold, fewer than 8 (no colour) use bold and reverse video.
TerminalColour MapAttribute(uint8_t attr, int colours);

// The curses colour pair for foreground and background colours from MapAttribute. With 16
// colours pairs 1..128 are used (the terminal must have 129); with 8, pairs 0..63, where pair
// 0 (the terminal's own default colours) stands for white on black.
int ColourPairFor(int fg, int bg, int colours);

// A cell position, row and column counted from 1.
struct CellPos {
  int row = 1;
  int col = 1;
  bool operator==(const CellPos&) const = default;
};

// The copy of what the terminal shows, for redrawing only what changed.
class ScreenShadow {
 public:
  // Forgets the copy: the next Update reports every cell.
  void Invalidate() { valid_ = false; }
  bool Valid() const { return valid_; }
  // Compares the screen with the copy, replaces `changed` with the cells that differ (in
  // row order, then column order; every cell when the copy is invalid or the row count
  // changed) and takes the screen as the new copy. Returns true when every cell was reported.
  bool Update(const TextScreen& screen, std::vector<CellPos>& changed);

 private:
  Cell cells_[TextScreen::kMaxRows][TextScreen::kCols];
  int rows_ = 0;
  bool valid_ = false;
};

// Whether a terminal of `height` lines by `width` columns can show `rows` rows of 80 columns.
bool TerminalFits(int height, int width, int rows);

// The notice shown while the terminal is too small: lines of at most `width` characters
// (at least one line, even in a terminal one column wide).
std::vector<std::string> SmallTerminalNotice(int height, int width, int rows);

// The terminal modes the program switches on while it holds the terminal: xterm's
// meta-sends-Esc (private mode 1036), so that Alt+letter arrives as Esc and the letter
// rather than as an accented character, and with `mouse` the reports of button presses
// (mode 1000) in the SGR form (mode 1006). Terminals without these modes ignore them.
std::string TerminalModesOn(bool mouse);
// The same modes switched off again, mouse reports first.
std::string TerminalModesOff(bool mouse);

// ---- The curses terminal ----

class CursesTerminal : public Keyboard {
 public:
  // `screen` is the virtual screen that Next presents before it waits.
  explicit CursesTerminal(TextScreen& screen);
  ~CursesTerminal() override;
  CursesTerminal(const CursesTerminal&) = delete;
  CursesTerminal& operator=(const CursesTerminal&) = delete;

  // Whether the terminal reports mouse clicks (on unless switched off before Open).
  void UseMouse(bool on) { mouse_ = on; }

  // Takes over the controlling terminal on standard input and output. Throws RunError
  // (kDevice) when they are not a terminal, the terminal type is unknown, or another
  // CursesTerminal is open.
  void Open();
  // Takes over the terminal on the given descriptors with the given terminal type (the
  // environment's TERM when null). Output may go to a file that is not a terminal (for
  // benchmarks); reading keys needs a terminal.
  void OpenOn(int inFd, int outFd, const char* termType);
  // Gives the terminal back as it was found. Also done by the destructor and at exit.
  void Close();
  bool IsOpen() const;

  // Shows the screen: only the cells that changed since the last present are drawn; the
  // cursor is placed and shown or hidden as the screen says. While the terminal is smaller
  // than 80 columns by the screen's rows, a short notice is shown instead; a larger one
  // shows the screen centred, the rest in the screen's text colours (the desktop's).
  void Present(const TextScreen& screen);

  // Presents the screen given to the constructor, then waits at most timeoutMs (0: do not
  // wait, negative: wait until a key comes) for a key, using no processor time while it
  // waits. A resize of the terminal redraws at once. Keys typed while the too-small notice
  // is shown are dropped: the user cannot see what they would act on. When the terminal
  // goes away (end of input) the terminal is restored and the program ends as on a hang-up.
  // Clicks come in the screen's cells; a click beside a centred screen is dropped.
  std::optional<Key> Next(int timeoutMs) override;

  // Hands the terminal to another program (the shell escape) and takes it back, redrawing
  // the whole screen. While suspended an interrupt (Ctrl+C in the shell) does not end the
  // program.
  void Suspend();
  void Resume();

  // While `graphics` is active the terminal shows it instead of the text screen: as an
  // image (sixel, kitty, iTerm2) or as symbol art, chosen from ZODIORA_GRAPHICS or the
  // terminal's identity (platform/picture.h). When it goes back to text mode the text
  // screen is drawn again in full. Null: only the text screen is shown.
  void ShowGraphics(const GraphicsScreen* graphics);

 private:
  std::optional<Key> Take(Key k) const;

  struct Impl;
  std::unique_ptr<Impl> impl_;
  TextScreen& screen_;
  const GraphicsScreen* graphics_ = nullptr;
  bool mouse_ = true;
};

}  // namespace zd
