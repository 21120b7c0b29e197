#include "core/settings.h"

#include "core/items.h"
#include "core/text.h"

namespace zd {

Settings ShippedSettings() {
  Settings s;
  for (const SettingField& f : kSettingFields) {
    if (f.number) s.*f.number = f.shipped;
    if (f.text) s.*f.text = f.shippedText;
  }
  return s;
}

int ParseSettings(std::string_view text, Settings& into) {
  ItemReader reader(text);
  int count = 0;
  for (const SettingField& f : kSettingFields) {
    auto item = reader.Next();
    if (!item) return count;
    if (f.text) {
      into.*f.text = *item;
    } else {
      // Rounded half to even, then held within the field's range.
      const int v = SaturatedInt(static_cast<double>(RoundHalfEven(ReadNumber(*item))));
      into.*f.number = v < f.low ? f.low : v > f.high ? f.high : v;
    }
    ++count;
  }
  return count;
}

std::string SettingsOneLine(const Settings& s) {
  std::string out;
  for (const SettingField& f : kSettingFields) {
    if (!out.empty()) out += ',';
    out += f.text ? "\"" + s.*f.text + "\"" : std::to_string(s.*f.number);
  }
  return out + "\r\n";
}

std::string SettingsPerLine(const Settings& s) {
  std::string out;
  for (const SettingField& f : kSettingFields)
    out += (f.text ? s.*f.text : NumberForm(s.*f.number)) + "\r\n";
  return out;
}

std::string ScreenModeName(int mode) {
  switch (mode) {
    case 0:
      return "HER";
    case 2:
      return "CGA";
    case 9:
      return "EGA";
    case 12:
      return "VGA";
    case 13:
      return "MCG";
    default:
      return "";
  }
}

int ScreenModeFromName(std::string_view name) {
  if (name == "HER" || name == "MDA") return 0;
  if (name == "CGA") return 2;
  if (name == "EGA") return 9;
  if (name == "VGA") return 12;
  if (name == "MCG") return 13;
  return -1;
}

}  // namespace zd
