#include "shell/options.h"

#include <optional>

#include "core/inputfield.h"
#include "core/prompts.h"
#include "core/settings.h"
#include "core/text.h"
#include "graphics/glyphs.h"
#include "shell/mainscreen.h"
#include "shell/menus.h"

namespace zd {

namespace {

// One row of the Orbs dialog: the label, the current value printed at column 28 and the
// three-character field at column 18. An empty Enter stands for `blankMeans`; Esc gives
// nothing (the dialog is left without a change).
std::optional<std::string> OrbsRow(const Ui& ui, int row, const char* label,
                                   const std::string& current, const char* blankMeans) {
  ui.screen.Write(row, 7, label, ui.windowAttr);
  ui.screen.Locate(row, 28);
  ui.screen.Print(current);
  FieldAnswer answer = AnswerAt(ui, row, 18, 3);
  if (answer.escaped) return std::nullopt;
  return AllBlank(answer.text) ? std::string(blankMeans) : answer.text;
}

int RoundedNumber(const std::string& text) {
  return SaturatedInt(static_cast<double>(RoundHalfEven(ReadNumber(text))));
}

// The directory test of the file selector: the directory can be made current (and the
// current directory is changed back). A trailing "\" goes, except from a drive's root.
bool DirectoryCanBeEntered(FileSystem& fs, std::string path) {
  if (path.size() > 3 && path.back() == '\\') path.pop_back();
  return fs.DirectoryExists(path);
}

}  // namespace

void OrbsDialog(Program& p) {
  Settings& s = p.settings;
  p.windows.Open(10, 6, 6, 26, WindowAttr(p), 1, 2, 0);
  // Esc in any row leaves the dialog: the settings and zd.ini stay as they were.
  auto leave = [&] { p.windows.Close(); };
  std::optional<std::string> major = OrbsRow(p, 11, "Major", NumberForm(s.majorOrb), "7");
  if (!major) return leave();
  std::optional<std::string> minor = OrbsRow(p, 12, "Minor", NumberForm(s.minorOrb), "2");
  if (!minor) return leave();
  std::optional<std::string> harmonic = OrbsRow(p, 13, "Harmonic", NumberForm(s.harmonic), "9");
  if (!harmonic) return leave();
  int mode = -1;
  while (mode < 0) {
    std::optional<std::string> screen =
        OrbsRow(p, 14, "Screen", ScreenModeName(s.screenMode), "CGA");
    if (!screen) return leave();
    mode = ScreenModeFromName(Upper(*screen));
  }
  // A new mode loads its glyph set (and "MCG" becomes mode 2 there) before the settings
  // are written; the user chose a screen type, so it is the stored one from now on.
  const bool changed = mode != s.screenMode;
  if (changed) p.run.storedScreenMode.reset();
  s.screenMode = mode;
  if (changed) LoadGlyphSet(p);
  s.majorOrb = RoundedNumber(*major);
  s.minorOrb = RoundedNumber(*minor);
  s.harmonic = RoundedNumber(*harmonic);
  WriteSettingsOneLine(p);
  p.windows.Close();
  ReadSettings(p);
}

bool DirectoryDialog(Program& p) {
  Settings& s = p.settings;
  const std::string remembered = s.directory;
  p.windows.Open(9, 9, 3, 25, WindowAttr(p), 2, 2, 0);
  std::string answer = EditAt(p, 10, 11, 21);
  if (AllBlank(answer)) {
    p.windows.Close();
    return false;
  }
  // Kept as typed, trailing blanks included: every user of the directory trims them.
  s.directory = answer;
  if (DirectoryCanBeEntered(p.fs, TrimRight(answer))) {
    p.windows.Close();
    WriteSettingsOneLine(p);
  } else {
    MessageBox(p, "No such directory");
    p.windows.Close();
    s.directory = remembered;
  }
  return true;
}

bool ColoursDialog(Program& p) {
  Settings& s = p.settings;
  const uint8_t win = WindowAttr(p);
  p.windows.Open(5, 21, 10, 35, win, 2, 2, 0);
  p.screen.Write(6, 23, "Enter numbers between 1 and 15", win);
  p.screen.Write(8, 23, "Foreground colour", win);
  std::string fore = EditAt(p, 8, 41, 2);
  if (AllBlank(fore)) {
    p.windows.Close();
    return false;
  }
  p.screen.Write(10, 23, "Background colour", win);
  // Esc here leaves the colours as they were (an empty Enter still reads as 0).
  FieldAnswer back = AnswerAt(p, 10, 41, 2);
  if (back.escaped) {
    p.windows.Close();
    return false;
  }
  int f = RoundedNumber(fore);
  int b = RoundedNumber(back.text);
  if (f == b) {
    b = 15;
    f = 9;
  }
  if (b < 0 || b > 15) b = 15;
  if (f < 0 || f > 15) f = 9;
  s.desktopBackground = f;
  p.windows.Close();  // the dialog
  p.windows.Close();  // the pull-down menu under it
  p.screen.SetViewport(2, 24);
  p.screen.SetColours(b, f);
  p.screen.ClearViewport();
  s.windowAttr = MakeAttr(f, b);
  s.reportColour = b;
  s.highlightAttr = MakeAttr(b, f & 7);
  p.screen.Write(1, 1, kBarText, WindowAttr(p));
  WriteSettingsOneLine(p);
  return true;
}

}  // namespace zd
