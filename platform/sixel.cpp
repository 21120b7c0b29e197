#include "platform/sixel.h"

#include <algorithm>
#include <array>
#include <vector>

namespace zd {

namespace {

// One sixel character repeated `count` times, run-length coded where that is shorter.
void PutRun(std::string& out, char ch, int count) {
  if (count <= 0) return;
  if (count > 3) {
    out += '!';
    out += std::to_string(count);
    out += ch;
  } else {
    out.append(static_cast<size_t>(count), ch);
  }
}

}  // namespace

std::string WriteSixel(const GraphicsScreen& s, int width, int height) {
  std::string out;
  if (s.Width() <= 0 || s.Height() <= 0 || width <= 0 || height <= 0) return out;
  // The source pixel of each picture column and row.
  std::vector<int> srcX(width), srcY(height);
  for (int x = 0; x < width; ++x)
    srcX[x] = std::min(s.Width() - 1, static_cast<int>(int64_t{x} * s.Width() / width));
  for (int y = 0; y < height; ++y)
    srcY[y] = std::min(s.Height() - 1, static_cast<int>(int64_t{y} * s.Height() / height));

  std::array<bool, 256> used{};
  for (uint8_t c : s.Pixels()) used[c] = true;
  std::array<int, 256> reg{};
  int registers = 0;
  out += "\x1bP0;1;0q\"1;1;" + std::to_string(width) + ";" + std::to_string(height);
  for (int c = 0; c < 256; ++c) {
    if (!used[c]) continue;
    reg[c] = registers++;
    const uint32_t rgb = s.PaletteColour(c);
    out += "#" + std::to_string(reg[c]) + ";2;" + std::to_string(SixelPercent(rgb >> 16 & 0xFF)) +
           ";" + std::to_string(SixelPercent(rgb >> 8 & 0xFF)) + ";" +
           std::to_string(SixelPercent(rgb & 0xFF));
  }

  std::vector<uint8_t> band(static_cast<size_t>(width) * 6);
  std::vector<uint8_t> mask(width);
  for (int top = 0; top < height; top += 6) {
    const int rows = std::min(6, height - top);
    std::array<bool, 256> inBand{};
    for (int r = 0; r < rows; ++r) {
      const int sy = srcY[top + r];
      for (int x = 0; x < width; ++x) {
        const uint8_t c = s.Pixel(srcX[x], sy);
        band[static_cast<size_t>(r) * width + x] = c;
        inBand[c] = true;
      }
    }
    bool first = true;
    for (int c = 0; c < 256; ++c) {
      if (!inBand[c]) continue;
      for (int x = 0; x < width; ++x) {
        uint8_t m = 0;
        for (int r = 0; r < rows; ++r)
          if (band[static_cast<size_t>(r) * width + x] == c) m |= static_cast<uint8_t>(1 << r);
        mask[x] = m;
      }
      if (!first) out += '$';
      first = false;
      out += "#" + std::to_string(reg[c]);
      // Trailing empty columns are left out.
      int end = width;
      while (end > 0 && mask[end - 1] == 0) --end;
      for (int x = 0; x < end;) {
        int run = 1;
        while (x + run < end && mask[x + run] == mask[x]) ++run;
        PutRun(out, static_cast<char>(63 + mask[x]), run);
        x += run;
      }
    }
    if (top + 6 < height) out += '-';
  }
  out += "\x1b\\";
  return out;
}

}  // namespace zd
