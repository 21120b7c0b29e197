// The ten settings kept in zd.ini, their reader and the two written forms.
#pragma once

#include <iterator>
#include <string>
#include <string_view>

namespace zd {

struct Settings {
  int majorOrb = 0;
  int minorOrb = 0;
  int highlightAttr = 0;
  int windowAttr = 0;
  int desktopBackground = 0;
  int desktopText = 0;
  std::string directory;
  int screenMode = 0;
  int harmonic = 0;
  int reportColour = 0;
  bool operator==(const Settings&) const = default;
};

// The ten fields of zd.ini, one row each in the order of both written forms: the name, the
// member it fills, the range a number read from the file is held within, and the shipped
// value (that of data/zd.ini). Reading, the two written forms and the shipped settings all
// walk this table.
struct SettingField {
  const char* name;
  int Settings::*number;  // null for the text field
  std::string Settings::*text;
  int low, high;
  int shipped;
  const char* shippedText;
};

// An orb beyond kOrbLimit degrees matches every separation that kOrbLimit matches (and
// none beyond -kOrbLimit): orbs read or typed are held within it, so that the aspect
// tests cannot overflow.
inline constexpr int kOrbLimit = 1000;
inline constexpr int kIntLow = -2147483647 - 1, kIntHigh = 2147483647;

// clang-format off
inline constexpr SettingField kSettingFields[] = {
    {"major orb",          &Settings::majorOrb,          nullptr,             -kOrbLimit, kOrbLimit, 7,   nullptr},
    {"minor orb",          &Settings::minorOrb,          nullptr,             -kOrbLimit, kOrbLimit, 2,   nullptr},
    {"highlight attribute", &Settings::highlightAttr,    nullptr,             kIntLow,    kIntHigh,  113, nullptr},
    {"window attribute",   &Settings::windowAttr,        nullptr,             kIntLow,    kIntHigh,  31,  nullptr},
    {"desktop background", &Settings::desktopBackground, nullptr,             kIntLow,    kIntHigh,  15,  nullptr},
    {"desktop text",       &Settings::desktopText,       nullptr,             kIntLow,    kIntHigh,  1,   nullptr},
    {"default directory",  nullptr,                      &Settings::directory, 0,         0,         0,   ""},
    {"screen mode",        &Settings::screenMode,        nullptr,             kIntLow,    kIntHigh,  12,  nullptr},
    {"harmonic number",    &Settings::harmonic,          nullptr,             kIntLow,    kIntHigh,  9,   nullptr},
    {"report colour",      &Settings::reportColour,      nullptr,             kIntLow,    kIntHigh,  1,   nullptr},
};
// clang-format on
inline constexpr int kSettingFieldCount = static_cast<int>(std::size(kSettingFields));

// The settings shipped in data/zd.ini; a missing or short file takes these for the fields
// it does not hold.
Settings ShippedSettings();

// Reads the ten fields in order from the text of zd.ini into `into`. Fields read before
// the text ends are kept; returns the number of fields read (10 when complete).
int ParseSettings(std::string_view text, Settings& into);

inline int ClampOrb(int orb) {
  return orb < -kOrbLimit ? -kOrbLimit : orb > kOrbLimit ? kOrbLimit : orb;
}

// One line, the fields separated by commas, numbers without blanks, the directory quoted.
std::string SettingsOneLine(const Settings& s);
// One field per line, numbers in the printed number form, the directory as plain text.
std::string SettingsPerLine(const Settings& s);

// Names of the screen modes in the options dialog ("" for a number without a name).
std::string ScreenModeName(int mode);
// The mode number of a typed name (upper case), or -1 when it is not in the table.
int ScreenModeFromName(std::string_view name);

}  // namespace zd
