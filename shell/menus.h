// The menu bar on row 1 and its seven pull-down menus, drawn from the table of commands.
#pragma once

#include <string>
#include <vector>

#include "core/program.h"
#include "core/prompts.h"
#include "shell/commands.h"

namespace zd {

inline constexpr const char* kBarText =
    "   Files  Data  Horoscope  Charts  Predict  Time  Other    PC Zodiora";
// "F1:  Help " and the double vertical line at column 11, blanks to 80 characters.
std::string StatusText();
// The arrow/Enter hint written at row 25, column 13 when the main screen is drawn.
std::string HintText();

// Closes the open pull-down, writes the old title in the window attribute and the new one
// in the highlight attribute, opens the new pull-down and highlights its first item.
void OpenMenu(Program& p, int index);
// Writes the items of the open menu, brings the item row into range (wrapping round) and
// highlights the item at the item row.
void ListItems(Program& p);
// The description of the highlighted item at column 13 and the chart name at column 56.
void RefreshStatusLine(Program& p);
// The seven titles, "PC Zodiora" and the status-line text, all in the window attribute.
void RestoreBar(Program& p);

// The keys a click at (row, col) stands for in the menu loop: on a title of the bar,
// Alt with its first letter; on an item of the open pull-down, the arrows from the
// highlighted item to it and Enter; anywhere else Esc, which leaves the pull-down open
// (one is always open in the menu loop).
std::vector<Key> MenuClickKeys(const Program& p, int row, int col);

// Handles one key of the menu loop; returns the command number to run, or 0.
int MenuKey(Program& p, const Key& key);

}  // namespace zd
