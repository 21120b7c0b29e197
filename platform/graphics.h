// The graphics screen: a framebuffer in memory of the mode's size, with the drawing
// operations the chart wheel uses. Everything is exact and deterministic: the same calls
// give the same pixels, and reading a point sees what lines, circles, images and text wrote.
#pragma once

#include <array>
#include <functional>
#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/cell_picture.h"

namespace zd {

// An image block as the put-image operation takes it: element 0 the width in pixels,
// element 1 the height in rows, then the pixel rows, each 16-bit integer two bytes, low
// byte first. Two-colour modes: each row its pixels eight to a byte, leftmost pixel in the
// most significant bit, padded to a whole byte. Sixteen-colour modes: each row the four bit
// planes one after another, plane 0 first, each packed the same way.
using ImageBlock = std::array<int16_t, 20>;

class GraphicsScreen {
 public:
  // Switches to graphics mode 2 (640 x 200, 2 colours), 9 (640 x 350, 16), 12 (640 x 480,
  // 16) or 13 (320 x 200, 256), which clears the screen, sets the logical window to the
  // pixel grid and the foreground colour to the mode's default. Mode 0 is the text screen.
  // Throws RunError kScreenMode for any other number.
  void SetMode(int mode);
  // Back to the text screen (the framebuffer keeps its pixels).
  void TextMode();
  bool Active() const { return active_; }
  int Mode() const { return mode_; }
  int Width() const { return width_; }
  int Height() const { return height_; }
  int Colours() const { return colours_; }
  // Text cells of the mode: 80 x 25 (80 x 30 in mode 12; 40 x 25 in mode 13), 8 pixels wide.
  int TextRows() const { return textRows_; }
  int TextCols() const { return width_ / 8; }
  int CellHeight() const { return textRows_ ? height_ / textRows_ : 0; }

  // The logical window over the whole screen: (x1, y1) is the top-left corner and (x2, y2)
  // the bottom-right one, so the vertical axis grows downward when y1 < y2.
  void SetWindow(double x1, double y1, double x2, double y2);
  // A logical point as the pixel it falls on (nearest pixel centre, halves up).
  int PixelX(double x) const;
  int PixelY(double y) const;

  // A solid line between two logical points in the foreground colour.
  void Line(double x1, double y1, double x2, double y2);
  // A circle of logical radius r (measured along the horizontal axis) around (x, y) in the
  // foreground colour; the vertical radius in pixels is corrected for the mode's pixel
  // aspect, so that the circle is round on a 4:3 display.
  void Circle(double x, double y, double r);
  // Puts an image block with its top-left corner at a logical point. Combining rule: the
  // image's non-zero pixels replace the screen's, its zero pixels leave the screen as it
  // was, so a glyph never wipes out the lines under its empty parts. Rows the block does
  // not hold (a width or height larger than its data) are not drawn.
  void PutImage(double x, double y, const ImageBlock& image);
  // The colour number of the pixel at a logical point (0 outside the screen).
  int Point(double x, double y) const;
  void SetColour(int colour) { colour_ = colour; }
  int Colour() const { return colour_; }
  // Writes text at a text cell (row and column from 1) in the foreground colour on colour 0,
  // with the bitmap font of the cell size; text beyond the last column is cut.
  void Text(int row, int col, std::string_view text);

  // The pixels, row by row, one colour number each.
  uint8_t Pixel(int x, int y) const;
  void SetPixel(int x, int y, uint8_t colour);
  const std::vector<uint8_t>& Pixels() const { return pixels_; }
  // The mode's palette: colour number to 0xRRGGBB.
  uint32_t PaletteColour(int colour) const;
  // Changes whenever a pixel or the mode changes (for presenters that redraw on change).
  uint64_t Version() const { return version_; }

  // The same picture in text cells, for terminals that show no images (empty unless the
  // drawing supplies one; a mode switch empties it).
  void SetCellPicture(CellPicture picture) {
    cells_ = std::move(picture);
    ++version_;
  }
  const CellPicture& Cells() const { return cells_; }

  // A picture drawn afresh for the size it is shown at, in place of the pixels where the
  // terminal shows images: RGBA bytes, row by row, of width x height (empty unless the
  // drawing supplies one; a mode switch empties it).
  using Renderer = std::function<std::vector<uint8_t>(int width, int height)>;
  void SetRenderer(Renderer renderer) {
    renderer_ = std::move(renderer);
    ++version_;
  }
  const Renderer& PictureRenderer() const { return renderer_; }

 private:
  // A pixel inside the screen set to `colour`, without counting a change (the drawing
  // operations count theirs once).
  void Store(int x, int y, uint8_t colour);
  void Plot(int x, int y) { Store(x, y, static_cast<uint8_t>(colour_)); }

  bool active_ = false;
  int mode_ = 0;
  int width_ = 0, height_ = 0, colours_ = 0, textRows_ = 0;
  int colour_ = 0;
  double wx1_ = 0, wy1_ = 0, sx_ = 1, sy_ = 1;  // logical to pixel: (x - wx1) * sx
  std::vector<uint8_t> pixels_;
  CellPicture cells_;
  Renderer renderer_;
  uint64_t version_ = 0;
};

// The bitmap font of a cell height (8, 14 or 16): 256 characters of `height` bytes, one byte
// per pixel row, the leftmost pixel in the most significant bit. Null for other heights.
const uint8_t* FontRows(int height);

}  // namespace zd
