// The graphics screen as a PNG picture: an indexed image at the mode's resolution with the
// mode's palette (1 bit per pixel for two colours, 4 bits for sixteen).
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "platform/graphics.h"

namespace zd {

// The pixel aspect of a mode shown on a 4:3 display, as the pHYs chunk gives it (pixels per
// unit across and down): 12:5 for 640 x 200, 48:35 for 640 x 350, 1:1 for 640 x 480.
struct PixelAspect {
  uint32_t x = 1, y = 1;
  bool operator==(const PixelAspect&) const = default;
};
PixelAspect PixelAspectOf(int width, int height);

// Writes the framebuffer to `path` (a POSIX path) with its pixel aspect: the picture goes
// to a temporary file beside it, which replaces `path` only when complete. With `square`
// the picture is resampled to 640 x 480 square pixels (each pixel takes the colour of the
// framebuffer pixel it falls on, so the palette stays). Throws RunError (kFileWrite).
void WritePng(const std::string& path, const GraphicsScreen& screen, bool square = false);

// Writes the framebuffer to an open stream (a pipe, standard output) and flushes it, square
// as WritePng has it; false with `error` when the picture or the stream fails.
bool WritePngTo(std::FILE* f, const GraphicsScreen& screen, std::string& error,
                bool square = false);

// A PNG picture read back as colour numbers (palette indices) and its palette.
struct PngPicture {
  int width = 0, height = 0;
  std::vector<uint8_t> indices;   // row by row
  std::vector<uint32_t> palette;  // 0xRRGGBB
  bool hasAspect = false;         // a pHYs chunk with its unit unknown (an aspect only)
  PixelAspect aspect;
};
// Reads an indexed PNG file. Throws RunError (kFileMissing, kBadData).
PngPicture ReadPng(const std::string& path);

}  // namespace zd
