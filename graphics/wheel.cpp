#include "graphics/wheel.h"

#include <cmath>

#include "core/prompts.h"
#include "core/text.h"
#include "graphics/glyphs.h"

namespace zd {

namespace {

// The program's pi, used for every degree-to-radian conversion of the wheel.
constexpr double kPi = 3.141592654;

int NearestEven(double v) {
  return static_cast<int>(RoundHalfEven(v));
}

// Wheel angle n degrees in radians; every angle of the wheel carries an extra pi/6 of a degree.
double WheelAngle(int n) {
  return (n + kPi / 6) * kPi / 180;
}

// Ring table: twelve single-precision longitudes, entries 1..12 in body order.
struct Ring {
  float at[kBodies + 1] = {};
};

template <typename Number>
Ring RingOf(const Number (&table)[kBodies + 1]) {
  Ring r;
  for (int k = 1; k <= kBodies; ++k) r.at[k] = static_cast<float>(table[k]);
  return r;
}

// Lines from radius r1 to r2 at wheel angles from `start` radians in steps of pi/6 up to
// start + 6.0 (the single-precision loop of the drawing, twelve lines).
void RadialLines(GraphicsScreen& g, float start, int r1, int r2) {
  const float step = static_cast<float>(kPi / 6);
  const float end = start + 6.0f;
  for (float a = start; a <= end; a += step)
    g.Line(r1 * std::sin(a), r1 * std::cos(a), r2 * std::sin(a), r2 * std::cos(a));
}

void BodyRing(Program& p, const Ring& ring, int radius, int A) {
  for (int k = 1; k <= 10; ++k) {
    GlyphPoint at = GlyphPosition(p.graphics, ring.at[k], radius, A);
    p.graphics.PutImage(at.x, at.y, p.wheel.glyphs[k]);
  }
}

void PositionList(Program& p, const double* longitudes, int leftColumn, int leftTab, int shift) {
  for (int k = 1; k <= kBodies; ++k) {
    const bool left = k <= 6;
    const int row = 16 + (left ? k : k - 6) + shift;
    const int column = left ? leftColumn : 67;
    const int tab = left ? leftTab : 74;
    p.graphics.Text(row, column, PositionListLine(p.names, k, longitudes[k], column, tab));
  }
}

}  // namespace

int AscendantOffset(float ascendant) {
  return NearestEven(-static_cast<double>(ascendant));
}

GlyphPoint GlyphPosition(const GraphicsScreen& screen, float L, int R, int A) {
  const double theta = WheelAngle(NearestEven(static_cast<float>(A) + L - 90.0f));
  GlyphPoint g{NearestEven(R * std::sin(theta)), NearestEven(R * std::cos(theta)) - 12};
  bool occupied = false;
  for (int i = g.x; i <= g.x + 12 && !occupied; ++i)
    for (int j = g.y; j <= g.y + 12 && !occupied; ++j) occupied = screen.Point(i, j) != 0;
  if (!occupied) return g;
  if (g.x > 0 && g.y > 0) g = {g.x - 30, g.y - 30};
  if (g.x < 0 && g.y < 0) g = {g.x + 30, g.y + 30};
  if (g.x > 0 && g.y < 0) g = {g.x - 30, g.y + 30};
  if (g.x < 0 && g.y > 0) g = {g.x + 30, g.y - 30};
  return g;
}

std::string PositionListLine(const NameTables& names, int body, double longitude, int column,
                             int tabColumn) {
  const double sign = std::trunc(longitude / 30);
  const double inSign = longitude - 30 * sign;
  const int degrees = static_cast<int>(std::trunc(inSign));
  const int minutes = static_cast<int>(std::trunc((inSign - degrees) * 60));
  const int signIndex = std::clamp(static_cast<int>(sign), 0, 11);
  std::string line = names.body[body].substr(0, 2) + NumberForm(degrees) + " ";
  const size_t tab = static_cast<size_t>(tabColumn - column);
  if (line.size() < tab) line.resize(tab, ' ');
  line += names.sign[signIndex] + " " + NumberForm(minutes);
  return line;
}

void DrawChartWheel(Program& p) {
  p.wheel.chartScreen = true;
  const int mode = p.settings.screenMode;
  if (mode == 0) {
    MessageBox(p, "Wrong or unavailable screen mode:");
    return;
  }
  if (p.wheel.glyphReload) {
    LoadGlyphSet(p);
    p.wheel.glyphReload = false;
  }
  CurrentChart& chart = p.chart;
  const ChartTables& tables = chart.tables;
  const bool tropical = chart.state.zodiac == Zodiac::kTropical;
  Ring ring;
  if (tropical) {
    ring = RingOf(tables.Positions);
    chart.derivedLabel.clear();
  } else {
    ring = RingOf(tables.SiderealPositions);
  }
  GraphicsScreen& g = p.graphics;
  g.SetMode(p.settings.screenMode);
  g.SetWindow(-1280, -970, 1280, 970);
  g.Circle(0, 0, kInnerRadius);
  RadialLines(g, 0.0f, kInnerRadius, kSpokeRadius);
  g.Circle(0, 0, kSpokeRadius);
  g.Circle(0, 0, kZodiacOuter);
  g.Circle(0, 0, kZodiacRim);
  const int A = AscendantOffset(ring.at[kAscendant]);
  const int e = A % 30;
  RadialLines(g, static_cast<float>(e * kPi / 180), kSpokeRadius, kZodiacOuter);
  BodyRing(p, ring, kFirstRing, A);
  const int mode9 = g.Mode() == 9;
  if (mode9) g.SetColour(15);
  const GlyphPoint mc = GlyphPosition(g, ring.at[kMC], kSecondRing, A);
  g.PutImage(mc.x, mc.y, p.wheel.glyphs[kMidheavenGlyph]);
  g.PutImage(-mc.x, -mc.y, p.wheel.glyphs[kMidheavenGlyph]);
  g.Line(mc.x, mc.y, -mc.x, -mc.y);
  const bool secondRing = !tropical || chart.derivedKind == DerivedKind::kProgressions ||
                          chart.derivedKind == DerivedKind::kTransits;
  if (secondRing) {
    ring = tropical ? RingOf(tables.SecondPositions) : RingOf(tables.HarmonicPositions);
    BodyRing(p, ring, kSecondRing, A);
    if (mode9) g.SetColour(15);
  }
  const int shift = g.Mode() == 12 ? 4 : 0;
  for (int i = 1; i <= 12; ++i) {
    const double theta = WheelAngle(A + 30 * i - 105);
    g.PutImage(NearestEven(kSignRing * std::sin(theta)), NearestEven(kSignRing * std::cos(theta)),
               p.wheel.glyphs[10 + i]);
  }
  if (mode9) g.SetColour(15);
  const BirthRecord& rec = chart.record;
  g.Text(2, 3, rec.nameNotes);
  g.Text(2, 67, ShownDateText(chart));
  g.Text(1, 29, "   Astrological Chart");
  g.Text(3, 3, rec.lonText);
  g.Text(3, 67, rec.latText);
  g.Text(4, 3, ShownTimeText(chart) + " UT");
  g.Text(4, 67, ZodiacLetter(chart.state.zodiac) + std::string("Z ") + chart.derivedLabel);
  g.Text(13, 3, "Asc");
  g.Text(13, 75, "Desc");
  if (tropical) {
    PositionList(p, tables.Positions, 3, 10, shift);
  } else if (chart.state.zodiac == Zodiac::kSidereal) {
    double sidereal[kBodies + 1] = {};
    for (int k = 1; k <= kBodies; ++k) sidereal[k] = tables.SiderealPositions[k];
    PositionList(p, sidereal, 1, 8, shift);
  }
}

}  // namespace zd
