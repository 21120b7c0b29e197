#include "graphics/text_wheel.h"

#include <cmath>
#include <cstdio>

namespace zd {

namespace {

constexpr double kDeg = M_PI / 180;
constexpr std::string_view kBodyLetters[11] = {"",   "Su", "Mo", "Me", "Ve", "Ma",
                                               "Ju", "Sa", "Ur", "Ne", "Pl"};
constexpr std::string_view kSignLetters[12] = {"Ar", "Ta", "Ge", "Cn", "Le", "Vi",
                                               "Li", "Sc", "Sg", "Cp", "Aq", "Pi"};
// PC colours of the elements (fire, earth, air, water) and of the rest.
constexpr uint8_t kElement[4] = {12, 10, 14, 11};
constexpr uint8_t kBright = 15, kText = 7, kFaint = 8;

// The wheel's centre and how a cell row compares with a column (cells are about twice as
// tall as wide).
constexpr double kCentreRow = 12, kCentreCol = 27, kAspect = 2.1;

std::u32string Utf32(std::string_view utf8) {
  std::u32string out;
  for (size_t i = 0; i < utf8.size();) {
    const unsigned char c = static_cast<unsigned char>(utf8[i]);
    char32_t cp = c;
    int extra = 0;
    if (c >= 0xF0) {
      cp = c & 0x07;
      extra = 3;
    } else if (c >= 0xE0) {
      cp = c & 0x0F;
      extra = 2;
    } else if (c >= 0xC0) {
      cp = c & 0x1F;
      extra = 1;
    }
    ++i;
    for (int k = 0; k < extra && i < utf8.size(); ++k, ++i)
      cp = cp << 6 | (static_cast<unsigned char>(utf8[i]) & 0x3F);
    out += cp;
  }
  return out;
}

int Width(const std::u32string& s) {
  int w = 0;
  for (char32_t c : s) w += CellWidth(c);
  return w;
}

double Reduce(double d) {
  d = std::fmod(d, 360);
  return d < 0 ? d + 360 : d;
}

struct Split {
  int sign, degrees, minutes;
};
Split SplitOf(double longitude) {
  const double l = Reduce(longitude);
  const int sign = std::min(11, static_cast<int>(l / 30));
  const double in = l - 30 * sign;
  const int degrees = static_cast<int>(in);
  return {sign, degrees, static_cast<int>((in - degrees) * 60)};
}

// The cells the picture has taken, so that nothing is written over something else.
class Occupied {
 public:
  bool Free(int row, int col, int width) const {
    if (row < 0 || row >= 25 || col < 0 || col + width > 80) return false;
    for (int c = col; c < col + width; ++c)
      if (taken_[row][c]) return false;
    return true;
  }
  void Take(int row, int col, int width) {
    for (int c = std::max(0, col); c < std::min(80, col + width); ++c) taken_[row][c] = true;
  }

 private:
  bool taken_[25][80] = {};
};

struct Placer {
  CellPicture& picture;
  Occupied& cells;
  double asc;
  // The cell of longitude L on the ellipse of vertical radius r.
  void At(double L, double r, double& row, double& col) const {
    const double a = (180 + L - asc) * kDeg;
    row = kCentreRow - r * std::sin(a);
    col = kCentreCol + r * kAspect * std::cos(a);
  }
  // Puts text centred on longitude L at radius r when its cells (and one on each side)
  // are free; false otherwise.
  bool Try(const std::u32string& text, double L, double r, uint8_t colour, bool margin) {
    double row, col;
    At(L, r, row, col);
    const int w = Width(text);
    const int top = static_cast<int>(std::lround(row));
    const int left = static_cast<int>(std::lround(col - w / 2.0));
    const int pad = margin ? 1 : 0;
    if (!cells.Free(top, left - pad, w + 2 * pad)) return false;
    cells.Take(top, left, w);
    picture.texts.push_back({top, left, text, colour});
    return true;
  }
};

}  // namespace

std::string_view BodyLetters(int body) {
  return body >= 1 && body <= 10 ? kBodyLetters[body] : "";
}
std::string_view SignLetters(int sign) {
  return sign >= 0 && sign < 12 ? kSignLetters[sign] : "";
}

CellPicture TextWheel(const ModernWheelChart& chart, WheelGlyphs glyphs) {
  CellPicture picture;
  Occupied cells;
  // The panel beside the wheel is its own.
  for (int r = 0; r < 25; ++r) cells.Take(r, 54, 26);
  Placer place{picture, cells, Reduce(chart.points[kAscendant].longitude)};
  const bool letters = glyphs == WheelGlyphs::kLetters;
  auto signText = [&](int s) {
    return Utf32(letters ? kSignLetters[s] : SignGlyph(s));
  };

  // The angles just outside the signs, the signs, their ring of dots.
  const char* angleNames[4] = {"Asc", "IC", "Desc", "MC"};
  const double angles[4] = {chart.points[kAscendant].longitude,
                            chart.points[kMC].longitude + 180, chart.points[kAscendant].longitude + 180,
                            chart.points[kMC].longitude};
  for (int i = 0; i < 4; ++i) {
    const std::u32string name = Utf32(angleNames[i]);
    for (double r : {11.6, 11.0, 12.2})
      if (place.Try(name, angles[i], r, kBright, false)) break;
  }
  for (int s = 0; s < 12; ++s) place.Try(signText(s), 30.0 * s + 15, 10.2, kElement[s % 4], false);
  for (int s = 0; s < 12; ++s) place.Try(U"+", 30.0 * s, 9.0, kText, false);
  for (int s = 0; s < 12; ++s)
    for (int d = 0; d < 30; d += 3) place.Try(U"\u00B7", 30.0 * s + d, 9.0, kFaint, false);

  // The bodies: glyph and degree, from the spread longitudes, on the first free ring.
  std::vector<double> longitudes;
  for (int k = 1; k <= 10; ++k) longitudes.push_back(Reduce(chart.points[k].longitude));
  const std::vector<double> spread = SpreadLongitudes(longitudes, 14);
  for (int k = 1; k <= 10; ++k) {
    const Split s = SplitOf(longitudes[k - 1]);
    const std::u32string text =
        Utf32(letters ? kBodyLetters[k] : BodyGlyph(k)) + Utf32(std::to_string(s.degrees));
    bool placed = false;
    for (int step = 0; step <= 90 && !placed; ++step)
      for (double r : {7.2, 5.8, 8.0, 4.6})
        for (int side : {1, -1}) {
          if (placed || (step == 0 && side < 0)) continue;
          placed = place.Try(text, spread[k - 1] + side * step * 2, r, kBright, true);
        }
    for (double r = 1; r <= 8 && !placed; r += 0.5)
      for (int a = 0; a < 360 && !placed; a += 5)
        placed = place.Try(text, a, r, kBright, false);
  }

  // House numbers inside, in the middle of each house.
  for (int h = 1; h <= 12; ++h) {
    const double c = Reduce(chart.cusps[h]), next = Reduce(chart.cusps[h % 12 + 1]);
    const double mid = c + Reduce(next - c) / 2;
    for (double r : {3.0, 2.4, 3.6})
      if (place.Try(Utf32(std::to_string(h)), mid, r, kFaint, false)) break;
  }

  // The panel: the chart, then every point's sign, degree and minute.
  auto panel = [&](int row, const std::u32string& text, uint8_t colour) {
    std::u32string cut;
    int w = 0;
    for (char32_t c : text) {
      if (w + CellWidth(c) > 25) break;
      cut += c;
      w += CellWidth(c);
    }
    picture.texts.push_back({row, 55, cut, colour});
  };
  panel(0, Utf32(chart.name), kBright);
  panel(1, Utf32(chart.moment), kText);
  panel(2, Utf32(chart.place), kText);
  panel(3, Utf32(chart.zodiac + (chart.houseSystem.empty() ? "" : ", " + chart.houseSystem)),
        kText);
  static constexpr const char* kNames[kBodies + 1] = {
      "",       "Sun",    "Moon",    "Mercury", "Venus",     "Mars", "Jupiter",
      "Saturn", "Uranus", "Neptune", "Pluto",   "Ascendant", "MC"};
  for (int k = 1; k <= kBodies; ++k) {
    const Split s = SplitOf(chart.points[k].longitude);
    char deg[24];
    std::snprintf(deg, sizeof deg, "%2d\u00B0%02d'%s", s.degrees, s.minutes,
                  chart.points[k].retrograde ? " R" : "");
    std::u32string line = Utf32(kNames[k]);
    while (Width(line) < 10) line += U' ';
    line += signText(s.sign);
    if (letters) line += U' ';
    line += U' ';
    line += Utf32(deg);
    panel(4 + k, line, k <= 10 ? kText : kBright);
  }
  if (chart.hasSecond) {
    panel(18, Utf32(chart.secondLabel), kBright);
    for (int k = 1; k <= 10; ++k) {
      const Split s = SplitOf(chart.second[k].longitude);
      std::u32string item = Utf32(kBodyLetters[k]) + U" " + Utf32(std::to_string(s.degrees)) +
                            U"\u00B0" + signText(s.sign);
      const int row = 19 + (k - 1) / 2, col = (k - 1) % 2 ? 68 : 55;
      picture.texts.push_back({row, col, item, kText});
    }
  }
  return picture;
}

}  // namespace zd
