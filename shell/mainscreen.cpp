#include "shell/mainscreen.h"

#include <algorithm>
#include <optional>

#include "core/clicks.h"
#include "core/ephemeris.h"
#include "core/preferences.h"
#include "core/prompts.h"
#include "core/text.h"
#include "files/chartfile.h"
#include "graphics/glyphs.h"
#include "shell/dispatch.h"
#include "shell/menus.h"
#include "shell/preferences_dialog.h"

namespace zd {

namespace {

constexpr const char* kNamesFile = "zd2.arr";

// The chart state as start-up and the error trap's start-up branches leave it.
void ResetChartState(Program& p) {
  p.chart.record.nameNotes.clear();
  p.chart.derivedLabel.clear();
  p.chart.computed = false;
}

void LoadGlyphs(Program& p) {
  LoadGlyphSet(p);
}

// Start-up recovery: settings rewritten, screen mode 0, glyphs and chart state reset.
void ReEntry(Program& p) {
  LoadGlyphs(p);
  ResetChartState(p);
  DrawFreshMainScreen(p);
}

}  // namespace

std::string ModeLetterFrom(const std::vector<std::string>& words) {
  std::string line;
  for (const auto& w : words) {
    if (!line.empty()) line += ' ';
    line += w;
  }
  size_t first = line.find_first_not_of(" \t");
  if (first == std::string::npos) return "";
  return Upper(line.substr(first, 1));
}

void LoadNameTables(Program& p) {
  std::string text;
  try {
    text = p.fs.ReadText(kNamesFile);
  } catch (const RunError& e) {
    throw RunError(ErrorKind::kFatal,
                   std::string("Cannot read the name tables file ") + kNamesFile + ": " + e.what());
  }
  NameTables names;
  int count = 0;
  if (!ParseNameTables(text, names, &count))
    throw RunError(ErrorKind::kFatal, std::string("The name tables file ") + kNamesFile +
                                          " holds " + std::to_string(count) + " of its 95 items");
  p.names = names;
}

void StartUp(Program& p, const std::vector<std::string>& words) {
  p.run.activity = Activity::kStartUp;
  p.run.modeLetter = ModeLetterFrom(words);
  // Fields that a missing or short file does not give keep the shipped values.
  p.settings = ShippedSettings();
  // The preferences never stop the start: what cannot be used is reported and ignored.
  p.run.preferenceProblems.clear();
  p.prefs = LoadPreferences(p.fs, p.run.preferenceProblems);
  ReadSettings(p);
  // What a killed run left half written, here and in the chart directory.
  p.fs.RemoveStaleTemporaries("");
  const std::string charts = DefaultDirectory(p.settings);
  if (!charts.empty()) p.fs.RemoveStaleTemporaries(charts);
  // The display must take the mode of the settings and its glyph set must load; either
  // failure leaves the program without charts (screen mode 0).
  p.run.activity = Activity::kScreenModeTrial;
  p.graphics.SetMode(p.settings.screenMode);
  LoadGlyphs(p);
  p.graphics.TextMode();
  // Later errors are not start-up errors.
  p.run.activity = Activity::kNone;
  ResetChartState(p);
}

void RedrawMainScreen(Program& p) {
  p.windows.CloseAll();
  p.graphics.TextMode();
  p.wheel.chartScreen = false;
  p.screen.SetRows(25);
  p.screen.SetViewport(2, 24);
  p.screen.SetColours(p.settings.desktopText, p.settings.desktopBackground);
  p.screen.ClearViewport();
  p.screen.ShowCursor(false);
  p.menu.column = 4;
  LoadNameTables(p);
  uint8_t win = WindowAttr(p);
  for (int i = 1; i <= kMenuCount; ++i)
    p.screen.Write(1, kMenuBar[i].column, kMenuBar[i].title, win);
  std::string bar = kBarText;
  bar.resize(80, ' ');
  p.screen.Write(1, 1, bar, win);
  p.screen.Write(1, 60, "PC Zodiora", win);
  p.screen.Write(1, 71, EphemerisMark(p), win);
  p.screen.Write(25, 1, StatusText(), win);
  p.screen.Write(1, 79, p.run.modeLetter, HighlightAttr(p));
  p.screen.Write(25, 13, HintText(), win);
  // Open the Files menu with its first item highlighted.
  p.menu.index = 1;
  p.screen.Write(1, kMenuBar[1].column, kMenuBar[1].title, HighlightAttr(p));
  p.menu.column = kMenuBar[1].column;
  p.menu.description = 1;
  const MenuWindow files = WindowOf(1);
  p.windows.Open(files.top, files.left, files.height, files.width, win, 1, 2, 0);
  p.menu.itemRow = 3;
  ListItems(p);
}

void DrawFreshMainScreen(Program& p) {
  p.chart.record.nameNotes = "No data";
  RedrawMainScreen(p);
}

void Quit(Program& p) {
  if (SaveBeforeQuit(p, kMenuBar[1].column)) {
    p.run.quitting = true;
    return;
  }
  p.screen.Locate(4, 1);
  bool sure = YesNo(p, 12, kMenuBar[1].column, "Are you sure (Y/N) ?", WindowAttr(p));
  p.windows.Close();
  if (sure) {
    p.screen.ClearViewport();
    p.run.quitting = true;
  }
}

void MainLoop(Program& p) {
  bool first = true;
  if (!p.run.preferenceProblems.empty()) ReportPreferenceProblems(p);
  while (!p.run.quitting) {
    // The first pass does not wait, so the drawing's hint gives way to the description of
    // the highlighted item and the chart name at once.
    std::optional<Key> key;
    {
      ClickScope clicks(p, [&p](int row, int col) { return MenuClickKeys(p, row, col); });
      key = p.keyboard.Next(first ? 0 : kPollMilliseconds);
    }
    first = false;
    if (key) {
      p.files.written.clear();
      int command = MenuKey(p, *key);
      if (command > 0) {
        After after = RunCommand(p, command);
        if (p.run.quitting) return;
        if (after == After::kRestoreBar) RestoreBar(p);
        if (after == After::kRedraw) RedrawMainScreen(p);
      }
    }
    RefreshStatusLine(p);
  }
}

void ErrorTrap(Program& p, const RunError& e) {
  // Every message of the trap is on the text screen: the picture of a failed screen-mode
  // trial or of a wheel is left first, or it would hide the message.
  p.graphics.TextMode();
  if (p.run.activity == Activity::kStartUp) {
    p.screen.SetRows(25);
    p.run.storedScreenMode.reset();
    p.settings.screenMode = 0;
    WriteSettingsPerLine(p);
    ReEntry(p);
    return;
  }
  if (p.run.activity == Activity::kScreenModeTrial) {
    p.run.activity = Activity::kNone;
    p.run.storedScreenMode.reset();
    p.settings.screenMode = 0;
    WriteSettingsPerLine(p);
    ReEntry(p);
    return;
  }
  bool shown = false;
  if (p.run.activity == Activity::kRename || e.kind() == ErrorKind::kSameName) {
    p.run.activity = Activity::kNone;
    p.windows.Close();
    p.windows.Close();
    MessageBox(p, "Same name exists");
    shown = true;
  }
  if (e.kind() == ErrorKind::kDriveNotReady) {
    p.windows.Close();
    MessageBox(p, "Drive Not Ready");
    shown = true;
  }
  // File and device errors say what failed; the trap never fails silently there.
  if (!shown && e.kind() != ErrorKind::kScreenMode) {
    p.windows.CloseAll();
    MessageBox(p, e.what());
  }
  p.wheel.glyphReload = true;
  // The mode is held in memory only: the settings saves keep writing the stored one.
  if (!p.run.storedScreenMode) p.run.storedScreenMode = p.settings.screenMode;
  p.settings.screenMode = kTrapScreenMode;
  // The chart is left alone: a computed chart keeps its name (a retried Put must not write
  // "No data" into its file); without one the status line says "No data".
  if (!p.chart.computed) p.chart.record.nameNotes = "No data";
  RedrawMainScreen(p);
}

int RunProgram(Program& p, const std::vector<std::string>& words, const StartChart* chart) {
  std::optional<RunError> pending;
  try {
    StartUp(p, words);
    if (chart != nullptr) {
      // The chart takes the place of the fresh screen's "No data".
      p.files.currentFile = chart->path;
      ApplyLoadedChart(p, chart->data);
      RedrawMainScreen(p);
    } else {
      DrawFreshMainScreen(p);
    }
  } catch (const RunError& e) {
    if (e.Fatal()) throw;
    pending = e;
  }
  for (;;) {
    if (pending) {
      RunError e = *pending;
      pending.reset();
      try {
        ErrorTrap(p, e);
      } catch (const RunError& again) {
        if (again.Fatal()) throw;
        // The trap's own work failed (for example zd.ini cannot be written): the general
        // branch shows why and draws the main screen.
        p.run.activity = Activity::kNone;
        pending = again;
        continue;
      }
    }
    try {
      MainLoop(p);
      return 0;
    } catch (const RunError& e) {
      if (e.Fatal()) throw;
      pending = e;
    }
  }
}

}  // namespace zd
