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
  bool extended = false;  // true: NUL followed by the scan code in `code`
  uint8_t code = 0;       // the character, or the scan code
  bool operator==(const Key&) const = default;
  static Key Char(uint8_t c) { return Key{false, c}; }
  static Key Scan(uint8_t s) { return Key{true, s}; }
};

// Scan codes and characters the program names.
namespace keys {
inline constexpr uint8_t kUp = 72, kDown = 80, kLeft = 75, kRight = 77, kHome = 71, kEnd = 79;
inline constexpr uint8_t kIns = 82, kDel = 83, kCtrlEnd = 117;
inline constexpr uint8_t kF1 = 59, kF2 = 60, kF9 = 67, kF10 = 68;
inline constexpr uint8_t kAltF = 33, kAltD = 32, kAltH = 35, kAltC = 46, kAltP = 25, kAltT = 20,
                         kAltO = 24;
inline constexpr uint8_t kEnter = 13, kEsc = 27, kBackspace = 8;
}  // namespace keys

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

// Thrown by the scripted keyboard when a test's script has no more keys.
struct ScriptEnded {};

// A keyboard for tests, fed a script: plain characters stand for themselves; names in
// braces are special keys: {Enter} {Esc} {Bksp} {Up} {Down} {Left} {Right} {Home} {End}
// {Ins} {Del} {CtrlEnd} {F1}..{F10} {Alt-F} (any letter) {Space}; {{ is a literal brace.
class ScriptedKeyboard : public Keyboard {
 public:
  explicit ScriptedKeyboard(std::string_view script = {}) { Add(script); }
  void Add(std::string_view script);
  void AddKey(Key k) { keys_.push_back(k); }
  std::optional<Key> Next(int timeoutMs) override;
  size_t Remaining() const { return keys_.size() - pos_; }
  // With a screen to watch, each read first keeps the screen's rows (code page 437, one
  // line each) in `seen`, so a
  // test can look at what the user saw when each key was asked for.
  void Watch(const TextScreen* screen) { watched_ = screen; }
  std::vector<std::string> seen;

 private:
  const TextScreen* watched_ = nullptr;
  std::vector<Key> keys_;
  size_t pos_ = 0;
};

// Parses one script into keys (see ScriptedKeyboard).
std::vector<Key> ParseKeyScript(std::string_view script);

}  // namespace zd
