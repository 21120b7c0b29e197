#include "platform/graphics.h"

#include <string>

#include "platform/errors.h"

namespace zd {

void GraphicsScreen::SetMode(int mode) {
  struct Mode {
    int number, width, height, colours;
  };
  static const Mode kModes[] = {{0, 720, 348, 2},
                                {2, 640, 200, 2},
                                {9, 640, 350, 16},
                                {12, 640, 480, 16},
                                {13, 320, 200, 256}};
  for (const Mode& m : kModes) {
    if (m.number != mode) continue;
    mode_ = mode;
    width_ = m.width;
    height_ = m.height;
    colours_ = m.colours;
    pixels_.assign(static_cast<size_t>(width_) * height_, 0);
    active_ = true;
    return;
  }
  throw RunError(ErrorKind::kScreenMode,
                 "Screen mode " + std::to_string(mode) + " is not available");
}

uint8_t GraphicsScreen::Pixel(int x, int y) const {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return 0;
  return pixels_[static_cast<size_t>(y) * width_ + x];
}

void GraphicsScreen::SetPixel(int x, int y, uint8_t colour) {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
  pixels_[static_cast<size_t>(y) * width_ + x] = colour;
}

}  // namespace zd
