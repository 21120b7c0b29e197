// The program's state: one object owns the settings, menu state, chart, name tables and
// the platform services. Procedures take it by reference.
#pragma once

#include <string>

#include "core/nametables.h"
#include "core/settings.h"
#include "engine/chart.h"
#include "platform/clickkeys.h"
#include "platform/filesystem.h"
#include "platform/graphics.h"
#include "platform/interpreter.h"
#include "platform/keyboard.h"
#include "platform/printer.h"
#include "platform/screen.h"
#include "platform/sound.h"
#include "platform/windows.h"

namespace zd {

struct MenuState {
  int index = 1;        // open menu, 1..7
  int column = 4;       // title column of the open menu
  int itemRow = 3;      // screen row of the highlighted item
  int description = 1;  // menu whose descriptions the status line shows
};

// The platform services the program runs on: the real terminal or test doubles.
struct Services {
  TextScreen& screen;
  WindowManager& windows;
  Keyboard& keyboard;
  Sound& sound;
  FileSystem& fs;
  GraphicsScreen& graphics;
  CommandInterpreter& interpreter;
};

// The services are reached as p.screen, p.keyboard and so on.
struct Program : Services {
  explicit Program(const Services& s) : Services(s) {}

  Settings settings;
  MenuState menu;
  Chart chart;
  NameTables names;
  std::string modeLetter;          // "" or one upper-case character
  std::string activity;            // the activity tag read by the error trap
  std::string currentFile;         // chart file written or read last ("" since start)
  int reportSink = 2;              // 1 printer, 2 screen, 3 document, 9 none
  int aspectGridKind = 0;          // 0 natal, 1 harmonic
  int timeTableCode = 0;           // 31..35, 37
  bool glyphReload = false;        // the wheel reloads its glyphs before it next draws
  std::string keptName, keptTime;  // restored when an entry is abandoned
  std::string lastTownLine;        // the gazetteer line read last, tried first by the next lookup
  bool quitting = false;           // set by Quit: the main loop ends
  Printer* printer = nullptr;      // the printer device; null: the system spooler
  std::string documentText;        // the ASCII document being built (report sink 3)
  float progressionAge = 0;        // age of the last progressions (column title "Prog:")
  std::string progressionNote;     // progression note line of the tropical details report
  ClickRoute clickRoute;           // what a click means on the screen now shown (none: nothing)
};

}  // namespace zd
