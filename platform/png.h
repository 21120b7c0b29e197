// The graphics screen as a PNG picture: an indexed image at the mode's resolution with the
// mode's palette (1 bit per pixel for two colours, 4 bits for sixteen).
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "platform/graphics.h"

namespace zd {

// Writes the framebuffer to `path` (a POSIX path): the picture goes to a temporary file
// beside it, which replaces `path` only when complete. Throws RunError (kFileWrite).
void WritePng(const std::string& path, const GraphicsScreen& screen);

// Writes the framebuffer to an open stream (a pipe, standard output) and flushes it;
// false with `error` when the picture or the stream fails.
bool WritePngTo(std::FILE* f, const GraphicsScreen& screen, std::string& error);

// A PNG picture read back as colour numbers (palette indices) and its palette.
struct PngPicture {
  int width = 0, height = 0;
  std::vector<uint8_t> indices;   // row by row
  std::vector<uint32_t> palette;  // 0xRRGGBB
};
// Reads an indexed PNG file. Throws RunError (kFileMissing, kBadData).
PngPicture ReadPng(const std::string& path);

}  // namespace zd
