// The chart wheel drawn in text cells, for terminals that show no images: the signs on an
// ellipse that looks round in 80 x 25 cells, each body's glyph (or two-letter name) and
// degree inside it, placed so that none covers another, the house numbers, the angles, and
// beside the wheel the chart's name, moment and place with the list of positions.
#pragma once

#include "graphics/modern_wheel.h"
#include "platform/cell_picture.h"

namespace zd {

enum class WheelGlyphs { kSymbols, kLetters };

// The two-letter names of the bodies (1..10) and the signs (0..11).
std::string_view BodyLetters(int body);
std::string_view SignLetters(int sign);

// The text wheel of `chart` in 80 x 25 cells.
CellPicture TextWheel(const ModernWheelChart& chart, WheelGlyphs glyphs);

}  // namespace zd
