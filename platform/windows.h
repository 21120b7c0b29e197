// The text-window facility: open a framed window that keeps a copy of what it covers,
// close the most recent one restoring that copy. Windows nest strictly.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/screen.h"

namespace zd {

class WindowManager {
 public:
  static constexpr int kStoreSize = 24;  // covered areas kept at most

  explicit WindowManager(TextScreen& screen) : screen_(screen) {}

  // top row, left column (1 counts as 2), height and width with the frame, attribute of the
  // frame and the cleared inside, frame style 0..8 (other values 1), shadow 0 none, 1 left
  // and bottom, 2 right and bottom (other values 0), animation (ignored: never animated).
  // Refuses, drawing and keeping nothing, when the window would reach below row 23 or
  // beyond column 78, or when the store is full. Returns whether it opened.
  bool Open(int top, int left, int height, int width, uint8_t attr, int frame, int shadow,
            int animation = 0);
  // Restores the copy of the most recently opened window; nothing when none is open.
  void Close();
  void CloseAll();
  int OpenCount() const { return static_cast<int>(stack_.size()); }

  // Frame characters: top-left, top, top-right, side, bottom-left, bottom-right, and the
  // vertical side (left/right use `side`).
  static void FrameChars(int style, uint8_t out[6]);

 private:
  struct Saved {
    int top, left, bottom, right;
    std::vector<Cell> cells;
  };
  TextScreen& screen_;
  std::vector<Saved> stack_;
};

}  // namespace zd
