// Turns the bytes a terminal sends into the program's keys: one character, or NUL followed by a
// PC scan code. A pure state machine: it is fed bytes with the time they arrived and told when
// time passes, so the delay that tells a lone Esc from Alt+letter (Esc followed by the letter)
// is exact and testable.
//
// Understood: xterm, tmux, rxvt and linux-console cursor, editing and function keys (CSI and
// SS3 forms, with the xterm modifier parameter), Alt+letter, CR/LF as Enter, DEL/BS as
// Backspace, UTF-8 characters (one that code page 437 cannot show becomes the key
// keys::kNotInCodePage, so that the input field can refuse it), and SGR mouse reports (a
// press of the left button becomes Key::Click). Everything else that starts with Esc is
// swallowed whole; no byte of an unknown sequence becomes a key.
#pragma once

#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <string_view>

#include "platform/keyboard.h"

namespace zd {

// The PC scan code of a letter key, either case (Q is 16, A is 30, Z is 44); 0 for any other
// character. Alt+letter reaches the program as NUL followed by this code.
uint8_t LetterScanCode(char letter);

// The code page 437 byte (127..255) that shows the given code point, or 0 when there is none.
// The graphic symbols at 1..31 are not returned: as keys they would be control characters.
uint8_t UnicodeToCp437(char32_t cp);

class KeyDecoder {
 public:
  // A byte that follows Esc within this many milliseconds belongs to it (Alt+letter or an
  // escape sequence); after that long without one, the Esc was a key of its own.
  static constexpr int kEscDelayMs = 50;

  // Feeds bytes that arrived at nowMs (milliseconds on any steady clock). A pending sequence
  // whose delay ran out before nowMs is resolved first.
  void Feed(uint8_t byte, int64_t nowMs);
  void Feed(std::string_view bytes, int64_t nowMs);
  // Lets time pass: a sequence left incomplete for kEscDelayMs is resolved (a lone Esc becomes
  // the Esc key, Esc O becomes Alt+O, anything else is dropped).
  void Advance(int64_t nowMs);

  // The next decoded key, oldest first.
  std::optional<Key> Pop();
  bool HasKey() const { return !keys_.empty(); }
  // True while bytes are held that may still grow into a longer key.
  bool Pending() const { return state_ != State::kGround; }
  // Milliseconds from nowMs until Advance would resolve what is pending (0 when it is due);
  // -1 when nothing is pending.
  int MsUntilResolve(int64_t nowMs) const;
  // Forgets pending bytes and undelivered keys.
  void Reset();

 private:
  enum class State { kGround, kEsc, kCsi, kSs3, kLinuxFn, kUtf8, kSkip };

  void Step(uint8_t b);
  void Ground(uint8_t b);
  void AfterEsc(uint8_t b);
  void InCsi(uint8_t b);
  void InSs3(uint8_t b);
  void InUtf8(uint8_t b);
  void StartUtf8(uint8_t lead, bool drop);
  void FinishCsi(uint8_t final);
  void FinishSs3(uint8_t final);
  void Resolve();
  void EmitEscs(int count);
  void Emit(Key k) { keys_.push_back(k); }

  State state_ = State::kGround;
  int64_t lastMs_ = 0;             // when the last byte of the pending sequence arrived
  int escCount_ = 0;               // Esc bytes waiting for a follower (2: Esc Esc, an Alt prefix)
  bool alt_ = false;               // the sequence was prefixed by an extra Esc
  std::string params_;             // parameter bytes of a CSI or SS3 sequence
  bool unusable_ = false;          // the sequence had bytes that no known key uses
  char32_t cp_ = 0;                // UTF-8: code point so far
  int need_ = 0;                   // UTF-8: continuation bytes still needed; kSkip: bytes to skip
  uint8_t lo_ = 0x80, hi_ = 0xBF;  // UTF-8: allowed range of the next continuation byte
  bool dropUtf8_ = false;          // UTF-8: the character came with Alt and is not a key
  std::deque<Key> keys_;
};

}  // namespace zd
