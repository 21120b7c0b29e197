#include "graphics/modern_wheel.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numeric>

namespace zd {

namespace {

constexpr double kDeg = M_PI / 180;

constexpr std::string_view kPointNames[kBodies + 1] = {
    "",        "Sun",    "Moon",   "Mercury", "Venus",   "Mars", "Jupiter",
    "Saturn",  "Uranus", "Neptune", "Pluto",  "Ascendant", "MC"};
constexpr std::string_view kBodyGlyphs[11] = {"",       "\u2609", "\u263D", "\u263F",
                                              "\u2640", "\u2642", "\u2643", "\u2644",
                                              "\u2645", "\u2646", "\u2647"};
constexpr std::string_view kSignGlyphs[12] = {"\u2648", "\u2649", "\u264A", "\u264B",
                                              "\u264C", "\u264D", "\u264E", "\u264F",
                                              "\u2650", "\u2651", "\u2652", "\u2653"};
constexpr std::string_view kSignNames[12] = {"Aries",  "Taurus",      "Gemini",   "Cancer",
                                             "Leo",    "Virgo",       "Libra",    "Scorpio",
                                             "Sagittarius", "Capricorn", "Aquarius", "Pisces"};

struct Theme {
  uint32_t background, ink, line, faint;
  uint32_t elementFill[4];   // fire, earth, air, water
  uint32_t elementGlyph[4];
  bool colourAspects;
};

const Theme& ThemeOf(WheelTheme t) {
  static const Theme light = {0xFFFFFF, 0x202020, 0x606060, 0xB8B8B8,
                              {0xFBE1DC, 0xE0F0DC, 0xFBF3D3, 0xDCE8F8},
                              {0xC0392B, 0x2E7D32, 0xB07800, 0x1F5FAF},
                              true};
  static const Theme dark = {0x1D1F27, 0xE8E8E8, 0xA0A6B0, 0x4A4F5C,
                             {0x4A2B2B, 0x263F2A, 0x474126, 0x253A55},
                             {0xFF8A75, 0x8FD694, 0xF2CF5B, 0x82B4FF},
                             true};
  static const Theme mono = {0xFFFFFF, 0x000000, 0x000000, 0x808080,
                             {0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF},
                             {0x000000, 0x000000, 0x000000, 0x000000},
                             false};
  return t == WheelTheme::kDark ? dark : t == WheelTheme::kMono ? mono : light;
}

uint32_t AspectColour(const Theme& theme, const std::string& kind) {
  if (!theme.colourAspects) return theme.ink;
  const bool dark = theme.background < 0x808080;
  if (kind == "Op" || kind == "Sq") return dark ? 0xFF6B5B : 0xC62828;
  if (kind == "Tr" || kind == "Se") return dark ? 0x6FA8FF : 0x1E5AB4;
  if (kind == "Co") return dark ? 0xF2CF5B : 0x9A6A00;
  if (kind == "Qi") return dark ? 0x8FD694 : 0x2E7D32;
  return dark ? 0xD59CFF : 0x7B3FA0;  // semi-square, sesquiquadrate
}

double Reduce(double d) {
  d = std::fmod(d, 360);
  return d < 0 ? d + 360 : d;
}

std::string Number(double v, int decimals) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.*f", decimals, v);
  return buf;
}

// Degrees and minutes within the sign, truncated as the position list has them.
struct SignSplit {
  int sign, degrees, minutes;
};
SignSplit Split(double longitude) {
  const double l = Reduce(longitude);
  int sign = std::min(11, static_cast<int>(l / 30));
  const double in = l - 30 * sign;
  int degrees = static_cast<int>(in);
  int minutes = static_cast<int>((in - degrees) * 60);
  return {sign, degrees, minutes};
}

// A generous estimate of a text's width in ems (digits of the font are 0.64 em wide).
double TextEms(std::string_view utf8) {
  int chars = 0;
  for (unsigned char c : utf8)
    if ((c & 0xC0) != 0x80) ++chars;
  return 0.66 * chars;
}

// The geometry of one wheel, in picture units.
struct Geometry {
  double cx, cy, R;
  double asc;  // the longitude at the left
  // The point at radius r for longitude L: the Ascendant at the left, longitudes growing
  // counter-clockwise.
  double Angle(double L) const { return (180 + L - asc) * kDeg; }
  double X(double r, double L) const { return cx + r * std::cos(Angle(L)); }
  double Y(double r, double L) const { return cy - r * std::sin(Angle(L)); }
};

// One ring of body markers: the glyph box (a square) at radius glyphR, toward the centre
// the degree within the sign at degreeR and the minute (with R when retrograde) at minuteR.
struct MarkerRing {
  double glyphR, glyphSize, degreeR, minuteR, labelFont, innerEdge, outerEdge, gap;
  bool outward;  // the labels outside the glyph (the second ring), else inside it
};

// The ring of markers whose glyph centre is at glyphR; labels inward, or outward.
MarkerRing RingAt(double glyphR, double glyphSize, double labelFont, bool outward = false) {
  MarkerRing m;
  m.glyphR = glyphR;
  m.glyphSize = glyphSize;
  m.labelFont = labelFont;
  m.outward = outward;
  const double degreeDiag = std::hypot(TextEms("29\u00B0") * labelFont, labelFont * 1.2);
  const double minuteDiag = std::hypot(TextEms("59'R") * labelFont, labelFont * 1.2);
  // A square of side s lies within a circle of s / sqrt 2 around its centre, a label within
  // half its diagonal: rings this far apart can never overlap, whatever the angle.
  const double pad = glyphSize * 0.08;
  const double half = glyphSize / std::sqrt(2.0);
  const double dir = outward ? 1 : -1;
  m.degreeR = glyphR + dir * (half + degreeDiag / 2 + pad);
  m.minuteR = m.degreeR + dir * ((degreeDiag + minuteDiag) / 2 + pad);
  const double labelsEnd = m.minuteR + dir * minuteDiag / 2;
  m.innerEdge = outward ? glyphR - half : labelsEnd;
  m.outerEdge = outward ? labelsEnd : glyphR + half;
  // Neighbours whose centres are a whole diagonal apart never overlap either.
  auto gapAt = [](double diag, double r) { return 2 * std::asin(std::min(1.0, diag / 2 / r)); };
  const double glyphGap = gapAt(glyphSize * std::sqrt(2.0), glyphR);
  const double labelGap =
      std::max(gapAt(degreeDiag, m.degreeR), gapAt(minuteDiag, m.minuteR));
  m.gap = std::max(glyphGap, labelGap) / kDeg + 0.3;
  return m;
}

void DrawMarkers(Drawing& out, const Geometry& g, const Theme& theme, const MarkerRing& m,
                 const WheelPoint* points, int ring, double tickR) {
  std::vector<double> longitudes;
  for (int k = 1; k <= 10; ++k) longitudes.push_back(Reduce(points[k].longitude));
  const std::vector<double> placed = SpreadLongitudes(longitudes, m.gap);
  for (int k = 1; k <= 10; ++k) {
    const double L = longitudes[k - 1], P = placed[k - 1];
    const double x = g.X(m.glyphR, P), y = g.Y(m.glyphR, P);
    out.BeginGroup("body", {{"data-name", std::string(kPointNames[k])},
                            {"data-ring", std::to_string(ring)},
                            {"data-longitude", Number(L, 4)},
                            {"data-retrograde", points[k].retrograde ? "true" : "false"},
                            {"data-x", Number(x, 2)},
                            {"data-y", Number(y, 2)},
                            {"data-size", Number(m.glyphSize, 2)}});
    // The leader: from the glyph's box to the true longitude at the ticks.
    out.BeginGroup("leader", {});
    const double from = m.glyphR + (m.outward ? -1 : 1) * m.glyphSize / std::sqrt(2.0);
    out.Line(g.X(from, P), g.Y(from, P), g.X(tickR, L), g.Y(tickR, L),
             Pen{theme.line, m.glyphSize * 0.03});
    out.EndGroup();
    out.Text(x, y, std::string(kBodyGlyphs[k]), TextStyle{m.glyphSize * 0.9, theme.ink});
    const SignSplit s = Split(L);
    char minute[16];
    std::snprintf(minute, sizeof minute, "%02d'%s", s.minutes, points[k].retrograde ? "R" : "");
    out.Text(g.X(m.degreeR, P), g.Y(m.degreeR, P), std::to_string(s.degrees) + "\u00B0",
             TextStyle{m.labelFont, theme.ink, TextAnchor::kMiddle, true});
    out.Text(g.X(m.minuteR, P), g.Y(m.minuteR, P), minute, TextStyle{m.labelFont, theme.line});
    out.EndGroup();
  }
}

}  // namespace

std::optional<WheelTheme> WheelThemeFromName(std::string_view name) {
  if (name == "light") return WheelTheme::kLight;
  if (name == "dark") return WheelTheme::kDark;
  if (name == "mono") return WheelTheme::kMono;
  return std::nullopt;
}

std::string_view PointName(int body) {
  return body >= 1 && body <= kBodies ? kPointNames[body] : "";
}
std::string_view BodyGlyph(int body) {
  return body >= 1 && body <= 10 ? kBodyGlyphs[body] : "";
}
std::string_view SignGlyph(int sign) {
  return sign >= 0 && sign < 12 ? kSignGlyphs[sign] : "";
}

std::vector<double> SpreadLongitudes(const std::vector<double>& longitudes, double gap) {
  const size_t n = longitudes.size();
  std::vector<double> placed(n);
  if (n == 0) return placed;
  if (gap * n > 360) gap = 360.0 / n;
  std::vector<size_t> order(n);
  std::iota(order.begin(), order.end(), 0);
  std::vector<double> l(n);
  for (size_t i = 0; i < n; ++i) l[i] = Reduce(longitudes[i]);
  std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) { return l[a] < l[b]; });
  // Cut the circle in its widest empty gap and unwrap from there.
  size_t start = 0;
  double widest = -1;
  for (size_t i = 0; i < n; ++i) {
    const double next = i + 1 < n ? l[order[i + 1]] : l[order[0]] + 360;
    if (next - l[order[i]] > widest) {
      widest = next - l[order[i]];
      start = (i + 1) % n;
    }
  }
  std::vector<double> u(n);  // true longitudes, unwrapped, in placing order
  std::vector<size_t> idx(n);
  for (size_t k = 0; k < n; ++k) {
    idx[k] = order[(start + k) % n];
    u[k] = l[idx[k]] + (k > 0 && l[idx[k]] < l[idx[0]] ? 360 : 0);
  }
  // Runs of crowded markers: each run is centred on the mean of its true longitudes.
  struct Run {
    size_t first, count;
    double centre;
    double Begin(double g) const { return centre - g * (count - 1) / 2.0; }
    double End(double g) const { return centre + g * (count - 1) / 2.0; }
  };
  std::vector<Run> runs;
  for (size_t k = 0; k < n; ++k) runs.push_back({k, 1, u[k]});
  bool merged = true;
  while (merged) {
    merged = false;
    for (size_t r = 0; r + 1 < runs.size(); ++r) {
      if (runs[r + 1].Begin(gap) - runs[r].End(gap) >= gap - 1e-9) continue;
      Run joined{runs[r].first, runs[r].count + runs[r + 1].count, 0};
      double sum = 0;
      for (size_t k = joined.first; k < joined.first + joined.count; ++k) sum += u[k];
      joined.centre = sum / joined.count;
      runs[r] = joined;
      runs.erase(runs.begin() + static_cast<long>(r) + 1);
      merged = true;
      break;
    }
  }
  // Across the cut: when the last run reaches the first, everything is one even run.
  if (runs.size() > 1 && runs.front().Begin(gap) + 360 - runs.back().End(gap) < gap - 1e-9) {
    double sum = std::accumulate(u.begin(), u.end(), 0.0);
    runs = {{0, n, sum / n}};
  }
  for (const Run& run : runs)
    for (size_t k = 0; k < run.count; ++k)
      placed[idx[run.first + k]] = Reduce(run.Begin(gap) + gap * k);
  return placed;
}

void DrawModernWheel(const ModernWheelChart& chart, const ModernWheelOptions& options,
                     Drawing& out) {
  const Theme& theme = ThemeOf(options.theme);
  Geometry g;
  g.cx = options.x + options.size / 2;
  g.cy = options.y + options.size / 2;
  g.R = options.size * 0.37;
  g.asc = Reduce(chart.points[kAscendant].longitude);
  const double R = g.R;
  const bool two = chart.hasSecond;

  // Radii, outward in: the second ring (when there is one), the sign ring, the ticks, the
  // first ring of bodies, the house numbers, the aspect circle.
  MarkerRing second{};
  double signOut = R;
  if (two) {
    // The second ring fills the band inside R, its glyphs next to the signs.
    const double size = 0.06 * R, font = 0.028 * R;
    const MarkerRing probe = RingAt(R, size, font, true);
    const double depth = probe.outerEdge - probe.innerEdge;
    second = RingAt(R - 0.01 * R - (probe.outerEdge - R), size, font, true);
    signOut = R - 0.01 * R - depth - 0.035 * R;
  }
  const double signIn = signOut - (two ? 0.11 : 0.14) * R;
  const double tickLong = 0.042 * R * (two ? 0.8 : 1);
  const double tickR = signIn - tickLong;  // where leader lines meet the ticks
  const MarkerRing first = two ? RingAt(signIn - 0.1 * R, 0.06 * R, 0.03 * R)
                               : RingAt(0.77 * R, 0.07 * R, 0.034 * R);
  const double houseR = first.innerEdge - 0.035 * R;
  const double aspectR = houseR - 0.035 * R;
  const double thin = R * 0.0025, medium = R * 0.004, thick = R * 0.008;

  out.BeginGroup("wheel", {{"data-cx", Number(g.cx, 2)},
                           {"data-cy", Number(g.cy, 2)},
                           {"data-radius", Number(R, 2)},
                           {"data-ascendant", Number(g.asc, 4)},
                           {"data-zodiac", chart.zodiac}});

  // Signs: the sector in its element's tint, the glyph in its colour.
  for (int s = 0; s < 12; ++s) {
    const int element = s % 4;
    out.BeginGroup("sign", {{"data-name", std::string(kSignNames[s])},
                            {"data-element", element == 0   ? "fire"
                                             : element == 1 ? "earth"
                                             : element == 2 ? "air"
                                                            : "water"}});
    out.Sector(g.cx, g.cy, signIn, signOut, g.Angle(30.0 * s), g.Angle(30.0 * s + 30),
               theme.elementFill[element]);
    out.Line(g.X(signIn, 30.0 * s), g.Y(signIn, 30.0 * s), g.X(signOut, 30.0 * s),
             g.Y(signOut, 30.0 * s), Pen{theme.line, medium});
    const double glyphR = (signIn + signOut) / 2;
    out.Text(g.X(glyphR, 30.0 * s + 15), g.Y(glyphR, 30.0 * s + 15), std::string(kSignGlyphs[s]),
             TextStyle{(signOut - signIn) * 0.55, theme.elementGlyph[element]});
    out.EndGroup();
  }
  out.Circle(g.cx, g.cy, signOut, Pen{theme.line, medium});
  out.Circle(g.cx, g.cy, signIn, Pen{theme.line, medium});
  if (two) out.Circle(g.cx, g.cy, R, Pen{theme.line, medium});

  // Degree ticks inside the sign ring: every degree, longer every 5 and 10.
  out.BeginGroup("ticks", {});
  for (int d = 0; d < 360; ++d) {
    const double len = d % 10 == 0 ? tickLong : d % 5 == 0 ? tickLong * 0.66 : tickLong * 0.36;
    out.Line(g.X(signIn, d), g.Y(signIn, d), g.X(signIn - len, d), g.Y(signIn - len, d),
             Pen{theme.line, d % 5 == 0 ? medium : thin});
  }
  out.EndGroup();

  // House cusps: the line from the aspect circle to the ticks, the number in the middle of
  // the house, the cusp's degree outside the wheel; the four angles bolder and named.
  out.Circle(g.cx, g.cy, aspectR, Pen{theme.line, medium});
  for (int h = 1; h <= 12; ++h) {
    const double c = Reduce(chart.cusps[h]);
    const double next = Reduce(chart.cusps[h % 12 + 1]);
    const double mid = Reduce(c + Reduce(next - c) / 2);
    const bool angle = h == 1 || h == 4 || h == 7 || h == 10;
    const char* angleName = h == 1 ? "Asc" : h == 4 ? "IC" : h == 7 ? "Desc" : "MC";
    out.BeginGroup("cusp", {{"data-house", std::to_string(h)}, {"data-longitude", Number(c, 4)}});
    const double outer = angle ? R * 1.04 : tickR;
    out.Line(g.X(aspectR, c), g.Y(aspectR, c), g.X(outer, c), g.Y(outer, c),
             Pen{angle ? theme.ink : theme.faint, angle ? thick : medium});
    out.Text(g.X(houseR, mid), g.Y(houseR, mid), std::to_string(h),
             TextStyle{0.034 * R, theme.line});
    const SignSplit sp = Split(c);
    char deg[48];
    std::snprintf(deg, sizeof deg, "%d\u00B0%s%02d'", sp.degrees, std::string(kSignGlyphs[sp.sign]).c_str(),
                  sp.minutes);
    const std::string text = angle ? std::string(angleName) + " " + deg : std::string(deg);
    const double font = (angle ? 0.036 : 0.03) * R;
    const double w = TextEms(text) * font;
    const double a = g.Angle(c);
    const double r = R * 1.06 + 0.5 * (w * std::fabs(std::cos(a)) + font * std::fabs(std::sin(a)));
    out.Text(g.cx + r * std::cos(a), g.cy - r * std::sin(a), text,
             TextStyle{font, angle ? theme.ink : theme.line, TextAnchor::kMiddle, angle});
    out.EndGroup();
  }

  // Aspect lines between the true longitudes on the aspect circle.
  for (const WheelAspect& asp : chart.aspects) {
    if (asp.from < 1 || asp.from > kBodies || asp.to < 1 || asp.to > kBodies) continue;
    const double a = chart.points[asp.from].longitude, b = chart.points[asp.to].longitude;
    out.BeginGroup("aspect", {{"data-from", std::string(kPointNames[asp.from])},
                              {"data-to", std::string(kPointNames[asp.to])},
                              {"data-kind", asp.kind},
                              {"data-minor", asp.minor ? "true" : "false"}});
    out.Line(g.X(aspectR, a), g.Y(aspectR, a), g.X(aspectR, b), g.Y(aspectR, b),
             Pen{AspectColour(theme, asp.kind), asp.minor ? medium : thick * 0.8, asp.minor});
    out.EndGroup();
  }

  // The bodies, then the second ring outside the signs.
  DrawMarkers(out, g, theme, first, chart.points, 1, tickR);
  if (two) {
    out.BeginGroup("second-ring", {{"data-label", chart.secondLabel}});
    DrawMarkers(out, g, theme, second, chart.second, 2, signOut);
    out.EndGroup();
  }
  out.EndGroup();
}

void WriteModernWheel(const ModernWheelChart& chart, const ModernWheelOptions& options,
                      Drawing& out) {
  ModernWheelOptions o = options;
  o.x = o.y = 0;
  out.Begin(o.size, o.size, ThemeOf(o.theme).background);
  DrawModernWheel(chart, o, out);
  out.End();
}

void WriteChartPage(const ModernWheelChart& chart, WheelTheme themeName, Drawing& out) {
  const Theme& theme = ThemeOf(themeName);
  out.Begin(kA4Width, kA4Height, theme.background);
  const double margin = 40;
  out.BeginGroup("heading", {});
  out.Text(margin, 48, chart.name, TextStyle{18, theme.ink, TextAnchor::kStart, true});
  out.Text(margin, 70, chart.moment, TextStyle{10.5, theme.ink, TextAnchor::kStart});
  out.Text(margin, 86, chart.place, TextStyle{10.5, theme.ink, TextAnchor::kStart});
  std::string right = chart.zodiac;
  if (!chart.houseSystem.empty()) right += ", " + chart.houseSystem + " houses";
  out.Text(kA4Width - margin, 70, right, TextStyle{10.5, theme.ink, TextAnchor::kEnd});
  if (chart.hasSecond)
    out.Text(kA4Width - margin, 86, "Outer ring: " + chart.secondLabel,
             TextStyle{10.5, theme.ink, TextAnchor::kEnd});
  out.EndGroup();

  ModernWheelOptions wheel;
  wheel.theme = themeName;
  wheel.size = 530;
  wheel.x = (kA4Width - wheel.size) / 2;
  wheel.y = 80;
  DrawModernWheel(chart, wheel, out);

  // The position table.
  const double top = 600, row = 14.5;
  out.BeginGroup("positions", {});
  out.Text(margin, top, "Positions", TextStyle{11, theme.ink, TextAnchor::kStart, true});
  for (int k = 1; k <= kBodies; ++k) {
    const double y = top + row * (k + 0.5);
    const WheelPoint& p = chart.points[k];
    const SignSplit s = Split(p.longitude);
    out.Text(margin + 6, y, k <= 10 ? std::string(kBodyGlyphs[k]) : "", TextStyle{11, theme.ink});
    out.Text(margin + 18, y, std::string(kPointNames[k]), TextStyle{9.5, theme.ink, TextAnchor::kStart});
    out.Text(margin + 90, y, std::string(kSignGlyphs[s.sign]),
             TextStyle{10.5, theme.elementGlyph[s.sign % 4]});
    out.Text(margin + 102, y, std::string(kSignNames[s.sign]), TextStyle{9.5, theme.ink, TextAnchor::kStart});
    char dm[32];
    std::snprintf(dm, sizeof dm, "%2d\u00B0%02d'", s.degrees, s.minutes);
    out.Text(margin + 200, y, dm, TextStyle{9.5, theme.ink, TextAnchor::kEnd});
    if (p.retrograde) out.Text(margin + 206, y, "R", TextStyle{9.5, theme.ink, TextAnchor::kStart});
  }
  out.EndGroup();

  // The aspect grid: a line per body, a column per later point, as the report has it.
  const double cell = 19, gx = 300, gy = top + 6;
  out.BeginGroup("aspect-grid", {});
  out.Text(gx, top, "Aspects", TextStyle{11, theme.ink, TextAnchor::kStart, true});
  for (int j = 2; j <= kBodies; ++j) {
    const double x = gx + 18 + cell * (j - 2) + cell / 2;
    out.Text(x, gy + cell / 2, j <= 10 ? std::string(kBodyGlyphs[j]) : j == kAscendant ? "As" : "MC",
             TextStyle{j <= 10 ? 11.0 : 8.0, theme.ink});
  }
  for (int i = 1; i <= 10; ++i) {
    const double y = gy + cell * i + cell / 2;
    out.Text(gx + 8, y, std::string(kBodyGlyphs[i]), TextStyle{11, theme.ink});
    for (int j = i + 1; j <= kBodies; ++j) {
      const double x = gx + 18 + cell * (j - 2);
      out.Rect(x, y - cell / 2, cell, cell, Pen{theme.faint, 0.5}, false, 0);
    }
  }
  for (const WheelAspect& a : chart.aspects) {
    if (a.from < 1 || a.from > 10 || a.to <= a.from || a.to > kBodies) continue;
    const double x = gx + 18 + cell * (a.to - 2) + cell / 2;
    const double y = gy + cell * a.from + cell / 2;
    out.Text(x, y, a.kind, TextStyle{7.5, AspectColour(theme, a.kind)});
  }
  out.EndGroup();
  out.End();
}

}  // namespace zd
