// The chart wheel: the horoscope drawn on the graphics screen, tropical or sidereal, with a
// second ring for harmonic, progressed or transit positions, the birth data and a list of
// positions around it.
#pragma once

#include "core/program.h"
#include "platform/graphics.h"

namespace zd {

// The fixed radii of the wheel, in logical units.
inline constexpr int kInnerRadius = 120;
inline constexpr int kSpokeRadius = 620;
inline constexpr int kZodiacOuter = 780;
inline constexpr int kZodiacRim = 790;
inline constexpr int kFirstRing = 565;
inline constexpr int kSignRing = 710;
inline constexpr int kSecondRing = 860;

struct GlyphPoint {
  int x = 0, y = 0;
  bool operator==(const GlyphPoint&) const = default;
};

// The top-left corner of a glyph for longitude L (degrees) at radius R, with the Ascendant
// offset A: at wheel angle A + L - 90 (rounded, halves to even) plus pi/6 of a degree, 12
// units higher. When any of the 13 x 13 logical points from that corner is lit on `screen`,
// the point moves 30 units on each axis by the signs of x and y, tested one after the other
// (a coordinate of exactly 0 matches none of them); the box is not tested again.
GlyphPoint GlyphPosition(const GraphicsScreen& screen, float L, int R, int A);

// The Ascendant offset: the ring table's Ascendant negated, rounded halves to even.
int AscendantOffset(float ascendant);

// Draw chart wheel for the zodiac letter of the chart state ("T" tropical, "S" sidereal):
// sets the chart-screen mark, reloads the glyphs when the reload flag asks for it, and draws
// into p.graphics in the screen mode of the settings, leaving the screen in that mode. In
// mode 0 it shows the message box "Wrong or unavailable screen mode:" on the text screen
// instead, waits for Esc and returns. The tropical chart empties the derived-chart label.
void DrawChartWheel(Program& p);

// The wheel's position list line for one body: the first two characters of its name, the
// degrees within the sign in the number form, a blank, blanks up to the tab column, the
// sign's name, a blank and the minutes in the number form (`column` is where it starts).
std::string PositionListLine(const NameTables& names, int body, double longitude, int column,
                             int tabColumn);

}  // namespace zd
