// The program's state: the platform services it runs on and the state of each subsystem
// in a plain struct of its own. One Program owns them all; procedures take it, or only the
// part they need, by reference.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/nametables.h"
#include "core/preferences.h"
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
#include "precise/precise.h"

namespace zd {

// The risky activity under way, read by the error trap to choose its recovery (the entry
// and the save also read kBatch to skip their questions).
enum class Activity : unsigned char {
  kNone,
  kStartUp,          // before the settings are read
  kScreenModeTrial,  // while the configured graphics mode is tried
  kRename,           // the file utilities rename a file
  kTransits,         // the Transits command
  kPut,              // the Put command's dialog
  kLoad,             // a chart file is loaded
  kSave,             // a chart file is saved
  kBatch             // a batch file is run
};

// The activity tag's text, for messages and test output; the program compares codes only.
constexpr std::string_view ActivityText(Activity a) {
  switch (a) {
    case Activity::kStartUp:
      return "novga";
    case Activity::kScreenModeTrial:
      return "adp";
    case Activity::kRename:
      return "samename";
    case Activity::kTransits:
      return "tr";
    case Activity::kPut:
      return "zilch";
    case Activity::kLoad:
      return "fili";
    case Activity::kSave:
      return "filo";
    case Activity::kBatch:
      return "Batch";
    case Activity::kNone:
      break;
  }
  return "";
}

// What the chart in memory derives from.
enum class DerivedKind : unsigned char {
  kRadix,        // a radix chart
  kTransits,     // the radix is set aside for transits
  kProgressions  // progressions of the radix
};

// Which aspects the aspect grid shows.
enum class AspectGridKind : unsigned char { kNatal, kHarmonic };

// Where the next report goes (the report selector 1, 2, 3; 9 and any other value write
// nothing).
enum class ReportTarget : unsigned char { kNone, kPrinter, kScreen, kDocument };

// The platform services the program runs on: the real terminal or test doubles.
struct Services {
  TextScreen& screen;
  WindowManager& windows;
  Keyboard& keyboard;
  Sound& sound;
  FileSystem& fs;
  GraphicsScreen& graphics;
  CommandInterpreter& interpreter;
  Printer& printer;
};

// The top of the program: start-up, the main loop and the error trap.
struct RunState {
  std::string modeLetter;  // "" or one upper-case character from the command line
  Activity activity = Activity::kNone;
  bool quitting = false;  // set by Quit: the main loop ends
  ClickRoute clickRoute;  // what a click means on the screen now shown (none: nothing)
  // While the error trap's screen mode is in force (in memory only): the mode zd.ini
  // holds, which every settings save writes, until the user chooses a screen type.
  std::optional<int> storedScreenMode;
  // What reading zodiora.conf found wrong, shown once when the main loop starts.
  std::vector<std::string> preferenceProblems;
};

struct MenuState {
  int index = 1;        // open menu, 1..7
  int column = 4;       // title column of the open menu
  int itemRow = 3;      // screen row of the highlighted item
  int description = 1;  // menu whose descriptions the status line shows
};

// The second moment of a transit or synastry, kept beside the radix: its time and date
// texts as typed and the time values the calculation left for it.
struct TransitMoment {
  std::string timeText, dateText;
  ChartTimes times;
};

// The one chart in memory, with what the program (not the calculation) keeps about it.
struct CurrentChart : Chart {
  bool computed = false;  // a chart is computed and may be shown or saved
  DerivedKind derivedKind = DerivedKind::kRadix;
  std::string derivedLabel;  // "", "Transits", solar-return and progression titles
  // While derivedKind is kTransits: the transit moment, which the report and the wheel
  // show as the chart's time, date and time values; the record keeps the radix's.
  TransitMoment transit;
  // The radix's ascendant and midheaven while progressions hold the progressed ones in
  // Positions 11 and 12; Transits put them back.
  double radixAngles[2] = {};
};

// The time and date texts and the time values the report and the wheel show for the
// chart: the transit moment beside a radix set aside for transits, else the record's.
inline const std::string& ShownTimeText(const CurrentChart& c) {
  return c.derivedKind == DerivedKind::kTransits ? c.transit.timeText : c.record.timeText;
}
inline const std::string& ShownDateText(const CurrentChart& c) {
  return c.derivedKind == DerivedKind::kTransits ? c.transit.dateText : c.record.dateText;
}
inline const ChartTimes& ShownTimes(const CurrentChart& c) {
  return c.derivedKind == DerivedKind::kTransits ? c.transit.times : c.times;
}

// Data entry: the copies an abandoned entry puts back, and the gazetteer's last line.
struct EntryState {
  std::string keptName, keptTime;  // restored when an entry is abandoned
  std::string lastTownLine;        // the gazetteer line read last, tried first by the next lookup
  int timeTableCode = 0;           // summer-time table: 31..35, 37
};

// Reports: where they go, the document being built, the derived charts' titles.
struct ReportState {
  ReportTarget sink = ReportTarget::kScreen;
  AspectGridKind aspectGridKind = AspectGridKind::kNatal;
  std::string documentText;     // the ASCII document being built (target kDocument)
  float progressionAge = 0;     // age of the last progressions (column title "Prog:")
  std::string progressionNote;  // progression note line of the tropical details report
};

// Chart files.
struct FileState {
  std::string currentFile;  // chart file written or read last ("" since start)
  std::string written;      // the chart file a save just wrote: the status line names it
                            // until the next key
};

// The chart wheel.
struct WheelState {
  // Glyphs 1..23 (entry 0 unused): the ten bodies Sun to Pluto, the twelve signs Aries to
  // Pisces, the midheaven, as image blocks of the current screen mode.
  ImageBlock glyphs[24] = {};
  bool glyphReload = false;  // the wheel reloads its glyphs before it next draws
  // The chart-screen mark: set when a wheel is drawn, cleared when the main screen is
  // redrawn; the on-line help does not open while it is set.
  bool chartScreen = false;
};

// The precise ephemeris, when the preferences choose it (ephemeris, node, ayanamsa): one
// source for the run, so that its notice comes once, and the folder of its data files
// ("" for the installed ones).
struct EphemerisState {
  std::string dataFolder;
  std::shared_ptr<PreciseSource> source = std::make_shared<PreciseSource>();
};

// The services are reached as p.screen, p.keyboard, p.printer and so on.
struct Program : Services {
  explicit Program(const Services& s) : Services(s) {}

  RunState run;
  Settings settings;
  Preferences prefs;  // zodiora.conf
  MenuState menu;
  NameTables names;
  CurrentChart chart;
  EntryState entry;
  ReportState reports;
  FileState files;
  WheelState wheel;
  EphemerisState ephemeris;
};

}  // namespace zd
