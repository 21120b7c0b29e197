#include "platform/windows.h"

#include <algorithm>

namespace zd {

void WindowManager::FrameChars(int style, uint8_t out[6]) {
  // top-left, horizontal, top-right, vertical, bottom-left, bottom-right
  static const uint8_t kFrames[9][6] = {
      {' ', ' ', ' ', ' ', ' ', ' '},  // 0 none
      {218, 196, 191, 179, 192, 217},  // 1 single
      {201, 205, 187, 186, 200, 188},  // 2 double
      {213, 205, 184, 179, 212, 190},  // 3 double horizontal, single vertical
      {214, 196, 183, 186, 211, 189},  // 4 single horizontal, double vertical
      {195, 196, 180, 179, 195, 180},  // 5 single, T-shaped side corners
      {204, 205, 185, 186, 204, 185},  // 6 double, T-shaped side corners
      {194, 196, 194, 179, 193, 193},  // 7 single, T-shaped top and bottom corners
      {203, 205, 203, 186, 202, 202},  // 8 double, T-shaped top and bottom corners
  };
  if (style < 0 || style > 8) style = 1;
  std::copy(kFrames[style], kFrames[style] + 6, out);
}

bool WindowManager::Open(int top, int left, int height, int width, uint8_t attr, int frame,
                         int shadow, int /*animation*/) {
  if (left == 1) left = 2;
  if (shadow != 1 && shadow != 2) shadow = 0;
  int bottom = top + height - 1;
  int right = left + width - 1;
  if (top < 1 || left < 1 || height < 1 || width < 1) return false;
  if (bottom > 23 || right > 78) return false;
  if (static_cast<int>(stack_.size()) >= kStoreSize) return false;

  // The covered area includes the shadow: one row below, one column beside.
  Saved s{top, left, bottom + (shadow ? 1 : 0), right, {}};
  if (shadow == 2) s.right = right + 1;
  if (shadow == 1) s.left = left - 1;
  s.left = std::max(s.left, 1);
  for (int r = s.top; r <= s.bottom; ++r)
    for (int c = s.left; c <= s.right; ++c) s.cells.push_back(screen_.At(r, c));
  stack_.push_back(std::move(s));

  screen_.Fill(top, left, bottom, right, ' ', attr);
  if (frame != 0 && height >= 2 && width >= 2) {
    uint8_t f[6];
    FrameChars(frame, f);
    for (int c = left + 1; c < right; ++c) {
      screen_.Put(top, c, f[1], attr);
      screen_.Put(bottom, c, f[1], attr);
    }
    for (int r = top + 1; r < bottom; ++r) {
      screen_.Put(r, left, f[3], attr);
      screen_.Put(r, right, f[3], attr);
    }
    screen_.Put(top, left, f[0], attr);
    screen_.Put(top, right, f[2], attr);
    screen_.Put(bottom, left, f[4], attr);
    screen_.Put(bottom, right, f[5], attr);
  }
  if (shadow == 2) {
    for (int r = top + 1; r <= bottom + 1; ++r) screen_.Put(r, right + 1, ' ', 7);
    for (int c = left + 1; c <= right + 1; ++c) screen_.Put(bottom + 1, c, ' ', 7);
  } else if (shadow == 1) {
    for (int r = top + 1; r <= bottom + 1; ++r) screen_.Put(r, left - 1, ' ', 7);
    for (int c = left - 1; c <= right - 1; ++c) screen_.Put(bottom + 1, c, ' ', 7);
  }
  return true;
}

void WindowManager::Close() {
  if (stack_.empty()) return;
  Saved s = std::move(stack_.back());
  stack_.pop_back();
  size_t i = 0;
  for (int r = s.top; r <= s.bottom; ++r)
    for (int c = s.left; c <= s.right; ++c) {
      const Cell& cell = s.cells[i++];
      screen_.Put(r, c, cell.ch, cell.attr);
    }
}

void WindowManager::CloseAll() {
  while (!stack_.empty()) Close();
}

}  // namespace zd
