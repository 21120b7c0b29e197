// The command dispatch: guards each command, prepares the chart state, runs it.
#pragma once

#include "core/program.h"

namespace zd {

// The command numbers the menu loop hands over: the open menu's title column times the
// highlighted item's row, plus the menu's index.
namespace command {
inline constexpr int kLoad = 13;
inline constexpr int kPut = 17;
inline constexpr int kDirectory = 21;
inline constexpr int kOutputAscii = 25;
inline constexpr int kShell = 29;
inline constexpr int kOrbs = 33;
inline constexpr int kQuit = 37;
inline constexpr int kDataEntry = 35;
inline constexpr int kBatchCreate = 46;
inline constexpr int kRunBatch = 57;
inline constexpr int kWestern = 54;
inline constexpr int kSiderealWheel = 71;
inline constexpr int kTropicalDetails = 88;
inline constexpr int kSiderealDetails = 116;
inline constexpr int kNatalAspects = 144;
inline constexpr int kHarmonicAspects = 172;
inline constexpr int kHouses = 200;
inline constexpr int kSolar = 113;
inline constexpr int kProgressions = 149;
inline constexpr int kTransits = 185;
inline constexpr int kKalachakra = 221;
inline constexpr int kPredictWestern = 257;
inline constexpr int kPredict = 293;
inline constexpr int kBritain = 141;
inline constexpr int kFrance = 186;
inline constexpr int kGermany = 231;
inline constexpr int kSpain = 276;
inline constexpr int kHolland = 321;
inline constexpr int kUnitedStates = 366;
inline constexpr int kUtilities = 160;
inline constexpr int kColours = 211;
inline constexpr int kAbout = 262;
inline constexpr int kPreferences = 313;
}  // namespace command

enum class After {
  kRestoreBar,  // restore the menu bar
  kRedraw,      // the whole main screen is redrawn
  kNothing,     // the command left the screen as it is
};

After RunCommand(Program& p, int number);

// The About box's version text.
inline constexpr const char* kVersionText = "Version 1.0";

}  // namespace zd
