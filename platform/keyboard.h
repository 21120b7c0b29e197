// Keys as the program reads them: one character, or NUL followed by a scan code.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zd {

class TextScreen;

struct Key {
  bool extended = false;     // true: NUL followed by the scan code in `code`
  uint8_t code = 0;          // the character, or the scan code
  uint8_t row = 0, col = 0;  // a click (code keys::kClick): the cell, counted from 1
  bool operator==(const Key&) const = default;
  static Key Char(uint8_t c) { return Key{false, c}; }
  static Key Scan(uint8_t s) { return Key{true, s}; }
  static Key Click(int row, int col) {
    return Key{true, 0xFE, static_cast<uint8_t>(row), static_cast<uint8_t>(col)};
  }
  bool IsClick() const { return extended && code == 0xFE; }
};

// Scan codes and characters the program names.
namespace keys {
inline constexpr uint8_t kUp = 72, kDown = 80, kLeft = 75, kRight = 77, kHome = 71, kEnd = 79;
inline constexpr uint8_t kIns = 82, kDel = 83, kCtrlEnd = 117;
inline constexpr uint8_t kF1 = 59, kF2 = 60, kF9 = 67, kF10 = 68;
inline constexpr uint8_t kAltF = 33, kAltD = 32, kAltH = 35, kAltC = 46, kAltP = 25, kAltT = 20,
                         kAltO = 24;
inline constexpr uint8_t kEnter = 13, kEsc = 27, kBackspace = 8;
inline constexpr uint8_t kCtrlC = 3, kCtrlQ = 17;
// Codes no PC key has: a typed character that code page 437 cannot show (refused by the
// input field with the warning beep), and a click of the left mouse button.
inline constexpr uint8_t kNotInCodePage = 0xFD, kClick = 0xFE;
}  // namespace keys
static_assert(keys::kClick == 0xFE, "Key::Click uses this code");

class Keyboard {
 public:
  virtual ~Keyboard() = default;
  // The next key, waiting at most timeoutMs milliseconds (0: do not wait, negative: wait
  // until a key comes). Empty when no key came in time.
  virtual std::optional<Key> Next(int timeoutMs) = 0;
  Key Wait() {
    for (;;)
      if (auto k = Next(-1)) return *k;
  }
};

}  // namespace zd
