// The classic framebuffer as a sixel picture: decoded back here by the sixel rules (colour
// introducers, repeats, carriage returns, band feeds), it must hold exactly the colours the
// framebuffer uses, one register each, and every pixel in its own colour.
#include "platform/sixel.h"

#include <gtest/gtest.h>

#include <array>
#include <map>
#include <set>

#include "platform/graphics.h"
#include "platform/picture.h"

namespace zd {
namespace {

struct Decoded {
  int width = 0, height = 0;                 // from the raster attributes
  std::map<int, std::array<int, 3>> colours;  // register -> percentages
  std::vector<int> pixels;                    // register per pixel, -1 never painted
  bool ok = false;
};

int ReadNumber(const std::string& s, size_t& i) {
  int v = 0;
  while (i < s.size() && s[i] >= '0' && s[i] <= '9') v = v * 10 + (s[i++] - '0');
  return v;
}

Decoded Decode(const std::string& s) {
  Decoded d;
  if (s.rfind("\x1bP", 0) != 0 || s.size() < 4 || s.substr(s.size() - 2) != "\x1b\\") return d;
  size_t i = s.find('q');
  if (i == std::string::npos) return d;
  ++i;
  int x = 0, band = 0, reg = 0;
  const size_t end = s.size() - 2;
  while (i < end) {
    const char c = s[i];
    if (c == '"') {
      ++i;
      ReadNumber(s, i);  // the pixel aspect, numerator and denominator
      ++i;
      ReadNumber(s, i);
      ++i;
      d.width = ReadNumber(s, i);
      ++i;
      d.height = ReadNumber(s, i);
      d.pixels.assign(static_cast<size_t>(d.width) * d.height, -1);
    } else if (c == '#') {
      ++i;
      reg = ReadNumber(s, i);
      if (i < end && s[i] == ';') {
        ++i;
        const int kind = ReadNumber(s, i);
        std::array<int, 3> v{};
        for (int& part : v) {
          ++i;
          part = ReadNumber(s, i);
        }
        if (kind != 2) return d;
        d.colours[reg] = v;
      }
    } else if (c == '$') {
      x = 0;
      ++i;
    } else if (c == '-') {
      x = 0;
      ++band;
      ++i;
    } else {
      int count = 1;
      if (c == '!') {
        ++i;
        count = ReadNumber(s, i);
      }
      const int bits = s[i++] - 63;
      if (bits < 0 || bits > 63) return d;
      for (int k = 0; k < count; ++k, ++x)
        for (int r = 0; r < 6; ++r)
          if (bits & (1 << r)) {
            const int y = band * 6 + r;
            if (x >= d.width || y >= d.height) return d;
            d.pixels[static_cast<size_t>(y) * d.width + x] = reg;
          }
    }
  }
  d.ok = true;
  return d;
}

// A VGA picture with every EGA colour but brown, each in a small patch (a few pixels only:
// the colours a quantiser would drop), and white lines.
GraphicsScreen VgaPicture() {
  GraphicsScreen g;
  g.SetMode(12);
  g.SetColour(15);
  g.Line(0, 0, 639, 479);
  g.Line(0, 479, 639, 0);
  for (int c = 1; c < 15; ++c) {
    if (c == 6) continue;
    for (int dy = 0; dy < 3; ++dy)
      for (int dx = 0; dx < 3; ++dx) g.SetPixel(40 * c + dx, 100 + dy + c, static_cast<uint8_t>(c));
  }
  return g;
}

TEST(Sixel, AVgaPictureKeepsExactlyTheColoursItUses) {
  const GraphicsScreen g = VgaPicture();
  const Decoded d = Decode(WriteSixel(g, 640, 480));
  ASSERT_TRUE(d.ok);
  ASSERT_EQ(d.width, 640);
  ASSERT_EQ(d.height, 480);
  // The colours used: 0 and 15 and the patches, brown not among them.
  std::set<std::array<int, 3>> want;
  for (int c = 0; c < 16; ++c) {
    if (c == 6) continue;
    const uint32_t rgb = g.PaletteColour(c);
    // 0xAA is 66.7 %, 0x55 33.3 %, 0xFF 100 %.
    auto pct = [](uint32_t v) { return v == 0xFF ? 100 : v == 0xAA ? 67 : v == 0x55 ? 33 : 0; };
    want.insert({pct(rgb >> 16 & 0xFF), pct(rgb >> 8 & 0xFF), pct(rgb & 0xFF)});
  }
  std::set<std::array<int, 3>> got;
  for (const auto& [reg, v] : d.colours) got.insert(v);
  EXPECT_EQ(d.colours.size(), 15u);  // one register per colour used
  EXPECT_EQ(got, want);
  // Every pixel in its own colour.
  int wrong = 0;
  for (int y = 0; y < 480; ++y)
    for (int x = 0; x < 640; ++x) {
      const int reg = d.pixels[static_cast<size_t>(y) * 640 + x];
      const auto it = d.colours.find(reg);
      const uint32_t rgb = g.PaletteColour(g.Pixel(x, y));
      if (it == d.colours.end() || it->second[0] != SixelPercent(rgb >> 16 & 0xFF) ||
          it->second[1] != SixelPercent(rgb >> 8 & 0xFF) ||
          it->second[2] != SixelPercent(rgb & 0xFF))
        ++wrong;
    }
  EXPECT_EQ(wrong, 0);
}

TEST(Sixel, ScaledPicturesTakeTheColourOfThePixelUnderThem) {
  struct Case {
    int mode, width, height;
  } cases[] = {{2, 640, 480}, {9, 640, 480}, {12, 1280, 960}, {9, 333, 251}};
  for (const auto& c : cases) {
    GraphicsScreen g;
    g.SetMode(c.mode);
    g.SetColour(1);
    for (int y = 0; y < g.Height(); y += 7) g.Line(0, y, g.Width() - 1, y);
    const Decoded d = Decode(WriteSixel(g, c.width, c.height));
    ASSERT_TRUE(d.ok) << c.mode;
    EXPECT_EQ(d.colours.size(), 2u) << c.mode;  // black and the one colour drawn
    int wrong = 0;
    for (int y = 0; y < c.height; ++y)
      for (int x = 0; x < c.width; ++x) {
        const int sx = x * g.Width() / c.width, sy = y * g.Height() / c.height;
        const int reg = d.pixels[static_cast<size_t>(y) * c.width + x];
        const bool lit = d.colours.count(reg) && d.colours.at(reg) != std::array<int, 3>{0, 0, 0};
        if (lit != (g.Pixel(sx, sy) != 0)) ++wrong;
      }
    EXPECT_EQ(wrong, 0) << "mode " << c.mode << " at " << c.width << "x" << c.height;
  }
}

TEST(Sixel, TheTerminalGetsOurSixelForTheClassicFramebuffer) {
  const GraphicsScreen g = VgaPicture();
  const PictureArea area{0, 0, 64, 24};
  const std::string shown = RenderImage(g, PictureKind::kSixel, area, 10, 20);
  EXPECT_EQ(shown, WriteSixel(g, 640, 480));
}

}  // namespace
}  // namespace zd
