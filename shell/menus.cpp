#include "shell/menus.h"

#include <string_view>

#include "core/ephemeris.h"
#include "core/prompts.h"
#include "shell/dispatch.h"
#include "shell/help.h"

namespace zd {

namespace {

// The text and the description of item `item` (from 1) of a menu; "" outside the menu.
const char* ItemText(int menu, int item) {
  const int row = RowOf(menu, item);
  return row < 0 ? "" : kCommands[row].text;
}

const char* ItemDescription(int menu, int item) {
  const int row = RowOf(menu, item);
  return row < 0 ? "" : kCommands[row].description;
}

}  // namespace

std::string StatusText() {
  std::string s = "F1:  Help ";
  s += static_cast<char>(186);
  s.resize(80, ' ');
  return s;
}

std::string HintText() {
  std::string s = "Use ";
  s += static_cast<char>(27);
  s += ' ';
  s += static_cast<char>(24);
  s += ' ';
  s += static_cast<char>(25);
  s += "   keys to move, ";
  s += static_cast<char>(17);
  s += static_cast<char>(217);
  s += " to select";
  s += std::string(15, ' ');
  return s;
}

void ListItems(Program& p) {
  const MenuDef& m = kMenuBar[p.menu.index];
  const int count = ItemCount(p.menu.index);
  for (int i = 1; i <= count; ++i)
    p.screen.Write(i + 2, m.column, ItemText(p.menu.index, i), WindowAttr(p));
  if (p.menu.itemRow > count + 2) p.menu.itemRow = 3;
  if (p.menu.itemRow < 3) p.menu.itemRow = count + 2;
  p.screen.Write(p.menu.itemRow, m.column, ItemText(p.menu.index, p.menu.itemRow - 2),
                 HighlightAttr(p));
}

void OpenMenu(Program& p, int index) {
  const MenuDef& old = kMenuBar[p.menu.index];
  p.screen.Write(1, old.column, old.title, WindowAttr(p));
  p.windows.Close();
  p.menu.index = index;
  const MenuDef& m = kMenuBar[index];
  p.screen.Write(1, m.column, m.title, HighlightAttr(p));
  p.menu.column = m.column;
  p.menu.description = index;
  const MenuWindow w = WindowOf(index);
  p.windows.Open(w.top, w.left, w.height, w.width, WindowAttr(p), 1, 2, 0);
  p.menu.itemRow = 3;
  ListItems(p);
}

void RefreshStatusLine(Program& p) {
  p.screen.Write(25, 13, std::string(39, ' '), WindowAttr(p));
  if (p.files.written.empty()) {
    p.screen.Write(25, 13, ItemDescription(p.menu.description, p.menu.itemRow - 2), WindowAttr(p));
  } else {
    // Until the next key after a save: which file it wrote (a long path cut from the left).
    constexpr size_t kRoom = 39 - 9;
    const std::string& path = p.files.written;
    p.screen.Write(25, 13,
                   "Written: " + (path.size() <= kRoom ? path : path.substr(path.size() - kRoom)),
                   WindowAttr(p));
  }
  // The name is padded to the end of the row so a shorter name leaves nothing behind.
  std::string name;
  name += static_cast<char>(186);
  name += ' ';
  name += p.chart.record.nameNotes;
  name.resize(80 - 55, ' ');
  p.screen.Write(25, 56, name, WindowAttr(p));
}

void RestoreBar(Program& p) {
  for (int i = 1; i <= kMenuCount; ++i)
    p.screen.Write(1, kMenuBar[i].column, kMenuBar[i].title, WindowAttr(p));
  p.screen.Write(1, 60, "PC Zodiora", WindowAttr(p));
  p.screen.Write(1, 71, EphemerisMark(p), WindowAttr(p));
  p.screen.Write(25, 1, StatusText(), WindowAttr(p));
}

std::vector<Key> MenuClickKeys(const Program& p, int row, int col) {
  if (row == 1) {
    for (int i = 1; i <= kMenuCount; ++i) {
      const int first = kMenuBar[i].column;
      const int last = first + static_cast<int>(std::string_view(kMenuBar[i].title).size()) - 1;
      if (col >= first && col <= last)
        return {Key::Scan(static_cast<uint8_t>(kMenuBar[i].altScan))};
    }
    return {};
  }
  // The pull-down is on the screen only while a window is open (a command may have closed
  // it; the next key opens it again).
  const MenuWindow m = WindowOf(p.menu.index);
  const int left = m.left < 2 ? 2 : m.left;  // column 1 counts as 2
  const bool inside = row >= m.top && row < m.top + m.height && col >= left && col < left + m.width;
  if (p.windows.OpenCount() > 0 && inside) {
    const int target = row;
    if (target < 3 || target > ItemCount(p.menu.index) + 2 || col == left ||
        col == left + m.width - 1)
      return {};  // the frame
    std::vector<Key> typed;
    for (int r = p.menu.itemRow; r < target; ++r) typed.push_back(Key::Scan(keys::kDown));
    for (int r = p.menu.itemRow; r > target; --r) typed.push_back(Key::Scan(keys::kUp));
    typed.push_back(Key::Char(keys::kEnter));
    return typed;
  }
  return {Key::Char(keys::kEsc)};
}

int MenuKey(Program& p, const Key& key) {
  if (key.extended) {
    switch (key.code) {
      case keys::kLeft:
        OpenMenu(p, p.menu.index == 1 ? kMenuCount : p.menu.index - 1);
        return 0;
      case keys::kRight:
        OpenMenu(p, p.menu.index == kMenuCount ? 1 : p.menu.index + 1);
        return 0;
      case keys::kDown:
        ++p.menu.itemRow;
        ListItems(p);
        return 0;
      case keys::kUp:
        --p.menu.itemRow;
        ListItems(p);
        return 0;
      case keys::kHome:
        OpenMenu(p, 1);
        return 0;
      case keys::kEnd:
        OpenMenu(p, kMenuCount);
        return 0;
      case keys::kF1:
        ShowHelp(p);
        return 0;
      default:
        for (int i = 1; i <= kMenuCount; ++i)
          if (kMenuBar[i].altScan == key.code) {
            OpenMenu(p, i);
            return 0;
          }
        // A quick key chooses its command only when the command's guard admits it (a
        // refusal beeps and leaves the menu as it was).
        for (int i = 0; i < kCommandCount; ++i)
          if (kCommands[i].quickKey != 0 && kCommands[i].quickKey == key.code)
            return GuardAdmits(p, kCommands[i].guard) ? CommandNumber(i) : 0;
        return 0;
    }
  }
  if (key.code == keys::kEnter) return p.menu.column * p.menu.itemRow + p.menu.index;
  // Ctrl+C and Ctrl+Q, the usual ways to end a terminal program, ask the Quit question with
  // the Files menu open at Quit, as when the user chooses it there.
  if (key.code == keys::kCtrlC || key.code == keys::kCtrlQ) {
    OpenMenu(p, bar::kFiles);
    p.menu.itemRow = (command::kQuit - bar::kFiles) / kMenuBar[bar::kFiles].column;
    ListItems(p);
    return command::kQuit;
  }
  return 0;
}

}  // namespace zd
