#include "shell/menus.h"

#include <string_view>

#include "core/prompts.h"
#include "shell/dispatch.h"
#include "shell/help.h"

namespace zd {

namespace {

const MenuDef kMenus[8] = {
    {},
    {"Files",
     4,
     33,
     2,
     1,
     9,
     20,
     7,
     {nullptr, "Load          F2", "Put             ", "Directory       ", "Output ASCII    ",
      "Shell           ", "Orbs            ", "Quit            "},
     {nullptr, "Load an astrological file from disk", "Save current data to disk",
      "Change the default directory", "Save all data as an ASCII file",
      "Temporarily leave Zodiora to DOS", "Change orbs, harmonic value,display",
      "End this session of Zodiora"}},
    {"Data",
     11,
     32,
     2,
     9,
     5,
     17,
     3,
     {nullptr, "Data Entry   ", "Batch Create ", "Run Batch    "},
     {nullptr, "Enter fresh data into ZD", "Create a batch file", "Run a batch file"}},
    {"Horoscope",
     17,
     35,
     2,
     15,
     4,
     19,
     2,
     {nullptr, "Western     F10", "Sidereal     F9"},
     {nullptr, "Display chart in Western mode", "Show sidereal chart"}},
    {"Charts",
     28,
     46,
     2,
     26,
     7,
     20,
     5,
     {nullptr, "Tropical        ", "Sidereal        ", "Natal Aspects   ", "Harmonic Aspects",
      "Houses          "},
     {nullptr, "Western astrological data", "Sidereal data", "Natal aspects", "Harmonic aspects",
      "Six different house systems"}},
    {"Predict",
     36,
     25,
     2,
     34,
     8,
     17,
     6,
     {nullptr, "Solar        ", "Progressions ", "Transits     ", "Kalachakra   ", "Western      ",
      "Predict      "},
     {nullptr, "Calculate solar return", "Day for a year secondary directions",
      "Transits or synastry", "Produce a Kalachakra projection",
      "Produce a Western interpretation ", "Zodiora yearly prediction"}},
    {"Time",
     45,
     20,
     2,
     43,
     8,
     17,
     6,
     {nullptr, "Britain      ", "France       ", "Germany      ", "Spain        ", "Holland      ",
      "United States"},
     {nullptr, "British Summer Time", "French daylight saving", "German daylight saving",
      "Spanish daylight saving", "Dutch daylight saving", "US time zones"}},
    {"Other",
     51,
     24,
     2,
     49,
     6,
     19,
     4,
     {nullptr, "Utilities      ", "Colours        ", "About ZD...    ", "Preferences    "},
     {nullptr, "File utilities", "Modify screen colours", "Version and credits",
      "Birth-time zone, ephemeris, wheel style"}},
};

const char* ItemText(int menu, int item) {
  return kMenus[menu].items[item];
}

const char* ItemDescription(int menu, int item) {
  if (item < 1 || item > kMenus[menu].itemCount) return "";
  return kMenus[menu].descriptions[item];
}

}  // namespace

const MenuDef& Menu(int index) {
  return kMenus[index];
}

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
  const MenuDef& m = kMenus[p.menu.index];
  for (int i = 1; i <= m.itemCount; ++i)
    p.screen.Write(i + 2, m.column, ItemText(p.menu.index, i), WindowAttr(p));
  if (p.menu.itemRow > m.itemCount + 2) p.menu.itemRow = 3;
  if (p.menu.itemRow < 3) p.menu.itemRow = m.itemCount + 2;
  p.screen.Write(p.menu.itemRow, m.column, ItemText(p.menu.index, p.menu.itemRow - 2),
                 HighlightAttr(p));
}

void OpenMenu(Program& p, int index) {
  const MenuDef& old = kMenus[p.menu.index];
  p.screen.Write(1, old.column, old.title, WindowAttr(p));
  p.windows.Close();
  p.menu.index = index;
  const MenuDef& m = kMenus[index];
  p.screen.Write(1, m.column, m.title, HighlightAttr(p));
  p.menu.column = m.column;
  p.menu.description = index;
  p.windows.Open(m.top, m.left, m.height, m.width, WindowAttr(p), 1, 2, 0);
  p.menu.itemRow = 3;
  ListItems(p);
}

void RefreshStatusLine(Program& p) {
  p.screen.Write(25, 13, std::string(39, ' '), WindowAttr(p));
  p.screen.Write(25, 13, ItemDescription(p.menu.description, p.menu.itemRow - 2), WindowAttr(p));
  // The name is padded to the end of the row so a shorter name leaves nothing behind.
  std::string name;
  name += static_cast<char>(186);
  name += ' ';
  name += p.chart.record.nameNotes;
  name.resize(80 - 55, ' ');
  p.screen.Write(25, 56, name, WindowAttr(p));
}

void RestoreBar(Program& p) {
  for (int i = 1; i <= 7; ++i) p.screen.Write(1, kMenus[i].column, kMenus[i].title, WindowAttr(p));
  p.screen.Write(1, 60, "PC Zodiora", WindowAttr(p));
  p.screen.Write(25, 1, StatusText(), WindowAttr(p));
}

std::vector<Key> MenuClickKeys(const Program& p, int row, int col) {
  if (row == 1) {
    for (int i = 1; i <= 7; ++i) {
      const int first = kMenus[i].column;
      const int last = first + static_cast<int>(std::string_view(kMenus[i].title).size()) - 1;
      if (col >= first && col <= last) return {Key::Scan(static_cast<uint8_t>(kMenus[i].altScan))};
    }
    return {};
  }
  // The pull-down is on the screen only while a window is open (a command may have closed
  // it; the next key opens it again).
  const MenuDef& m = kMenus[p.menu.index];
  const int left = m.left < 2 ? 2 : m.left;  // column 1 counts as 2
  const bool inside = row >= m.top && row < m.top + m.height && col >= left && col < left + m.width;
  if (p.windows.OpenCount() > 0 && inside) {
    const int target = row;
    if (target < 3 || target > m.itemCount + 2 || col == left || col == left + m.width - 1)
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
        OpenMenu(p, p.menu.index == 1 ? 7 : p.menu.index - 1);
        return 0;
      case keys::kRight:
        OpenMenu(p, p.menu.index == 7 ? 1 : p.menu.index + 1);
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
        OpenMenu(p, 7);
        return 0;
      case keys::kF9:
        if (p.chart.computed == true) return command::kSiderealWheel;
        WarningBeep(p);
        return 0;
      case keys::kF10:
        if (p.chart.computed == true) return command::kWestern;
        WarningBeep(p);
        return 0;
      case keys::kF2:
        return command::kLoad;
      case keys::kF1:
        ShowHelp(p);
        return 0;
      default:
        for (int i = 1; i <= 7; ++i)
          if (kMenus[i].altScan == key.code) {
            OpenMenu(p, i);
            return 0;
          }
        return 0;
    }
  }
  if (key.code == keys::kEnter) return p.menu.column * p.menu.itemRow + p.menu.index;
  return 0;
}

}  // namespace zd
