// The graphics screen: a framebuffer in memory of the mode's size.
#pragma once

#include <cstdint>
#include <vector>

namespace zd {

class GraphicsScreen {
 public:
  // Switches to graphics mode `mode` (0, 2, 9, 12 or 13); throws RunError kScreenMode for
  // any other number.
  void SetMode(int mode);
  // Back to the text screen.
  void TextMode() { active_ = false; }
  bool Active() const { return active_; }
  int Mode() const { return mode_; }
  int Width() const { return width_; }
  int Height() const { return height_; }
  int Colours() const { return colours_; }
  uint8_t Pixel(int x, int y) const;
  void SetPixel(int x, int y, uint8_t colour);

 private:
  bool active_ = false;
  int mode_ = -1;
  int width_ = 0, height_ = 0, colours_ = 0;
  std::vector<uint8_t> pixels_;
};

}  // namespace zd
