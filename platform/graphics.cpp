#include "platform/graphics.h"

#include <cmath>
#include <cstdlib>
#include <string>

#include "platform/errors.h"

namespace zd {

namespace {

struct ModeInfo {
  int number, width, height, colours, textRows, defaultColour;
};

// Mode 9's default colour is light grey, so that what the wheel draws before it sets colour
// 15 (spokes, circles, sign boundaries) stands back from the white texts and midheaven.
constexpr ModeInfo kModes[] = {
    {2, 640, 200, 2, 25, 1},
    {9, 640, 350, 16, 25, 7},
    {12, 640, 480, 16, 30, 15},
    {13, 320, 200, 256, 25, 15},
};

// The sixteen colours of the EGA and VGA modes, in the PC colour order.
constexpr uint32_t kPalette16[16] = {
    0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA, 0xAA5500, 0xAAAAAA,
    0x555555, 0x5555FF, 0x55FF55, 0x55FFFF, 0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF,
};

// Nearest integer, halves up: the one rounding of logical coordinates to pixels.
int Nearest(double v) {
  return static_cast<int>(std::floor(v + 0.5));
}

}  // namespace

void GraphicsScreen::SetMode(int mode) {
  if (mode == 0) {
    TextMode();
    return;
  }
  for (const ModeInfo& m : kModes) {
    if (m.number != mode) continue;
    mode_ = mode;
    width_ = m.width;
    height_ = m.height;
    colours_ = m.colours;
    textRows_ = m.textRows;
    colour_ = m.defaultColour;
    pixels_.assign(static_cast<size_t>(width_) * height_, 0);
    cells_ = CellPicture{};
    renderer_ = nullptr;
    SetWindow(0, 0, width_ - 1, height_ - 1);
    active_ = true;
    ++version_;
    return;
  }
  throw RunError(ErrorKind::kScreenMode,
                 "Screen mode " + std::to_string(mode) + " is not available");
}

void GraphicsScreen::TextMode() {
  if (active_) ++version_;
  active_ = false;
}

void GraphicsScreen::SetWindow(double x1, double y1, double x2, double y2) {
  wx1_ = x1;
  wy1_ = y1;
  sx_ = x2 != x1 ? (width_ - 1) / (x2 - x1) : 1;
  sy_ = y2 != y1 ? (height_ - 1) / (y2 - y1) : 1;
}

int GraphicsScreen::PixelX(double x) const {
  return Nearest((x - wx1_) * sx_);
}
int GraphicsScreen::PixelY(double y) const {
  return Nearest((y - wy1_) * sy_);
}

void GraphicsScreen::Store(int x, int y, uint8_t colour) {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
  pixels_[static_cast<size_t>(y) * width_ + x] = colour;
}

void GraphicsScreen::Line(double x1, double y1, double x2, double y2) {
  // Bresenham between the two end pixels, both ends drawn.
  int ax = PixelX(x1), ay = PixelY(y1), bx = PixelX(x2), by = PixelY(y2);
  int dx = std::abs(bx - ax), dy = -std::abs(by - ay);
  int stepX = ax < bx ? 1 : -1, stepY = ay < by ? 1 : -1;
  int err = dx + dy;
  for (;;) {
    Plot(ax, ay);
    if (ax == bx && ay == by) break;
    int e2 = 2 * err;
    if (e2 >= dy) {
      err += dy;
      ax += stepX;
    }
    if (e2 <= dx) {
      err += dx;
      ay += stepY;
    }
  }
  ++version_;
}

void GraphicsScreen::Circle(double x, double y, double r) {
  const double cx = (x - wx1_) * sx_, cy = (y - wy1_) * sy_;
  // A 4:3 display shows `height_` rows in the height of 3/4 of `width_` columns.
  const double rx = std::fabs(r * sx_);
  const double ry = rx * height_ * 4.0 / (3.0 * width_);
  if (rx < 0.5) {
    Plot(Nearest(cx), Nearest(cy));
    ++version_;
    return;
  }
  // One pixel per column across and one per row down, so the curve has no gaps whatever
  // its slope; both passes plot the four symmetric points.
  const int ix = static_cast<int>(std::floor(rx));
  for (int i = -ix; i <= ix; ++i) {
    double t = i / rx;
    double dy = ry * std::sqrt(std::fmax(0.0, 1.0 - t * t));
    Plot(Nearest(cx + i), Nearest(cy - dy));
    Plot(Nearest(cx + i), Nearest(cy + dy));
  }
  const int iy = static_cast<int>(std::floor(ry));
  for (int j = -iy; j <= iy; ++j) {
    double t = ry > 0 ? j / ry : 0;
    double dx = rx * std::sqrt(std::fmax(0.0, 1.0 - t * t));
    Plot(Nearest(cx - dx), Nearest(cy + j));
    Plot(Nearest(cx + dx), Nearest(cy + j));
  }
  ++version_;
}

void GraphicsScreen::PutImage(double x, double y, const ImageBlock& image) {
  const int w = image[0], h = image[1];
  if (w <= 0 || h <= 0 || !active_) return;
  const int planes = colours_ == 2 ? 1 : 4;
  const int planeBytes = (w + 7) / 8;
  const int rowBytes = planes * planeBytes;
  const int dataBytes = static_cast<int>(image.size() - 2) * 2;
  auto byteAt = [&](int i) {
    uint16_t v = static_cast<uint16_t>(image[2 + i / 2]);
    return static_cast<uint8_t>(i % 2 == 0 ? v & 0xFF : v >> 8);
  };
  const int left = PixelX(x), top = PixelY(y);
  for (int row = 0; row < h && (row + 1) * rowBytes <= dataBytes; ++row) {
    for (int col = 0; col < w; ++col) {
      int colour = 0;
      for (int plane = 0; plane < planes; ++plane) {
        uint8_t b = byteAt(row * rowBytes + plane * planeBytes + col / 8);
        if (b & (0x80 >> (col % 8))) colour |= 1 << plane;
      }
      if (colour != 0) Store(left + col, top + row, static_cast<uint8_t>(colour));
    }
  }
  ++version_;
}

int GraphicsScreen::Point(double x, double y) const {
  return Pixel(PixelX(x), PixelY(y));
}

// The fonts made by tools/make_fonts.py from data/cp437-8x*.fnt, built into the program.
extern const unsigned char kFont8x8[256 * 8];
extern const unsigned char kFont8x14[256 * 14];
extern const unsigned char kFont8x16[256 * 16];

const uint8_t* FontRows(int height) {
  switch (height) {
    case 8:
      return kFont8x8;
    case 14:
      return kFont8x14;
    case 16:
      return kFont8x16;
    default:
      return nullptr;
  }
}

void GraphicsScreen::Text(int row, int col, std::string_view text) {
  const int cellH = CellHeight();
  const uint8_t* font = FontRows(cellH);
  if (!active_ || font == nullptr || row < 1 || row > textRows_) return;
  for (size_t i = 0; i < text.size(); ++i) {
    const int c = col + static_cast<int>(i);
    if (c < 1) continue;
    if (c > TextCols()) break;
    const uint8_t* glyph = font + static_cast<uint8_t>(text[i]) * cellH;
    for (int r = 0; r < cellH; ++r)
      for (int b = 0; b < 8; ++b) {
        bool on = (glyph[r] & (0x80 >> b)) != 0;
        Store((c - 1) * 8 + b, (row - 1) * cellH + r, on ? static_cast<uint8_t>(colour_) : 0);
      }
  }
  ++version_;
}

uint8_t GraphicsScreen::Pixel(int x, int y) const {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return 0;
  return pixels_[static_cast<size_t>(y) * width_ + x];
}

void GraphicsScreen::SetPixel(int x, int y, uint8_t colour) {
  Store(x, y, colour);
  ++version_;
}

uint32_t GraphicsScreen::PaletteColour(int colour) const {
  if (colours_ == 2) return colour ? 0xFFFFFF : 0x000000;
  if (colour >= 0 && colour < 16) return kPalette16[colour];
  // Mode 13's other colours: a grey ramp (the wheel never draws in them).
  uint32_t g = static_cast<uint32_t>(colour & 0xFF);
  return g << 16 | g << 8 | g;
}

}  // namespace zd
