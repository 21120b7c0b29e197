#include "core/nametables.h"

#include "core/items.h"
#include "core/text.h"

namespace zd {

bool ParseNameTables(std::string_view text, NameTables& into, int* count) {
  ItemReader reader(text);
  int n = 0;
  auto take = [&](std::string& field, size_t width) {
    auto item = reader.Next();
    if (!item) return false;
    field = item->substr(0, width);
    ++n;
    return true;
  };
  bool ok = true;
  for (int i = 1; ok && i <= 12; ++i) ok = take(into.body[i], kBodyNameWidth);
  for (int i = 0; ok && i < 7; ++i) ok = take(into.weekday[i], kWeekdayWidth);
  for (int i = 0; ok && i < 12; ++i) ok = take(into.sign[i], kSignWidth);
  for (int i = 0; ok && i < 27; ++i) ok = take(into.mansion[i], kMansionWidth);
  for (int i = 1; ok && i <= 37; ++i) {
    std::string item;
    ok = take(item, std::string::npos);
    if (ok) into.numbers[i] = SaturatedInt(ReadNumber(item));
  }
  if (count) *count = n;
  return ok;
}

std::string_view BodyName(int body) {
  static constexpr std::string_view kNames[] = {"",        "Sun",     "Moon",   "Mercury", "Venus",
                                                "Mars",    "Jupiter", "Saturn", "Uranus",  "Neptune",
                                                "Pluto",   "Asc",     "MC"};
  return body >= 1 && body <= 12 ? kNames[body] : std::string_view();
}

std::string_view SignName(int sign) {
  static constexpr std::string_view kNames[] = {"Aries",       "Taurus",    "Gemini",   "Cancer",
                                                "Leo",         "Virgo",     "Libra",    "Scorpio",
                                                "Sagittarius", "Capricorn", "Aquarius", "Pisces"};
  return sign >= 0 && sign < 12 ? kNames[sign] : std::string_view();
}

}  // namespace zd
