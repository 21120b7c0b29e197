#include "core/settings.h"

#include "core/items.h"
#include "core/text.h"

namespace zd {

Settings ShippedSettings() {
  // Keep equal to data/zd.ini (a test checks it).
  Settings s;
  s.majorOrb = 7;
  s.minorOrb = 2;
  s.highlightAttr = 113;
  s.windowAttr = 31;
  s.desktopBackground = 15;
  s.desktopText = 1;
  s.directory = "";
  s.screenMode = 12;
  s.harmonic = 9;
  s.reportColour = 1;
  return s;
}

namespace {

// A number field rounded half to even, held within the int range.
int FieldNumber(std::string_view item) {
  return SaturatedInt(static_cast<double>(RoundHalfEven(ReadNumber(item))));
}

}  // namespace

int ParseSettings(std::string_view text, Settings& into) {
  ItemReader reader(text);
  int* numbers[] = {&into.majorOrb,   &into.minorOrb,          &into.highlightAttr,
                    &into.windowAttr, &into.desktopBackground, &into.desktopText};
  int count = 0;
  for (int* field : numbers) {
    auto item = reader.Next();
    if (!item) return count;
    *field = FieldNumber(*item);
    if (count < 2) *field = ClampOrb(*field);
    ++count;
  }
  auto dir = reader.Next();
  if (!dir) return count;
  into.directory = *dir;
  ++count;
  int* rest[] = {&into.screenMode, &into.harmonic, &into.reportColour};
  for (int* field : rest) {
    auto item = reader.Next();
    if (!item) return count;
    *field = FieldNumber(*item);
    ++count;
  }
  return count;
}

std::string SettingsOneLine(const Settings& s) {
  auto n = [](int v) { return std::to_string(v); };
  return n(s.majorOrb) + "," + n(s.minorOrb) + "," + n(s.highlightAttr) + "," + n(s.windowAttr) +
         "," + n(s.desktopBackground) + "," + n(s.desktopText) + ",\"" + s.directory + "\"," +
         n(s.screenMode) + "," + n(s.harmonic) + "," + n(s.reportColour) + "\r\n";
}

std::string SettingsPerLine(const Settings& s) {
  std::string out;
  auto line = [&out](const std::string& t) { out += t + "\r\n"; };
  line(NumberForm(s.majorOrb));
  line(NumberForm(s.minorOrb));
  line(NumberForm(s.highlightAttr));
  line(NumberForm(s.windowAttr));
  line(NumberForm(s.desktopBackground));
  line(NumberForm(s.desktopText));
  line(s.directory);
  line(NumberForm(s.screenMode));
  line(NumberForm(s.harmonic));
  line(NumberForm(s.reportColour));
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
