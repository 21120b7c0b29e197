#include "entry/townzones.h"

#include <cmath>

#include "core/text.h"

namespace zd {

namespace {

// The lines of a text, without their line ends.
template <typename F>
void ForEachLine(std::string_view text, F&& f) {
  while (!text.empty()) {
    const size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    f(line);
    if (end == std::string_view::npos) break;
    text.remove_prefix(end + 1);
  }
}

std::string_view TrimmedRight(std::string_view s) {
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
  return s;
}

bool Digits(std::string_view s) {
  if (s.empty()) return false;
  for (char c : s)
    if (c < '0' || c > '9') return false;
  return true;
}

// The cosine of the angle between two places (larger is nearer).
double Closeness(const GeoPoint& a, const GeoPoint& b) {
  constexpr double kRad = 3.14159265358979323846 / 180;
  const double la = a.latitude * kRad, lb = b.latitude * kRad;
  return std::sin(la) * std::sin(lb) +
         std::cos(la) * std::cos(lb) * std::cos((a.longitude - b.longitude) * kRad);
}

// The place of a gazetteer line: latitude in columns 17-21, longitude from column 23.
std::optional<GeoPoint> PlaceOfLine(std::string_view line) {
  if (line.size() < 27) return std::nullopt;
  return PlaceOfTexts(line.substr(16, 5), TrimmedRight(line.substr(22)));
}

}  // namespace

std::optional<GeoPoint> PlaceOfTexts(std::string_view latText, std::string_view lonText) {
  lonText = TrimmedRight(lonText);
  if (latText.size() != 5 || (lonText.size() != 5 && lonText.size() != 6)) return std::nullopt;
  const size_t letterAt = lonText.size() - 3;
  const char ns = UpperChar(latText[2]), ew = UpperChar(lonText[letterAt]);
  if ((ns != 'N' && ns != 'S') || (ew != 'E' && ew != 'W')) return std::nullopt;
  const std::string_view latDeg = latText.substr(0, 2), latMin = latText.substr(3, 2);
  const std::string_view lonDeg = lonText.substr(0, letterAt), lonMin = lonText.substr(letterAt + 1);
  if (!Digits(latDeg) || !Digits(latMin) || !Digits(lonDeg) || !Digits(lonMin)) return std::nullopt;
  GeoPoint p;
  p.latitude = ReadNumber(latDeg) + ReadNumber(latMin) / 60;
  p.longitude = ReadNumber(lonDeg) + ReadNumber(lonMin) / 60;
  if (ns == 'S') p.latitude = -p.latitude;
  if (ew == 'W') p.longitude = -p.longitude;
  return p;
}

std::optional<TownZoneLine> SplitTownZoneLine(std::string_view line) {
  line = TrimmedRight(line);
  const size_t blank = line.rfind(' ');
  if (blank == std::string_view::npos || blank + 1 >= line.size()) return std::nullopt;
  TownZoneLine z;
  z.town = TrimmedRight(line.substr(0, blank));
  z.zone = line.substr(blank + 1);
  if (z.town.size() < 27) return std::nullopt;
  return z;
}

std::optional<TownZone> ZoneOfTown(std::string_view zonesText, std::string_view townLine) {
  const std::string_view key = TrimmedRight(townLine);
  std::optional<TownZone> found;
  ForEachLine(zonesText, [&](std::string_view line) {
    if (found) return;
    const auto z = SplitTownZoneLine(line);
    if (z && z->town == key) found = TownZone{std::string(z->zone), false, {}};
  });
  if (found) return found;
  const auto place = PlaceOfLine(key);
  if (!place) return std::nullopt;
  return ZoneNearest(zonesText, *place);
}

std::optional<TownZone> ZoneNearest(std::string_view zonesText, const GeoPoint& place) {
  std::optional<TownZone> best;
  double bestCloseness = -2;
  ForEachLine(zonesText, [&](std::string_view line) {
    const auto z = SplitTownZoneLine(line);
    if (!z) return;
    const auto at = PlaceOfLine(z->town);
    if (!at) return;
    const double c = Closeness(place, *at);
    if (c > bestCloseness) {
      bestCloseness = c;
      best = TownZone{std::string(z->zone), true, std::string(z->town)};
    }
  });
  return best;
}

}  // namespace zd
