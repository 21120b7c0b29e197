#include "analysis/interpretation.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>

#include "analysis/housetable.h"
#include "platform/screen.h"
#include "core/text.h"
#include "engine/houses.h"

namespace zd {

namespace {

const char* const kPointKeys[13] = {"",        "sun",    "moon",   "mercury", "venus",
                                    "mars",    "jupiter", "saturn", "uranus",  "neptune",
                                    "pluto",   "asc",    "mc"};
const char* const kSignKeys[12] = {"aries", "taurus",  "gemini",      "cancer",
                                   "leo",   "virgo",   "libra",       "scorpio",
                                   "sagittarius", "capricorn", "aquarius", "pisces"};
struct AspectKey {
  int angle;
  const char* key;
};
constexpr AspectKey kAspectKeys[] = {
    {0, "conjunction"}, {90, "square"}, {120, "trine"}, {180, "opposition"}};

const char* const kTemplateKeys[] = {
    "title",          "born",           "houses-placidus", "houses-porphyry",
    "heading-angles", "heading-signs",  "heading-houses",  "heading-aspects",
    "no-aspects",     "sun",            "moon",            "asc",
    "body-sign",      "body-house",     "aspect"};

const char* const kPlaceholders[] = {"name",  "date",    "time",   "place",  "body",
                                     "Body",  "sign",    "meaning", "Meaning", "style",
                                     "nature", "house",  "ordinal", "other",  "Other",
                                     "other-meaning", "aspect", "aspect-text", "orb",
                                     "orb-limit"};

bool In(std::string_view key, const char* const* list, size_t n) {
  for (size_t i = 0; i < n; ++i)
    if (key == list[i]) return true;
  return false;
}

bool IsHouseKey(std::string_view key) {
  for (int i = 1; i <= 12; ++i)
    if (key == std::to_string(i)) return true;
  return false;
}

bool IsAspectKey(std::string_view key) {
  for (const AspectKey& a : kAspectKeys)
    if (key == a.key) return true;
  return false;
}

class Schema : public TextSchema {
 public:
  bool KnownSection(std::string_view s) const override {
    return s == "name" || s == "meaning" || s == "style" || s == "nature" || s == "house" ||
           s == "ordinal" || s == "aspect" || s == "template";
  }
  bool KnownKey(std::string_view s, std::string_view k) const override {
    const bool point = In(k, kPointKeys + 1, 12);
    const bool sign = In(k, kSignKeys, 12);
    if (s == "name") return point || sign || IsAspectKey(k);
    if (s == "meaning") return point;
    if (s == "style" || s == "nature") return sign;
    if (s == "house" || s == "ordinal") return IsHouseKey(k);
    if (s == "aspect") return IsAspectKey(k);
    if (s == "template") return In(k, kTemplateKeys, std::size(kTemplateKeys));
    return false;
  }
};

// The first letter in capitals (an ASCII letter only; other text is left as it is).
std::string Capital(std::string s) {
  if (!s.empty() && s[0] >= 'a' && s[0] <= 'z') s[0] = static_cast<char>(s[0] - 'a' + 'A');
  return s;
}

using Vars = std::map<std::string, std::string>;

// The text with each {placeholder} replaced; false when a placeholder has no value (the
// paragraph is then left out).
bool Expand(std::string_view text, const Vars& vars, std::string& out) {
  out.clear();
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '{') {
      out += text[i];
      continue;
    }
    const size_t close = text.find('}', i);
    if (close == std::string_view::npos) return false;
    auto it = vars.find(std::string(text.substr(i + 1, close - i - 1)));
    if (it == vars.end() || it->second.empty()) return false;
    out += it->second;
    i = close;
  }
  return true;
}

// The number of characters (code points) of UTF-8.
size_t Width(std::string_view s) {
  size_t n = 0;
  for (unsigned char c : s)
    if ((c & 0xC0) != 0x80) ++n;
  return n;
}

void Wrap(const std::string& paragraph, size_t width, std::vector<std::string>& out) {
  std::string line;
  size_t pos = 0;
  while (pos < paragraph.size()) {
    size_t end = paragraph.find(' ', pos);
    if (end == std::string::npos) end = paragraph.size();
    const std::string word = paragraph.substr(pos, end - pos);
    pos = end + 1;
    if (word.empty()) continue;
    if (!line.empty() && Width(line) + 1 + Width(word) > width) {
      out.push_back(line);
      line.clear();
    }
    line += (line.empty() ? "" : " ") + word;
  }
  if (!line.empty()) out.push_back(line);
}

std::string Printf(const char* format, auto... args) {
  char buf[64];
  std::snprintf(buf, sizeof buf, format, args...);
  return buf;
}

double Unit(double x) {
  x = std::fmod(x, 360.0);
  if (x < 0) x += 360;
  return x >= 360 ? 0 : x;
}

int SignOf(double x) {
  return std::min(11, static_cast<int>(Unit(x) / 30));
}

}  // namespace

bool ParseInterpretation(std::string_view text, std::string_view fileName, TextSections& texts,
                         std::string& error) {
  TextSections read;
  if (!ParseTextSections(text, fileName, Schema(), read, error)) return false;
  for (const auto& [section, keys] : read) {
    for (const auto& [key, entry] : keys) {
      const std::string& t = entry.text;
      for (size_t i = 0; i < t.size(); ++i) {
        if (t[i] == '}') {
          error = std::string(fileName) + " line " + std::to_string(entry.line) +
                  ": a \"}\" without its \"{\"";
          return false;
        }
        if (t[i] != '{') continue;
        const size_t close = t.find('}', i);
        const size_t nextOpen = t.find('{', i + 1);
        if (close == std::string::npos || nextOpen < close) {
          error = std::string(fileName) + " line " + std::to_string(entry.line) +
                  ": a \"{\" without its \"}\"";
          return false;
        }
        const std::string name = t.substr(i + 1, close - i - 1);
        if (!In(name, kPlaceholders, std::size(kPlaceholders))) {
          error = std::string(fileName) + " line " + std::to_string(entry.line) +
                  ": unknown placeholder {" + name + "}";
          return false;
        }
        i = close;
      }
    }
  }
  texts = std::move(read);
  return true;
}

std::vector<MajorAspect> MajorAspects(const double (&positions)[kBodies + 1], int majorOrb) {
  std::vector<MajorAspect> out;
  for (int a = kSun; a <= kPluto; ++a) {
    for (int b = a + 1; b <= kMC; ++b) {
      double d = std::fabs(std::fmod(positions[a] - positions[b], 360.0));
      if (d > 180) d = 360 - d;
      for (const AspectKey& k : kAspectKeys) {
        const double orb = std::fabs(d - k.angle);
        if (orb < majorOrb) {
          out.push_back({a, b, k.angle, orb});
          break;
        }
      }
    }
  }
  std::stable_sort(out.begin(), out.end(),
                   [](const MajorAspect& x, const MajorAspect& y) { return x.orb < y.orb; });
  return out;
}

int HouseOf(double longitude, const double (&cusp)[13]) {
  const double x = Unit(longitude);
  for (int k = 1; k <= 12; ++k) {
    const double from = Unit(cusp[k]), to = Unit(cusp[k % 12 + 1]);
    const double span = Unit(to - from), into = Unit(x - from);
    if (into < span) return k;
  }
  return 1;
}

std::vector<std::string> InterpretationLines(const Chart& chart, int majorOrb,
                                             const TextSections& texts, size_t width) {
  auto get = [&](const char* section, const std::string& key) -> std::string {
    auto s = texts.find(section);
    if (s == texts.end()) return "";
    auto k = s->second.find(key);
    return k == s->second.end() ? "" : k->second.text;
  };
  std::vector<std::string> out;
  auto paragraph = [&](const std::string& templ, const Vars& vars) {
    std::string text;
    if (templ.empty() || !Expand(templ, vars, text)) return;
    if (!out.empty()) out.push_back("");
    Wrap(text, width, out);
  };
  auto heading = [&](const char* key, const Vars& vars) {
    std::string text;
    if (!Expand(get("template", key), vars, text) || text.empty()) return;
    if (!out.empty()) out.push_back("");
    out.push_back(text);
    out.push_back(std::string(Width(text), '-'));
  };

  const BirthRecord& r = chart.record;
  const double(&pos)[kBodies + 1] = chart.tables.Positions;
  Vars base;
  base["name"] = Cp437ToUtf8(TrimRight(r.nameNotes));
  base["date"] = TrimRight(r.dateText);
  base["time"] = TrimRight(r.timeText);
  std::string place = TrimRight(r.townText);
  if (place.empty()) place = TrimRight(r.latText) + " " + TrimRight(r.lonText);
  base["place"] = Cp437ToUtf8(place);
  base["orb-limit"] = std::to_string(majorOrb) + "\xC2\xB0";

  std::string title;
  if (Expand(get("template", "title"), base, title) && !title.empty()) {
    out.push_back(title);
    std::string born;
    if (Expand(get("template", "born"), base, born) && !born.empty()) out.push_back(born);
  }

  // The houses: Placidus, else Porphyry on the same angles.
  const HouseSystems houses = ChartHouseSystems(chart);
  bool placidus = true;
  for (int k = 1; k <= 12; ++k) placidus = placidus && houses.placidusValid[k];
  const double(&cusp)[13] = houses.cusp[placidus ? kPlacidus : kPorphyry];
  {
    std::string line;
    if (Expand(get("template", placidus ? "houses-placidus" : "houses-porphyry"), base, line) &&
        !line.empty())
      out.push_back(line);
  }

  auto pointVars = [&](int point) {
    Vars v = base;
    const std::string key = kPointKeys[point];
    v["body"] = get("name", key);
    v["Body"] = Capital(get("name", key));
    v["meaning"] = get("meaning", key);
    v["Meaning"] = Capital(get("meaning", key));
    const std::string sign = kSignKeys[SignOf(pos[point])];
    v["sign"] = get("name", sign);
    v["style"] = get("style", sign);
    v["nature"] = get("nature", sign);
    return v;
  };

  heading("heading-angles", base);
  paragraph(get("template", "sun"), pointVars(kSun));
  paragraph(get("template", "moon"), pointVars(kMoon));
  paragraph(get("template", "asc"), pointVars(kAscendant));

  heading("heading-signs", base);
  for (int b = kMercury; b <= kPluto; ++b) paragraph(get("template", "body-sign"), pointVars(b));

  heading("heading-houses", base);
  for (int b = kSun; b <= kPluto; ++b) {
    Vars v = pointVars(b);
    const std::string house = std::to_string(HouseOf(pos[b], cusp));
    v["house"] = get("house", house);
    v["ordinal"] = get("ordinal", house);
    paragraph(get("template", "body-house"), v);
  }

  heading("heading-aspects", base);
  const std::vector<MajorAspect> aspects = MajorAspects(pos, majorOrb);
  for (const MajorAspect& a : aspects) {
    Vars v = pointVars(a.a);
    const Vars other = pointVars(a.b);
    v["other"] = other.at("body");
    v["Other"] = other.at("Body");
    v["other-meaning"] = other.at("meaning");
    const char* key = "";
    for (const AspectKey& k : kAspectKeys)
      if (k.angle == a.angle) key = k.key;
    v["aspect"] = get("name", key);
    const int minutes = static_cast<int>(std::floor(a.orb * 60));
    v["orb"] = Printf("%d\xC2\xB0%02d'", minutes / 60, minutes % 60);
    std::string text;
    if (Expand(get("aspect", key), v, text)) v["aspect-text"] = text;
    paragraph(get("template", "aspect"), v);
  }
  if (aspects.empty()) {
    std::string none;
    if (Expand(get("template", "no-aspects"), base, none) && !none.empty()) {
      out.push_back("");
      Wrap(none, width, out);
    }
  }
  return out;
}

}  // namespace zd
