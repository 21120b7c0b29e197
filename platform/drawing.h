// A small vector drawing interface: lines, circles, ring sectors, rectangles and text, in
// groups that carry a class and attributes. A picture is drawn through it once; the writers
// behind it (platform/svg_drawing.h, platform/cairo_drawing.h) make SVG, PDF or PNG of it.
// Coordinates are picture units with y growing downward; colours are 0xRRGGBB.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace zd {

struct Pen {
  uint32_t rgb = 0;
  double width = 1;
  bool dashed = false;
};

enum class TextAnchor { kStart, kMiddle, kEnd };

struct TextStyle {
  double size = 12;  // the font's em size in picture units
  uint32_t rgb = 0;
  TextAnchor anchor = TextAnchor::kMiddle;
  bool bold = false;
};

// The one font of every picture: it has the astrological symbols.
inline constexpr const char* kPictureFont = "DejaVu Sans";

using Attributes = std::vector<std::pair<std::string, std::string>>;

class Drawing {
 public:
  virtual ~Drawing() = default;
  // Starts the picture: its size in units and its background colour.
  virtual void Begin(double width, double height, uint32_t background) = 0;
  // Groups nest; a class and attributes name what the group's elements show.
  virtual void BeginGroup(const std::string& cls, const Attributes& attributes) = 0;
  virtual void EndGroup() = 0;
  virtual void Line(double x1, double y1, double x2, double y2, const Pen& pen) = 0;
  virtual void Circle(double cx, double cy, double r, const Pen& pen) = 0;
  // The part of the ring between radii r1 < r2 around (cx, cy) from angle a1 to a2
  // (radians, counter-clockwise from the right as the picture shows it), filled.
  virtual void Sector(double cx, double cy, double r1, double r2, double a1, double a2,
                      uint32_t fill) = 0;
  // A rectangle, filled when `fill` is true, outlined when pen.width > 0.
  virtual void Rect(double x, double y, double w, double h, const Pen& pen, bool fill,
                    uint32_t fillRgb) = 0;
  // UTF-8 text whose line is centred vertically on y, placed by its anchor on x.
  virtual void Text(double x, double y, const std::string& utf8, const TextStyle& style) = 0;
  // Ends the picture; the writer then holds or has written it.
  virtual void End() = 0;
};

}  // namespace zd
