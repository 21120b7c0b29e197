// zd.ini on disk: read into the program's settings (a missing or short file is a run-time
// error), and written in the two forms.
#pragma once

#include "core/program.h"

namespace zd {

inline constexpr const char* kSettingsFile = "zd.ini";

// The screen mode the error trap puts in force, in memory only.
inline constexpr int kTrapScreenMode = 2;

// Reads zd.ini into p.settings (while the trap's mode is in force, the file's mode becomes
// the stored one and the trap's stays in memory). Throws RunError (bad data) when the file
// holds fewer than its ten fields; the fields read are kept.
void ReadSettings(Program& p);
// The settings as zd.ini is to hold them: the stored screen mode in place of the trap's.
Settings StoredSettings(const Program& p);
void WriteSettingsOneLine(Program& p);
void WriteSettingsPerLine(Program& p);

}  // namespace zd
