#include "platform/keydecoder.h"

#include <algorithm>
#include <array>
#include <utility>
#include <vector>

#include "platform/screen.h"

namespace zd {

namespace {

constexpr uint8_t kEscByte = 0x1B;

// PC scan codes of the letter keys A..Z.
constexpr uint8_t kLetterScan[26] = {30, 48, 46, 32, 18, 33, 34, 35, 23, 36, 37, 38, 50,
                                     49, 24, 25, 16, 19, 31, 20, 22, 47, 17, 45, 21, 44};

// The cursor, editing and function keys, with the PC scan code each gives plain and with
// Shift, Ctrl or Alt held.
enum PcKey {
  kUp,
  kDown,
  kLeft,
  kRight,
  kHome,
  kEnd,
  kPgUp,
  kPgDn,
  kIns,
  kDel,
  kF1,
  kF2,
  kF3,
  kF4,
  kF5,
  kF6,
  kF7,
  kF8,
  kF9,
  kF10,
  kF11,
  kF12,
  kPcKeyCount
};

struct PcCodes {
  uint8_t plain, shift, ctrl, alt;
};

constexpr PcCodes kPcCodes[kPcKeyCount] = {
    {72, 72, 141, 152},    // Up
    {80, 80, 145, 160},    // Down
    {75, 75, 115, 155},    // Left
    {77, 77, 116, 157},    // Right
    {71, 71, 119, 151},    // Home
    {79, 79, 117, 159},    // End
    {73, 73, 132, 153},    // PgUp
    {81, 81, 118, 161},    // PgDn
    {82, 82, 146, 162},    // Ins
    {83, 83, 147, 163},    // Del
    {59, 84, 94, 104},     // F1
    {60, 85, 95, 105},     // F2
    {61, 86, 96, 106},     // F3
    {62, 87, 97, 107},     // F4
    {63, 88, 98, 108},     // F5
    {64, 89, 99, 109},     // F6
    {65, 90, 100, 110},    // F7
    {66, 91, 101, 111},    // F8
    {67, 92, 102, 112},    // F9
    {68, 93, 103, 113},    // F10
    {133, 135, 137, 139},  // F11
    {134, 136, 138, 140},  // F12
};

// Modifier bits of the xterm parameter (parameter value - 1); Meta counts as Alt.
constexpr int kShift = 1, kAlt = 2, kCtrl = 4, kMeta = 8;

Key PcKeyWith(PcKey k, int mods) {
  const PcCodes& c = kPcCodes[k];
  if (mods & kCtrl) return Key::Scan(c.ctrl);
  if (mods & (kAlt | kMeta)) return Key::Scan(c.alt);
  if (mods & kShift) return Key::Scan(c.shift);
  return Key::Scan(c.plain);
}

// Parameters of a CSI/SS3 sequence: numbers separated by ';', an empty one is -1. False when
// the text is not of that form (private markers, sub-parameters, overlong numbers).
bool ParseParams(const std::string& text, std::vector<int>& out) {
  out.clear();
  if (text.empty()) return true;
  int value = -1;
  for (char ch : text) {
    if (ch == ';') {
      out.push_back(value);
      value = -1;
    } else if (ch >= '0' && ch <= '9') {
      value = (value < 0 ? 0 : value) * 10 + (ch - '0');
      if (value > 9999) return false;
    } else {
      return false;
    }
  }
  out.push_back(value);
  return true;
}

// Modifier bits from an xterm modifier parameter (1 or absent: none).
int ModsFrom(int param) {
  return param > 1 ? param - 1 : 0;
}

// The key of "CSI n ~" (and the rxvt forms ending in $ ^ @), or -1.
int TildeKey(int n) {
  switch (n) {
    case 1:
    case 7:
      return kHome;
    case 2:
      return kIns;
    case 3:
      return kDel;
    case 4:
    case 8:
      return kEnd;
    case 5:
      return kPgUp;
    case 6:
      return kPgDn;
    case 11:
      return kF1;
    case 12:
      return kF2;
    case 13:
      return kF3;
    case 14:
      return kF4;
    case 15:
      return kF5;
    case 17:
      return kF6;
    case 18:
      return kF7;
    case 19:
      return kF8;
    case 20:
      return kF9;
    case 21:
      return kF10;
    case 23:
      return kF11;
    case 24:
      return kF12;
    default:
      return -1;
  }
}

// The key of a final letter shared by the CSI and SS3 forms (arrows, Home, End, F1..F4), or -1.
int LetterKey(uint8_t final) {
  switch (final) {
    case 'A':
      return kUp;
    case 'B':
      return kDown;
    case 'C':
      return kRight;
    case 'D':
      return kLeft;
    case 'H':
      return kHome;
    case 'F':
      return kEnd;
    case 'P':
      return kF1;
    case 'Q':
      return kF2;
    case 'R':
      return kF3;
    case 'S':
      return kF4;
    default:
      return -1;
  }
}

// Code page 437 bytes 127..255 sorted by the code point they show.
const std::vector<std::pair<char32_t, uint8_t>>& InverseTable() {
  static const std::vector<std::pair<char32_t, uint8_t>> table = [] {
    std::vector<std::pair<char32_t, uint8_t>> t;
    for (int b = 127; b <= 255; ++b) t.emplace_back(Cp437ToUnicode(static_cast<uint8_t>(b)), b);
    std::sort(t.begin(), t.end());
    return t;
  }();
  return table;
}

}  // namespace

uint8_t LetterScanCode(char letter) {
  if (letter >= 'a' && letter <= 'z') return kLetterScan[letter - 'a'];
  if (letter >= 'A' && letter <= 'Z') return kLetterScan[letter - 'A'];
  return 0;
}

uint8_t UnicodeToCp437(char32_t cp) {
  if (cp < 0x80) return 0;
  const auto& t = InverseTable();
  auto it = std::lower_bound(t.begin(), t.end(), std::make_pair(cp, uint8_t{0}));
  return it != t.end() && it->first == cp ? it->second : 0;
}

void KeyDecoder::Feed(uint8_t byte, int64_t nowMs) {
  Advance(nowMs);
  lastMs_ = nowMs;
  Step(byte);
}

void KeyDecoder::Feed(std::string_view bytes, int64_t nowMs) {
  for (char c : bytes) Feed(static_cast<uint8_t>(c), nowMs);
}

void KeyDecoder::Advance(int64_t nowMs) {
  if (state_ != State::kGround && nowMs - lastMs_ >= kEscDelayMs) Resolve();
}

std::optional<Key> KeyDecoder::Pop() {
  if (keys_.empty()) return std::nullopt;
  Key k = keys_.front();
  keys_.pop_front();
  return k;
}

int KeyDecoder::MsUntilResolve(int64_t nowMs) const {
  if (state_ == State::kGround) return -1;
  int64_t left = lastMs_ + kEscDelayMs - nowMs;
  return left > 0 ? static_cast<int>(left) : 0;
}

void KeyDecoder::Reset() {
  state_ = State::kGround;
  keys_.clear();
}

void KeyDecoder::Step(uint8_t b) {
  switch (state_) {
    case State::kGround:
      Ground(b);
      break;
    case State::kEsc:
      AfterEsc(b);
      break;
    case State::kCsi:
      InCsi(b);
      break;
    case State::kSs3:
      InSs3(b);
      break;
    case State::kLinuxFn:
      // Linux console F1..F5: Esc [ [ A..E.
      state_ = State::kGround;
      if (b >= 'A' && b <= 'E')
        Emit(PcKeyWith(static_cast<PcKey>(kF1 + (b - 'A')), alt_ ? kAlt : 0));
      else if (b < 0x20 || b >= 0x7F)
        Ground(b);
      break;
    case State::kUtf8:
      InUtf8(b);
      break;
    case State::kSkip:
      if (--need_ <= 0) state_ = State::kGround;
      break;
  }
}

void KeyDecoder::Ground(uint8_t b) {
  switch (b) {
    case 0x00:
      return;  // NUL has no meaning of its own here
    case 0x08:
    case 0x7F:
      Emit(Key::Char(keys::kBackspace));
      return;
    case 0x0A:
    case 0x0D:
      Emit(Key::Char(keys::kEnter));
      return;
    case kEscByte:
      state_ = State::kEsc;
      escCount_ = 1;
      return;
    default:
      break;
  }
  if (b < 0x80) {
    Emit(Key::Char(b));
    return;
  }
  StartUtf8(b, false);
}

void KeyDecoder::EmitEscs(int count) {
  for (int i = 0; i < count; ++i) Emit(Key::Char(keys::kEsc));
}

void KeyDecoder::AfterEsc(uint8_t b) {
  if (b == kEscByte) {
    // Esc Esc may still be an Alt prefix before a sequence; a third Esc settles the first.
    if (escCount_ == 2) EmitEscs(1);
    escCount_ = 2;
    return;
  }
  alt_ = escCount_ == 2;
  if (b == '[' || b == 'O') {
    state_ = b == '[' ? State::kCsi : State::kSs3;
    params_.clear();
    unusable_ = false;
    return;
  }
  EmitEscs(escCount_ - 1);
  state_ = State::kGround;
  if (uint8_t scan = LetterScanCode(static_cast<char>(b))) {
    Emit(Key::Scan(scan));
  } else if (b >= 0x80) {
    StartUtf8(b, true);  // Alt with a non-ASCII character: no PC key, swallowed whole
  }
  // Alt with a digit, punctuation or control character: no key the program knows.
}

void KeyDecoder::InCsi(uint8_t b) {
  if (b == '[' && params_.empty() && !unusable_) {
    state_ = State::kLinuxFn;
    return;
  }
  if (b >= 0x30 && b <= 0x3F) {
    if (params_.size() < 32)
      params_ += static_cast<char>(b);
    else
      unusable_ = true;
    return;
  }
  if (b == '$' || (b >= 0x40 && b <= 0x7E)) {  // rxvt ends Shift forms with '$'
    state_ = State::kGround;
    FinishCsi(b);
    return;
  }
  if (b >= 0x20 && b <= 0x2F) {
    unusable_ = true;  // intermediate bytes: no key uses them
    return;
  }
  // A control or non-ASCII byte cannot be part of the sequence: drop what came so far (Esc [
  // alone is Alt+[, no key; an extra Esc before it was one).
  state_ = State::kGround;
  if (params_.empty() && !unusable_) EmitEscs(alt_ ? 1 : 0);
  Ground(b);
}

void KeyDecoder::InSs3(uint8_t b) {
  if (b >= 0x30 && b <= 0x3F) {
    if (params_.size() < 32)
      params_ += static_cast<char>(b);
    else
      unusable_ = true;
    return;
  }
  state_ = State::kGround;
  if (b >= 0x40 && b <= 0x7E) {
    FinishSs3(b);
    return;
  }
  // Esc O cut short by a control byte or another Esc was Alt+O.
  if (params_.empty() && !unusable_) {
    EmitEscs(alt_ ? 1 : 0);
    Emit(Key::Scan(LetterScanCode('O')));
  }
  Ground(b);
}

void KeyDecoder::FinishCsi(uint8_t final) {
  std::vector<int> p;
  if (!unusable_ && !params_.empty() && params_[0] == '<') {
    // An SGR mouse report: Esc [ < button ; column ; row, M when pressed, m when released.
    // Only a press of the left button without modifiers is a click; the rest (other
    // buttons, the wheel, motion, releases) is no key.
    if (final == 'M' && ParseParams(params_.substr(1), p) && p.size() == 3 && p[0] == 0 &&
        p[1] >= 1 && p[2] >= 1 && p[1] <= 255 && p[2] <= 255)
      Emit(Key::Click(p[2], p[1]));
    return;
  }
  if (unusable_ || !ParseParams(params_, p)) return;
  int first = p.empty() ? -1 : p[0];
  int mods = ModsFrom(p.size() > 1 ? p[1] : -1) | (alt_ ? kAlt : 0);
  switch (final) {
    case '~':
    case '$':
    case '^':
    case '@': {
      int k = TildeKey(first);
      if (k < 0) return;
      if (final == '$') mods |= kShift;
      if (final == '^') mods |= kCtrl;
      if (final == '@') mods |= kCtrl | kShift;
      Emit(PcKeyWith(static_cast<PcKey>(k), mods));
      return;
    }
    case 'a':
    case 'b':
    case 'c':
    case 'd': {  // rxvt Shift+arrows
      constexpr PcKey arrows[] = {kUp, kDown, kRight, kLeft};
      if (p.empty()) Emit(PcKeyWith(arrows[final - 'a'], mods | kShift));
      return;
    }
    case 'Z':  // Shift+Tab
      Emit(Key::Scan(15));
      return;
    case 'M':
      if (p.empty()) {  // X10 mouse report: three raw bytes follow
        state_ = State::kSkip;
        need_ = 3;
      }
      return;
    default: {
      int k = LetterKey(final);
      if (k >= 0 && p.size() <= 2) Emit(PcKeyWith(static_cast<PcKey>(k), mods));
      return;
    }
  }
}

void KeyDecoder::FinishSs3(uint8_t final) {
  std::vector<int> p;
  if (unusable_ || !ParseParams(params_, p) || p.size() > 2) return;
  // Old xterms put the modifier alone (Esc O 5 P), newer ones after a 1 (Esc O 1;5P).
  int mods = ModsFrom(p.size() == 2 ? p[1] : (p.empty() ? -1 : p[0])) | (alt_ ? kAlt : 0);
  int k = LetterKey(final);
  if (k >= 0) {
    Emit(PcKeyWith(static_cast<PcKey>(k), mods));
    return;
  }
  if (final >= 'a' && final <= 'd') {  // rxvt Ctrl+arrows
    constexpr PcKey arrows[] = {kUp, kDown, kRight, kLeft};
    Emit(PcKeyWith(arrows[final - 'a'], mods | kCtrl));
    return;
  }
  if (mods != 0) return;
  // The numeric keypad in application mode.
  if (final == 'M') {
    Emit(Key::Char(keys::kEnter));
  } else if (final >= 'j' && final <= 'y') {
    static constexpr char kKeypad[] = "*+,-./0123456789";
    Emit(Key::Char(static_cast<uint8_t>(kKeypad[final - 'j'])));
  } else if (final == 'X') {
    Emit(Key::Char('='));
  }
}

void KeyDecoder::StartUtf8(uint8_t lead, bool drop) {
  dropUtf8_ = drop;
  lo_ = 0x80;
  hi_ = 0xBF;
  if (lead >= 0xC2 && lead <= 0xDF) {
    need_ = 1;
    cp_ = lead & 0x1F;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    need_ = 2;
    cp_ = lead & 0x0F;
    if (lead == 0xE0) lo_ = 0xA0;  // no overlong forms
    if (lead == 0xED) hi_ = 0x9F;  // no surrogates
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    need_ = 3;
    cp_ = lead & 0x07;
    if (lead == 0xF0) lo_ = 0x90;
    if (lead == 0xF4) hi_ = 0x8F;
  } else {
    return;  // a stray continuation byte or a byte UTF-8 never uses
  }
  state_ = State::kUtf8;
}

void KeyDecoder::InUtf8(uint8_t b) {
  if (b < lo_ || b > hi_) {
    state_ = State::kGround;  // broken character: drop it and read this byte afresh
    Ground(b);
    return;
  }
  lo_ = 0x80;
  hi_ = 0xBF;
  cp_ = (cp_ << 6) | (b & 0x3F);
  if (--need_ > 0) return;
  state_ = State::kGround;
  if (dropUtf8_) return;
  if (uint8_t c = UnicodeToCp437(cp_)) {
    Emit(Key::Char(c));
  } else {
    Emit(Key::Scan(keys::kNotInCodePage));  // typed, but the screen cannot show it
  }
}

void KeyDecoder::Resolve() {
  State s = state_;
  state_ = State::kGround;
  switch (s) {
    case State::kEsc:
      EmitEscs(escCount_);
      break;
    case State::kSs3:
      // Esc O alone is Alt+O (typed with Shift or Caps Lock).
      if (params_.empty() && !unusable_) {
        EmitEscs(alt_ ? 1 : 0);
        Emit(Key::Scan(LetterScanCode('O')));
      }
      break;
    case State::kCsi:
      // Esc [ alone is Alt+[, which no PC program sees; an extra Esc before it was a key.
      if (params_.empty() && !unusable_) EmitEscs(alt_ ? 1 : 0);
      break;
    default:
      break;  // an unfinished sequence or character is dropped
  }
}

}  // namespace zd
