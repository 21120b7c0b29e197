// The classic framebuffer as a sixel picture with its own palette: one colour register per
// colour the picture uses, holding that colour exactly as far as sixel's percentages allow.
// A paletted picture needs no quantisation, so no colour is lost however few pixels show it.
#pragma once

#include <cstdint>
#include <string>

#include "platform/graphics.h"

namespace zd {

// The screen scaled to `width` x `height` pixels (each picture pixel takes the colour of the
// framebuffer pixel it falls on) as one sixel device control string, ESC P ... ESC \.
// Registers are numbered from 0 in the order of the colour numbers used.
std::string WriteSixel(const GraphicsScreen& screen, int width, int height);

// A sixel colour component: 0..255 as the percentage 0..100 (nearest).
inline int SixelPercent(uint8_t component) {
  return (component * 100 + 127) / 255;
}

}  // namespace zd
