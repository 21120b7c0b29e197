#include "core/preferences.h"

#include <stdexcept>

#include "platform/errors.h"
#include "platform/filesystem.h"

namespace zd {

namespace {

// One row per preference: key, dialog label (at most 18 characters), default, choices
// (each a lower-case word of the file; together at most 48 characters with a blank
// between two).
const PreferenceDef kPreferenceTable[] = {
    {"birth-time", "Birth-time zone", "ut", {"ut", "local"}},
    {"ephemeris", "Ephemeris", "classic", {"classic", "precise"}},
    {"node", "Node (precise)", "mean", {"mean", "true"}},
    {"ayanamsa", "Ayanamsa (precise)", "svp",
     {"svp", "lahiri", "fagan-bradley", "raman", "krishnamurti"}},
    {"wheel", "Chart wheel", "classic", {"classic", "modern"}},
    {"glyphs", "Wheel glyphs", "symbols", {"symbols", "letters"}},
};

constexpr std::string_view kBlanks = " \t";

std::string_view Trim(std::string_view s) {
  const size_t first = s.find_first_not_of(kBlanks);
  if (first == std::string_view::npos) return {};
  return s.substr(first, s.find_last_not_of(kBlanks) - first + 1);
}

std::string Lower(std::string_view s) {
  std::string out(s);
  for (char& c : out)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return out;
}

int ChoiceIndex(const PreferenceDef& def, std::string_view value) {
  for (size_t i = 0; i < def.choices.size(); ++i)
    if (def.choices[i] == value) return static_cast<int>(i);
  return -1;
}

// A text cut for a message, so that a long or binary line does not fill the screen.
std::string Shown(std::string_view s) {
  std::string out;
  for (char c : s.substr(0, 20)) out += (static_cast<unsigned char>(c) < 32) ? '?' : c;
  return s.size() > 20 ? out + "..." : out;
}

// The lines of a text without their line ends (a final line end gives no empty line).
std::vector<std::string_view> Lines(std::string_view text) {
  std::vector<std::string_view> lines;
  while (!text.empty()) {
    size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    lines.push_back(line);
    if (end == std::string_view::npos) break;
    text.remove_prefix(end + 1);
  }
  return lines;
}

// A line's key and value; false for a comment, a blank line or a line without "=".
struct Setting {
  std::string key, value;
};
enum class LineKind { kNothing, kSetting, kNoEquals };
LineKind ReadLine(std::string_view line, Setting& out) {
  std::string_view body = line.substr(0, line.find('#'));
  if (Trim(body).empty()) return LineKind::kNothing;
  const size_t eq = body.find('=');
  if (eq == std::string_view::npos) return LineKind::kNoEquals;
  out.key = Lower(Trim(body.substr(0, eq)));
  out.value = Lower(Trim(body.substr(eq + 1)));
  return LineKind::kSetting;
}

std::string Line(const PreferenceDef& def, int chosen) {
  return std::string(def.key) + " = " + std::string(def.choices[static_cast<size_t>(chosen)]) +
         "\r\n";
}

}  // namespace

std::span<const PreferenceDef> PreferenceTable() {
  return kPreferenceTable;
}

Preferences::Preferences() {
  for (const PreferenceDef& def : kPreferenceTable) chosen.push_back(ChoiceIndex(def, def.fallback));
}

int PreferenceRow(std::string_view key) {
  for (size_t i = 0; i < std::size(kPreferenceTable); ++i)
    if (kPreferenceTable[i].key == key) return static_cast<int>(i);
  return -1;
}

std::string_view Value(const Preferences& prefs, std::string_view key) {
  const int row = PreferenceRow(key);
  if (row < 0) throw std::out_of_range("no preference " + std::string(key));
  return kPreferenceTable[row].choices[static_cast<size_t>(prefs.chosen[static_cast<size_t>(row)])];
}

bool SetValue(Preferences& prefs, std::string_view key, std::string_view value) {
  const int row = PreferenceRow(key);
  if (row < 0) return false;
  const int choice = ChoiceIndex(kPreferenceTable[row], value);
  if (choice < 0) return false;
  prefs.chosen[static_cast<size_t>(row)] = choice;
  return true;
}

Preferences ParsePreferences(std::string_view text, std::vector<std::string>& problems) {
  Preferences prefs;
  int number = 0;
  for (std::string_view line : Lines(text)) {
    ++number;
    const std::string where = "line " + std::to_string(number) + ": ";
    Setting s;
    const LineKind kind = ReadLine(line, s);
    if (kind == LineKind::kNothing) continue;
    if (kind == LineKind::kNoEquals) {
      problems.push_back(where + "\"" + Shown(Trim(line)) + "\" is not key = value");
      continue;
    }
    const int row = PreferenceRow(s.key);
    if (row < 0) {
      problems.push_back(where + "unknown key \"" + Shown(s.key) + "\"");
      continue;
    }
    if (!SetValue(prefs, s.key, s.value)) {
      const PreferenceDef& def = kPreferenceTable[row];
      std::string choices;
      for (std::string_view c : def.choices) choices += (choices.empty() ? "" : "|") + std::string(c);
      problems.push_back(where + std::string(def.key) + " takes " + choices + ", not \"" +
                         Shown(s.value) + "\"");
    }
  }
  return prefs;
}

std::string PreferencesText(std::string_view oldText, const Preferences& prefs) {
  std::string out;
  if (Trim(oldText).empty())
    out = "# Zodiora preferences, written by Other > Preferences.\r\n"
          "# One \"key = value\" a line; a key that is not given takes its default.\r\n";
  std::vector<bool> written(std::size(kPreferenceTable), false);
  for (std::string_view line : Lines(oldText)) {
    Setting s;
    const int row = ReadLine(line, s) == LineKind::kSetting ? PreferenceRow(s.key) : -1;
    if (row < 0) {
      out += std::string(line) + "\r\n";
      continue;
    }
    // The value is replaced; a comment after it stays.
    const size_t hash = line.find('#');
    std::string kept = Line(kPreferenceTable[row], prefs.chosen[static_cast<size_t>(row)]);
    if (hash != std::string_view::npos) {
      kept.resize(kept.size() - 2);
      kept += "  " + std::string(line.substr(hash)) + "\r\n";
    }
    out += kept;
    written[static_cast<size_t>(row)] = true;
  }
  for (size_t i = 0; i < std::size(kPreferenceTable); ++i)
    if (!written[i]) {
      const PreferenceDef& def = kPreferenceTable[i];
      std::string choices;
      for (std::string_view c : def.choices) choices += (choices.empty() ? "" : " | ") + std::string(c);
      out += "# " + std::string(def.label) + ": " + choices + " (default " +
             std::string(def.fallback) + ")\r\n";
      out += Line(def, prefs.chosen[i]);
    }
  return out;
}

Preferences LoadPreferences(const FileSystem& fs, std::vector<std::string>& problems) {
  if (!fs.Exists(kPreferencesFile)) return Preferences();
  std::string text;
  try {
    text = fs.ReadText(kPreferencesFile);
  } catch (const RunError& e) {
    problems.push_back(e.what());
    return Preferences();
  }
  std::vector<std::string> found;
  Preferences prefs = ParsePreferences(text, found);
  for (const std::string& f : found) problems.push_back(std::string(kPreferencesFile) + " " + f);
  return prefs;
}

void SavePreferences(const FileSystem& fs, const Preferences& prefs) {
  std::string old;
  if (fs.Exists(kPreferencesFile)) old = fs.ReadText(kPreferencesFile);
  fs.WriteText(kPreferencesFile, PreferencesText(old, prefs));
}

}  // namespace zd
