// The workstation's preferences, kept in zodiora.conf beside zd.ini: one table of them,
// the file's reader and writer. The command-line modes never read them.
//
// A preference is one row of kPreferenceTable (preferences.cpp): its key in the file, the
// label the Preferences dialog shows, its choices (as written in the file) and the default.
// Code asks for a value by key: Is(p.prefs, "birth-time", "local").
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace zd {

class FileSystem;

struct PreferenceDef {
  std::string_view key;       // the key in zodiora.conf ("birth-time")
  std::string_view label;     // the dialog's label for it
  std::string_view fallback;  // the default, one of the choices
  std::vector<std::string_view> choices;
};

// Every preference, in the dialog's order.
std::span<const PreferenceDef> PreferenceTable();

// The file's name, in the working directory.
inline constexpr const char* kPreferencesFile = "zodiora.conf";

// The value of each preference, index for index with PreferenceTable(): a choice index.
struct Preferences {
  Preferences();  // every preference at its default
  std::vector<int> chosen;
  bool operator==(const Preferences&) const = default;
};

// Row of a key in PreferenceTable(), or -1.
int PreferenceRow(std::string_view key);
// The value of a preference as written in the file. An unknown key is a fault of the
// caller (std::out_of_range).
std::string_view Value(const Preferences& prefs, std::string_view key);
inline bool Is(const Preferences& prefs, std::string_view key, std::string_view value) {
  return Value(prefs, key) == value;
}
// Sets a preference; false (nothing changed) when the key or the value is unknown.
bool SetValue(Preferences& prefs, std::string_view key, std::string_view value);

// The text of zodiora.conf read into preferences that start at their defaults. Lines are
// "key = value"; "#" starts a comment; blank lines are skipped; keys and values are taken
// whatever their letter case. Each line that cannot be used (no "=", an unknown key, a value
// that is not a choice) is skipped and described in `problems` ("line 3: ...").
Preferences ParsePreferences(std::string_view text, std::vector<std::string>& problems);

// The file's new text: the old text with each known key's value replaced in place and
// every other line (comments, lines that were not understood) kept, the preferences the
// old text does not name added at the end. An empty old text gives a commented file of
// every preference. Lines end with carriage return and line feed.
std::string PreferencesText(std::string_view oldText, const Preferences& prefs);

// Reads zodiora.conf from the working directory. A missing file gives the defaults with
// no problem; a file that cannot be read gives the defaults and one problem.
Preferences LoadPreferences(const FileSystem& fs, std::vector<std::string>& problems);
// Writes zodiora.conf through a temporary file and a rename: a failure (a full disk)
// throws RunError and leaves the old file as it was.
void SavePreferences(const FileSystem& fs, const Preferences& prefs);

}  // namespace zd
