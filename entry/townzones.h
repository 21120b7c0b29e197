// The gazetteer's time zones: the companion file towns2.zon beside towns2.nec, which keeps
// its own form. Each line is a gazetteer line (the town's name and coordinates, as
// towns2.nec holds it), one blank and the town's IANA zone name:
//   AMSTERDAM       52N22 004E53 Europe/Amsterdam
// A town is found by its whole line, so a copied or extended towns2.nec keeps its zones; a
// town the file does not hold (a line the user appended) takes the zone of the nearest town
// that has one.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace zd {

inline constexpr const char* kTownZonesFile = "towns2.zon";

// A place in signed degrees: north and east positive.
struct GeoPoint {
  double latitude = 0, longitude = 0;
};

// The place of a latitude text "ddXmm" and a longitude text "ddXmm" or "dddXmm" (the
// letter's place tells the degrees' width; minutes are the last two characters), or
// nothing when the letters are not N/S and E/W.
std::optional<GeoPoint> PlaceOfTexts(std::string_view latText, std::string_view lonText);

// One line of the companion file: the gazetteer line and the zone.
struct TownZoneLine {
  std::string_view town;  // the gazetteer line, trailing blanks removed
  std::string_view zone;
};
// Splits a line (without its line end) at its last blank; nothing for a line without a
// blank, an empty zone or a town part shorter than a gazetteer line.
std::optional<TownZoneLine> SplitTownZoneLine(std::string_view line);

struct TownZone {
  std::string zone;
  bool nearest = false;     // taken from the nearest town that has a zone
  std::string nearestTown;  // that town's gazetteer line, when nearest
};

// The zone of a gazetteer line: the companion's line for the same town and place, else the
// zone of the town nearest to the line's place. Nothing when the text holds no zone at all
// (or the line holds no place to measure from).
std::optional<TownZone> ZoneOfTown(std::string_view zonesText, std::string_view townLine);
// The zone of the town nearest to a place (great-circle distance; the first in file order
// of equally near towns).
std::optional<TownZone> ZoneNearest(std::string_view zonesText, const GeoPoint& place);

}  // namespace zd
