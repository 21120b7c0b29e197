#include "shell/preferences_dialog.h"

#include <string>

#include "core/clicks.h"
#include "core/preferences.h"
#include "core/prompts.h"

namespace zd {

namespace {

// The window: from row 8, column 4, 72 columns wide; one row per preference from row 10,
// the key hint two rows below the last.
constexpr int kTop = 8, kLeft = 4, kWidth = 72;
constexpr int kFirstRow = kTop + 2;
constexpr int kPointerCol = 6, kLabelCol = 8, kChoiceCol = 27;
constexpr const char* kTitle = " Preferences ";
constexpr const char* kSaveText = "F10 Save";
constexpr const char* kCancelText = "Esc Cancel";
constexpr const char* kHint = "Up/Down line   Enter/Space change   ";
constexpr char kPointer = static_cast<char>(16);

int Count() {
  return static_cast<int>(PreferenceTable().size());
}
int HintRow() {
  return kFirstRow + Count() + 1;
}
int Height() {
  return Count() + 5;
}
// The hint's columns: it is centred, "F10 Save" and "Esc Cancel" follow with three blanks.
int HintCol() {
  const int width = static_cast<int>(std::string(kHint).size() + 8 + 3 + 10);
  return kLeft + (kWidth - width) / 2;
}
int SaveCol() {
  return HintCol() + static_cast<int>(std::string(kHint).size());
}
int CancelCol() {
  return SaveCol() + 8 + 3;
}

// Column of choice c of row r.
int ChoiceCol(const PreferenceDef& def, size_t c) {
  int col = kChoiceCol;
  for (size_t i = 0; i < c; ++i) col += static_cast<int>(def.choices[i].size()) + 1;
  return col;
}

void DrawRow(Program& p, const Preferences& shown, int r, bool selected) {
  const PreferenceDef& def = PreferenceTable()[static_cast<size_t>(r)];
  const int row = kFirstRow + r;
  const uint8_t win = WindowAttr(p), high = HighlightAttr(p);
  p.screen.Write(row, kPointerCol, std::string(1, selected ? kPointer : ' '), win);
  p.screen.Write(row, kLabelCol, std::string(def.label), selected ? high : win);
  for (size_t c = 0; c < def.choices.size(); ++c)
    p.screen.Write(row, ChoiceCol(def, c), std::string(def.choices[c]),
                   static_cast<int>(c) == shown.chosen[static_cast<size_t>(r)] ? high : win);
}

void Step(Preferences& shown, int r, int by) {
  const int n = static_cast<int>(PreferenceTable()[static_cast<size_t>(r)].choices.size());
  int& chosen = shown.chosen[static_cast<size_t>(r)];
  chosen = ((chosen + by) % n + n) % n;
}

}  // namespace

std::vector<Key> PreferencesClickKeys(const Preferences& shown, int selected, int row, int col) {
  const int bottom = kTop + Height() - 1;
  if (row < kTop || row > bottom || col < kLeft || col >= kLeft + kWidth)
    return {Key::Char(keys::kEsc)};
  if (row == HintRow()) {
    if (col >= SaveCol() && col < SaveCol() + 8) return {Key::Scan(keys::kF10)};
    if (col >= CancelCol() && col < CancelCol() + 10) return {Key::Char(keys::kEsc)};
    return {};
  }
  const int r = row - kFirstRow;
  if (r < 0 || r >= Count() || col <= kLeft || col >= kLeft + kWidth - 1) return {};
  std::vector<Key> typed;
  for (int i = selected; i < r; ++i) typed.push_back(Key::Scan(keys::kDown));
  for (int i = selected; i > r; --i) typed.push_back(Key::Scan(keys::kUp));
  const PreferenceDef& def = PreferenceTable()[static_cast<size_t>(r)];
  const int n = static_cast<int>(def.choices.size());
  for (int c = 0; c < n; ++c) {
    const int first = ChoiceCol(def, static_cast<size_t>(c));
    if (col >= first && col < first + static_cast<int>(def.choices[static_cast<size_t>(c)].size())) {
      const int steps = ((c - shown.chosen[static_cast<size_t>(r)]) % n + n) % n;
      for (int s = 0; s < steps; ++s) typed.push_back(Key::Char(' '));
    }
  }
  return typed;
}

void PreferencesDialog(Program& p) {
  const uint8_t win = WindowAttr(p);
  Preferences shown = p.prefs;
  int selected = 0;
  p.windows.Open(kTop, kLeft, Height(), kWidth, win, 2, 2, 0);
  p.screen.Write(kTop, kLeft + (kWidth - static_cast<int>(std::string(kTitle).size())) / 2, kTitle,
                 win);
  for (int r = 0; r < Count(); ++r) DrawRow(p, shown, r, r == selected);
  p.screen.Write(HintRow(), HintCol(), kHint, win);
  p.screen.Write(HintRow(), SaveCol(), kSaveText, HighlightAttr(p));
  p.screen.Write(HintRow(), CancelCol(), kCancelText, HighlightAttr(p));
  ClickScope clicks(p, [&](int row, int col) {
    return PreferencesClickKeys(shown, selected, row, col);
  });
  for (;;) {
    const Key key = p.keyboard.Wait();
    int move = 0, step = 0;
    if (!key.extended) {
      if (key.code == keys::kEsc) break;
      if (key.code == keys::kEnter || key.code == ' ') step = 1;
    } else if (key.code == keys::kF10) {
      // Saved first: when the file cannot be written the preferences in use stay as
      // they were, like the file.
      SavePreferences(p.fs, shown);
      p.prefs = shown;
      p.windows.Close();
      return;
    } else if (key.code == keys::kUp) {
      move = -1;
    } else if (key.code == keys::kDown) {
      move = 1;
    } else if (key.code == keys::kRight) {
      step = 1;
    } else if (key.code == keys::kLeft) {
      step = -1;
    }
    if (step != 0) {
      Step(shown, selected, step);
      DrawRow(p, shown, selected, true);
    }
    if (move != 0) {
      DrawRow(p, shown, selected, false);
      selected = (selected + move + Count()) % Count();
      DrawRow(p, shown, selected, true);
    }
  }
  p.windows.Close();
}

void ReportPreferenceProblems(Program& p) {
  std::vector<std::string> problems;
  problems.swap(p.run.preferenceProblems);
  const size_t boxes = problems.size() > 3 ? 2 : problems.size();
  for (size_t i = 0; i < boxes; ++i) {
    std::string text = problems[i];
    if (text.size() > 59) text = text.substr(0, 56) + "...";
    MessageBox(p, text);
  }
  if (problems.size() > 3)
    MessageBox(p, std::string(kPreferencesFile) + ": " + std::to_string(problems.size() - 2) +
                      " more lines ignored");
}

}  // namespace zd
