#include "files/selector.h"

#include <algorithm>
#include <vector>

#include "core/clicks.h"
#include "core/prompts.h"
#include "core/text.h"

namespace zd {

namespace {

bool IllegalNameChar(unsigned char c) {
  if (c <= 32) return true;
  static constexpr std::string_view kIllegal = "/\\[]:|<>+=;,\"";
  return kIllegal.find(static_cast<char>(c)) != std::string_view::npos;
}

// Puts the working directory back when the selector leaves, also through an error: the
// program's own files (zd.ini, zd2.arr) are found in the working directory.
class DirectoryRestorer {
 public:
  DirectoryRestorer(const FileSystem& fs, std::string home) : fs_(fs), home_(std::move(home)) {}
  ~DirectoryRestorer() {
    if (!changed_) return;
    try {
      fs_.ChangeDirectory(home_);
    } catch (...) {
      // The directory noted at the start existed; nothing better can be done here.
    }
  }
  void Changed() { changed_ = true; }
  void RestoreNow() {
    if (changed_) fs_.ChangeDirectory(home_);
    changed_ = false;
  }

 private:
  const FileSystem& fs_;
  std::string home_;
  bool changed_ = false;
};

bool CaseLess(const std::string& a, const std::string& b) {
  std::string ua = Upper(a), ub = Upper(b);
  if (ua != ub) return ua < ub;
  return a < b;
}

// The name as the grid shows it: at most twelve characters, so it stays in its column.
std::string Shown(const std::string& name) {
  return name.substr(0, 12);
}

}  // namespace

bool DirectoryTest(const FileSystem& fs, std::string& path) {
  if (path.size() > 3 && IsPathSeparator(path.back())) path.pop_back();
  return fs.DirectoryExists(path);
}

bool LegalName(std::string_view name) {
  for (char c : name)
    if (IllegalNameChar(static_cast<unsigned char>(c))) return false;
  size_t dot = name.find('.');
  if (dot == std::string_view::npos) return name.size() <= 8;
  if (dot > 8) return false;
  return name.size() - dot - 1 <= 3;
}

std::string NormalisePattern(std::string_view pattern) {
  std::string s(pattern);
  if (s.size() == 2 && s[1] == ':') return s + "\\";
  if (s.size() > 2 && s[1] == ':' && !IsPathSeparator(s[2])) s.insert(2, "\\");
  return s;
}

SelectorGrid GridFor(int n) {
  int r = std::clamp(n / 4 + 1, 5, 15);
  return {r, 21 - r};
}

int GridRow(int firstRow, int k) {
  return firstRow + 1 + (k - 1) / 4;
}

int GridColumn(int k) {
  return 14 + 14 * ((k - 1) % 4);
}

std::string SelectorTitle(std::string_view directory, std::string_view namePart) {
  std::string dir(directory);
  if (dir.size() > 3 && !IsPathSeparator(dir.back())) dir += '\\';
  std::string title = " " + Upper(dir + std::string(namePart));
  if (title.size() > 50) title = title.substr(0, 49) + " ";
  return title;
}

std::string SelectFile(Program& p, std::string_view pattern, uint8_t windowAttr,
                       uint8_t highlightAttr) {
  // The place to return to.
  const std::string home = p.fs.CurrentDirectory();
  DirectoryRestorer restorer(p.fs, home);

  // Normalise the pattern and split it into directory and name part.
  std::string whole = NormalisePattern(pattern);
  std::string dir, namePart;
  if (DirectoryTest(p.fs, whole)) {
    dir = whole;
    namePart = "*.*";
  } else {
    size_t cut = whole.find_last_of(kPathSeparators);
    if (cut == std::string::npos) {
      namePart = whole;
    } else {
      dir = whole.substr(0, cut + 1);
      namePart = whole.substr(cut + 1);
    }
  }
  // No directory: the current one; no final separator except on a root.
  if (dir.empty()) dir = home;
  if (dir.size() > 3 && IsPathSeparator(dir.back())) dir.pop_back();

  // Refuse a directory that does not exist and a name part DOS cannot hold.
  if (!DirectoryTest(p.fs, dir)) {
    MessageBox(p, "Illegal drive or directory", windowAttr);
    return "";
  }
  if (!LegalName(namePart)) {
    MessageBox(p, "Not a legal filename", windowAttr);
    return "";
  }

  // Search in the directory, sorted, at most sixty names.
  restorer.Changed();
  p.fs.ChangeDirectory(dir);
  std::vector<std::string> names = p.fs.Find(namePart);
  std::sort(names.begin(), names.end(), CaseLess);
  if (names.size() > kSelectorMaxNames) names.resize(kSelectorMaxNames);

  std::string choice;
  if (names.empty()) {
    MessageBox(p, "No match found", windowAttr);
  } else if (names.size() == 1) {
    choice = names[0];  // one name: chosen without asking
  } else {
    // The window, its title and the grid.
    const int n = static_cast<int>(names.size());
    const SelectorGrid grid = GridFor(n);
    p.windows.Open(grid.firstRow, 11, grid.rows + 2, 60, windowAttr, 2, 2, 1);
    const std::string title = SelectorTitle(dir, namePart);
    p.screen.Write(grid.firstRow, 40 - static_cast<int>(title.size()) / 2, title, windowAttr);
    auto show = [&](int k, uint8_t attr) {
      p.screen.Write(GridRow(grid.firstRow, k), GridColumn(k), Shown(names[k - 1]), attr);
    };
    for (int k = 1; k <= n; ++k) show(k, windowAttr);
    int selected = 1;
    show(selected, highlightAttr);

    // Keys until the choice is made. A click on a name stands for the keys that move
    // the highlight there and Enter; a click outside the window for Esc.
    const int lastRow = grid.firstRow + grid.rows + 1;
    ClickScope clicks(p, [&](int row, int col) -> std::vector<Key> {
      if (row < grid.firstRow || row > lastRow || col < 11 || col > 70)
        return {Key::Char(keys::kEsc)};
      for (int k = 1; k <= n; ++k) {
        const int first = GridColumn(k);
        if (row == GridRow(grid.firstRow, k) && col >= first &&
            col < first + static_cast<int>(Shown(names[k - 1]).size())) {
          std::vector<Key> typed{Key::Scan(keys::kHome)};
          for (int i = 1; i < k; ++i) typed.push_back(Key::Scan(keys::kRight));
          typed.push_back(Key::Char(keys::kEnter));
          return typed;
        }
      }
      return {};
    });
    for (;;) {
      Key key = p.keyboard.Wait();
      if (!key.extended) {
        if (key.code == keys::kEnter) {
          choice = names[selected - 1];
          break;
        }
        if (key.code == keys::kEsc) break;
        continue;
      }
      int next = selected;
      switch (key.code) {
        case keys::kRight:
          if (selected < n) next = selected + 1;
          break;
        case keys::kLeft:
          if (selected > 1) next = selected - 1;
          break;
        case keys::kDown:
          if (selected + 4 <= n) next = selected + 4;
          break;
        case keys::kUp:
          if (selected - 4 >= 1) next = selected - 4;
          break;
        case keys::kHome:
          next = 1;
          break;
        case keys::kEnd:
          next = n;
          break;
        default:
          continue;
      }
      show(selected, windowAttr);
      selected = next;
      show(selected, highlightAttr);
    }
    p.windows.Close();
  }

  // Back to the first directory; the choice as a whole path in upper case.
  restorer.RestoreNow();
  if (choice.empty()) return "";
  std::string result = Upper(dir);
  if (!IsPathSeparator(result.back())) result += '\\';
  return result + choice;
}

}  // namespace zd
