#include "core/settings_file.h"

#include <string>

#include "platform/errors.h"

namespace zd {

void ReadSettings(Program& p) {
  std::string text = p.fs.ReadText(kSettingsFile);
  int fields = ParseSettings(text, p.settings);
  // The file's mode is the stored one; the trap's mode stays in force in memory.
  if (p.run.storedScreenMode) {
    p.run.storedScreenMode = p.settings.screenMode;
    p.settings.screenMode = kTrapScreenMode;
  }
  if (fields < kSettingFieldCount)
    throw RunError(ErrorKind::kBadData, std::string(kSettingsFile) + " holds " +
                                            std::to_string(fields) + " of its " +
                                            std::to_string(kSettingFieldCount) + " fields");
}

Settings StoredSettings(const Program& p) {
  Settings s = p.settings;
  if (p.run.storedScreenMode) s.screenMode = *p.run.storedScreenMode;
  return s;
}

void WriteSettingsOneLine(Program& p) {
  p.fs.WriteText(kSettingsFile, SettingsOneLine(StoredSettings(p)));
}

void WriteSettingsPerLine(Program& p) {
  p.fs.WriteText(kSettingsFile, SettingsPerLine(StoredSettings(p)));
}

}  // namespace zd
