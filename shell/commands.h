// The table of commands: the seven menus of the bar and one row per item, with its text,
// its status-line description, the guard it needs, its handler and what follows it. The
// menus, the status line, the dispatch and the quick keys F2, F9 and F10 all read this
// table; a command's number is derived from its place in it.
//
// Adding an item is one row in kCommands, at its place among its menu's rows (the item
// index and so the command number follow from that place; the menu's window grows with
// its item count). Replacing what an item does is the handler of its row.
#pragma once

#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string_view>

#include "analysis/ascii.h"
#include "analysis/housetable.h"
#include "core/program.h"
#include "files/batch.h"
#include "files/chartfile.h"
#include "files/utilities.h"
#include "platform/keyboard.h"
#include "shell/mainscreen.h"
#include "shell/options.h"
#include "shell/preferences_dialog.h"
#include "shell/predict.h"

namespace zd {

// What the main loop does after a command.
enum class After {
  kRestoreBar,  // restore the menu bar
  kRedraw,      // the whole main screen is redrawn
  kNothing,     // the command left the screen as it is
};

// What must hold before a command runs; a refused command restores the bar.
enum class Guard {
  kNone,
  kChart,           // a computed chart, else one warning beep
  kChartTwoBeeps,   // a computed chart, else two warning beeps
  kNotSolarReturn,  // the chart in memory is not itself a solar return, else one beep
};

// The commands' own steps where a command is more than one call of another layer
// (shell/commands.cpp).
namespace handler {
After Directory(Program& p);  // restores the bar, or nothing when the dialog is cancelled
void Shell(Program& p);
void DataEntry(Program& p);
void BatchCreate(Program& p);
void WesternWheel(Program& p);
void SiderealWheel(Program& p);
void TropicalDetails(Program& p);
void SiderealDetails(Program& p);
void NatalAspects(Program& p);
void HarmonicAspects(Program& p);
void Solar(Program& p);
void Progressions(Program& p);
void Transits(Program& p);
void Britain(Program& p);
void France(Program& p);
void Germany(Program& p);
void Spain(Program& p);
void Holland(Program& p);
void UnitedStates(Program& p);
After Colours(Program& p);  // redraws, or restores the bar when the dialog is cancelled
void About(Program& p);
}  // namespace handler

// One menu of the bar: its title at row 1, the title's column (the column of its items
// too), the scan code of Alt with the title's first letter, and the top left corner of its
// pull-down window.
struct MenuDef {
  const char* title;
  int column;
  int altScan;
  int top, left;
};

inline constexpr int kMenuCount = 7;

// Index 1..7 (entry 0 unused).
inline constexpr MenuDef kMenuBar[kMenuCount + 1] = {
    {},
    {"Files", 4, 33, 2, 1},
    {"Data", 11, 32, 2, 9},
    {"Horoscope", 17, 35, 2, 15},
    {"Charts", 28, 46, 2, 26},
    {"Predict", 36, 25, 2, 34},
    {"Time", 45, 20, 2, 43},
    {"Other", 51, 24, 2, 49},
};

// The menus' indexes, for the rows of the table.
namespace bar {
enum MenuIndex : int { kFiles = 1, kData, kHoroscope, kCharts, kPredict, kTime, kOther };
}  // namespace bar

// One item of a menu.
struct Command {
  int menu;                 // bar::MenuIndex
  const char* text;         // as shown in the pull-down, trailing blanks included
  const char* description;  // the status line's text while the item is highlighted
  Guard guard;
  void (*run)(Program&) = nullptr;      // a handler whose row says what follows
  After after = After::kRestoreBar;     //   (what follows run)
  After (*decide)(Program&) = nullptr;  // a handler that returns what follows
  uint8_t quickKey = 0;                 // the scan code of a function key that chooses it

  constexpr Command(int m, const char* t, const char* d, Guard g, void (*r)(Program&), After a,
                    uint8_t key = 0)
      : menu(m), text(t), description(d), guard(g), run(r), after(a), quickKey(key) {}
  constexpr Command(int m, const char* t, const char* d, Guard g, After (*r)(Program&),
                    uint8_t key = 0)
      : menu(m), text(t), description(d), guard(g), decide(r), quickKey(key) {}
};

// Put checks the chart itself: without one it forgets the current file name as well.
// Houses refuses with two beeps. Solar checks the chart itself, after the solar-return
// guard, so that each refusal is one beep.
// clang-format off
inline constexpr Command kCommands[] = {
    {bar::kFiles, "Load          F2", "Load an astrological file from disk", Guard::kNone, LoadChartFile, After::kRestoreBar, keys::kF2},
    {bar::kFiles, "Put             ", "Save current data to disk", Guard::kNone, PutCommand, After::kRestoreBar},
    {bar::kFiles, "Directory       ", "Change the default directory", Guard::kNone, handler::Directory},
    {bar::kFiles, "Output ASCII    ", "Save all data as an ASCII file", Guard::kChart, AsciiOutput, After::kRestoreBar},
    {bar::kFiles, "Shell           ", "Temporarily leave Zodiora to DOS", Guard::kNone, handler::Shell, After::kRedraw},
    {bar::kFiles, "Orbs            ", "Change orbs, harmonic value,display", Guard::kNone, OrbsDialog, After::kRestoreBar},
    {bar::kFiles, "Quit            ", "End this session of Zodiora", Guard::kNone, Quit, After::kNothing},
    {bar::kData, "Data Entry   ", "Enter fresh data into ZD", Guard::kNone, handler::DataEntry, After::kRestoreBar},
    {bar::kData, "Batch Create ", "Create a batch file", Guard::kNone, handler::BatchCreate, After::kRestoreBar},
    {bar::kData, "Run Batch    ", "Run a batch file", Guard::kNone, RunBatchFile, After::kRestoreBar},
    {bar::kHoroscope, "Western     F10", "Display chart in Western mode", Guard::kChart, handler::WesternWheel, After::kRedraw, keys::kF10},
    {bar::kHoroscope, "Sidereal     F9", "Show sidereal chart", Guard::kChart, handler::SiderealWheel, After::kRedraw, keys::kF9},
    {bar::kCharts, "Tropical        ", "Western astrological data", Guard::kChart, handler::TropicalDetails, After::kRestoreBar},
    {bar::kCharts, "Sidereal        ", "Sidereal data", Guard::kChart, handler::SiderealDetails, After::kRestoreBar},
    {bar::kCharts, "Natal Aspects   ", "Natal aspects", Guard::kChart, handler::NatalAspects, After::kRestoreBar},
    {bar::kCharts, "Harmonic Aspects", "Harmonic aspects", Guard::kChart, handler::HarmonicAspects, After::kRestoreBar},
    {bar::kCharts, "Houses          ", "Six different house systems", Guard::kChartTwoBeeps, HousesCommand, After::kRestoreBar},
    {bar::kPredict, "Solar        ", "Calculate solar return", Guard::kNotSolarReturn, handler::Solar, After::kRestoreBar},
    {bar::kPredict, "Progressions ", "Day for a year secondary directions", Guard::kChart, handler::Progressions, After::kRestoreBar},
    {bar::kPredict, "Transits     ", "Transits or synastry", Guard::kChart, handler::Transits, After::kRestoreBar},
    {bar::kPredict, "Kalachakra   ", "Produce a Kalachakra projection", Guard::kChart, KalachakraCommand, After::kRestoreBar},
    {bar::kPredict, "Western      ", "Produce a Western interpretation ", Guard::kChart, WesternCommand, After::kRestoreBar},
    {bar::kPredict, "Predict      ", "Zodiora yearly prediction", Guard::kChart, PredictCommand, After::kRestoreBar},
    {bar::kTime, "Britain      ", "British Summer Time", Guard::kNone, handler::Britain, After::kRestoreBar},
    {bar::kTime, "France       ", "French daylight saving", Guard::kNone, handler::France, After::kRestoreBar},
    {bar::kTime, "Germany      ", "German daylight saving", Guard::kNone, handler::Germany, After::kRestoreBar},
    {bar::kTime, "Spain        ", "Spanish daylight saving", Guard::kNone, handler::Spain, After::kRestoreBar},
    {bar::kTime, "Holland      ", "Dutch daylight saving", Guard::kNone, handler::Holland, After::kRestoreBar},
    {bar::kTime, "United States", "US time zones", Guard::kNone, handler::UnitedStates, After::kRestoreBar},
    {bar::kOther, "Utilities      ", "File utilities", Guard::kNone, FileUtilities, After::kRestoreBar},
    {bar::kOther, "Colours        ", "Modify screen colours", Guard::kNone, handler::Colours},
    {bar::kOther, "About ZD...    ", "Version and credits", Guard::kNone, handler::About, After::kRestoreBar},
    {bar::kOther, "Preferences    ", "Birth-time zone, ephemeris, wheel style", Guard::kNone, PreferencesDialog, After::kRestoreBar},
};
// clang-format on

inline constexpr int kCommandCount = static_cast<int>(std::size(kCommands));

// The item index (from 1) of row i of the table within its menu.
constexpr int ItemIndex(int i) {
  int item = 1;
  for (int j = 0; j < i; ++j)
    if (kCommands[j].menu == kCommands[i].menu) ++item;
  return item;
}

constexpr int ItemCount(int menu) {
  int n = 0;
  for (const Command& c : kCommands)
    if (c.menu == menu) ++n;
  return n;
}

// The row of the table for item `item` (from 1) of a menu, or -1.
constexpr int RowOf(int menu, int item) {
  for (int i = 0; i < kCommandCount; ++i)
    if (kCommands[i].menu == menu && ItemIndex(i) == item) return i;
  return -1;
}

// Items are written from row 3: the command number is the menu's column times the item's
// screen row, plus the menu's index.
constexpr int CommandNumber(int i) {
  const int menu = kCommands[i].menu;
  return kMenuBar[menu].column * (ItemIndex(i) + 2) + menu;
}

// The row of a command number, or -1.
constexpr int RowOfNumber(int number) {
  for (int i = 0; i < kCommandCount; ++i)
    if (CommandNumber(i) == number) return i;
  return -1;
}

// The pull-down window of a menu: a frame round its items, two columns of margin.
struct MenuWindow {
  int top, left, height, width;
};
constexpr MenuWindow WindowOf(int menu) {
  const int first = RowOf(menu, 1);
  const int width = static_cast<int>(std::string_view(kCommands[first].text).size()) + 4;
  return {kMenuBar[menu].top, kMenuBar[menu].left, ItemCount(menu) + 2, width};
}

// The number of the item of `menu` whose text is `name` followed by blanks (and maybe its
// quick key); not found is an error at compile time.
constexpr int NumberOf(int menu, std::string_view name) {
  for (int i = 0; i < kCommandCount; ++i) {
    if (kCommands[i].menu != menu) continue;
    const std::string_view text = kCommands[i].text;
    if (text.substr(0, name.size()) == name &&
        (text.size() == name.size() || text[name.size()] == ' '))
      return CommandNumber(i);
  }
  throw std::logic_error("no such menu item");
}

namespace check {
constexpr bool MenusInOrderAndFilled() {
  for (int i = 1; i < kCommandCount; ++i)
    if (kCommands[i].menu < kCommands[i - 1].menu) return false;
  for (int m = 1; m <= kMenuCount; ++m)
    if (ItemCount(m) == 0) return false;
  return kCommands[0].menu >= 1 && kCommands[kCommandCount - 1].menu <= kMenuCount;
}
constexpr bool ItemsOfAMenuAlike() {
  for (int i = 0; i < kCommandCount; ++i) {
    const Command& c = kCommands[i];
    if (std::string_view(c.text).size() !=
        std::string_view(kCommands[RowOf(c.menu, 1)].text).size())
      return false;
    // (One handler per row is checked by the tests: a function pointer compared with null
    // is no constant expression in a sanitizer build.)
    // The items and the frame stay above the status line.
    if (WindowOf(c.menu).top + WindowOf(c.menu).height > 24) return false;
  }
  return true;
}
constexpr bool NumbersDistinct() {
  for (int i = 0; i < kCommandCount; ++i)
    for (int j = i + 1; j < kCommandCount; ++j)
      if (CommandNumber(i) == CommandNumber(j)) return false;
  return true;
}
static_assert(MenusInOrderAndFilled(), "rows of a menu together, menus 1 to 7 in order");
static_assert(ItemsOfAMenuAlike(), "one item width per menu, windows above the status line");
static_assert(NumbersDistinct(), "two items of the table have the same number");
}  // namespace check

// The numbers of the commands that the rest of the program and the tests name.
namespace command {
inline constexpr int kLoad = NumberOf(bar::kFiles, "Load");
inline constexpr int kPut = NumberOf(bar::kFiles, "Put");
inline constexpr int kDirectory = NumberOf(bar::kFiles, "Directory");
inline constexpr int kOutputAscii = NumberOf(bar::kFiles, "Output ASCII");
inline constexpr int kShell = NumberOf(bar::kFiles, "Shell");
inline constexpr int kOrbs = NumberOf(bar::kFiles, "Orbs");
inline constexpr int kQuit = NumberOf(bar::kFiles, "Quit");
inline constexpr int kDataEntry = NumberOf(bar::kData, "Data Entry");
inline constexpr int kBatchCreate = NumberOf(bar::kData, "Batch Create");
inline constexpr int kRunBatch = NumberOf(bar::kData, "Run Batch");
inline constexpr int kWestern = NumberOf(bar::kHoroscope, "Western");
inline constexpr int kSiderealWheel = NumberOf(bar::kHoroscope, "Sidereal");
inline constexpr int kTropicalDetails = NumberOf(bar::kCharts, "Tropical");
inline constexpr int kSiderealDetails = NumberOf(bar::kCharts, "Sidereal");
inline constexpr int kNatalAspects = NumberOf(bar::kCharts, "Natal Aspects");
inline constexpr int kHarmonicAspects = NumberOf(bar::kCharts, "Harmonic Aspects");
inline constexpr int kHouses = NumberOf(bar::kCharts, "Houses");
inline constexpr int kSolar = NumberOf(bar::kPredict, "Solar");
inline constexpr int kProgressions = NumberOf(bar::kPredict, "Progressions");
inline constexpr int kTransits = NumberOf(bar::kPredict, "Transits");
inline constexpr int kKalachakra = NumberOf(bar::kPredict, "Kalachakra");
inline constexpr int kPredictWestern = NumberOf(bar::kPredict, "Western");
inline constexpr int kPredict = NumberOf(bar::kPredict, "Predict");
inline constexpr int kBritain = NumberOf(bar::kTime, "Britain");
inline constexpr int kFrance = NumberOf(bar::kTime, "France");
inline constexpr int kGermany = NumberOf(bar::kTime, "Germany");
inline constexpr int kSpain = NumberOf(bar::kTime, "Spain");
inline constexpr int kHolland = NumberOf(bar::kTime, "Holland");
inline constexpr int kUnitedStates = NumberOf(bar::kTime, "United States");
inline constexpr int kUtilities = NumberOf(bar::kOther, "Utilities");
inline constexpr int kColours = NumberOf(bar::kOther, "Colours");
inline constexpr int kAbout = NumberOf(bar::kOther, "About");
inline constexpr int kPreferences = NumberOf(bar::kOther, "Preferences");
static_assert(kPreferences == 313);
}  // namespace command

// The About box's version text.
inline constexpr const char* kVersionText = "Version 1.0";

}  // namespace zd
