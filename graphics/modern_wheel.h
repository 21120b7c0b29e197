// The modern chart wheel: drawn once through the drawing interface (platform/drawing.h), so
// that the SVG, PDF and PNG writers show the same picture. Sign ring in element colours,
// degree ticks, house cusps with numbers and degrees, the angles, every body's glyph with
// its degree and minute (R when retrograde), spread apart where they crowd and joined to
// their true longitude by a leader line, aspect lines inside, and an optional second ring.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/chart.h"
#include "platform/drawing.h"

namespace zd {

enum class WheelTheme { kLight, kDark, kMono };
// "light", "dark" or "mono".
std::optional<WheelTheme> WheelThemeFromName(std::string_view name);

struct WheelPoint {
  double longitude = 0;  // degrees
  bool retrograde = false;
};

// An aspect line between points `from` and `to` (body index 1..12), its kind as the aspect
// grid names it ("Co", "Op", "Sq", "Tr", "Se", "Ss", "Si", "Qi"); minor ones are dashed.
struct WheelAspect {
  int from = 0, to = 0;
  std::string kind;
  bool minor = false;
};

// What the wheel shows; texts are UTF-8.
struct ModernWheelChart {
  std::string name, moment, place, zodiac, houseSystem;
  WheelPoint points[kBodies + 1];  // 1..10 the bodies, 11 Ascendant, 12 MC
  double cusps[13] = {};           // 1..12
  bool hasSecond = false;
  std::string secondLabel;
  WheelPoint second[kBodies + 1];  // 1..10
  std::vector<WheelAspect> aspects;
};

struct ModernWheelOptions {
  WheelTheme theme = WheelTheme::kLight;
  double size = 800;     // the wheel's square, in picture units
  double x = 0, y = 0;   // its top-left corner
};

// The wheel alone as a whole picture of size x size (Begin and End included).
void WriteModernWheel(const ModernWheelChart& chart, const ModernWheelOptions& options,
                      Drawing& out);
// The wheel drawn into a picture already begun.
void DrawModernWheel(const ModernWheelChart& chart, const ModernWheelOptions& options,
                     Drawing& out);
// One A4 page in points (595.28 x 841.89): the name, moment and place, the wheel, the
// position table and the aspect grid.
void WriteChartPage(const ModernWheelChart& chart, WheelTheme theme, Drawing& out);
inline constexpr double kA4Width = 595.28, kA4Height = 841.89;

// Places markers on a circle without crowding: the longitudes (degrees) moved apart so that
// neighbours are at least `gap` degrees apart (less when they cannot all fit), each run of
// crowded markers centred on the mean of its true longitudes. Same order as given.
std::vector<double> SpreadLongitudes(const std::vector<double>& longitudes, double gap);

// The English names of the points (data attributes) and the glyphs of bodies and signs.
std::string_view PointName(int body);
std::string_view BodyGlyph(int body);   // 1..10
std::string_view SignGlyph(int sign);   // 0 Aries .. 11 Pisces

}  // namespace zd
