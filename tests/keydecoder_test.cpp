// The key decoder: terminal bytes in, the program's keys (character or NUL + PC scan code) out.
#include "platform/keydecoder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/screen.h"

namespace zd {
namespace {

std::string Show(const std::vector<Key>& keys) {
  std::string out;
  for (const Key& k : keys) out += (k.extended ? "S" : "C") + std::to_string(k.code) + " ";
  return out;
}

std::vector<Key> Drain(KeyDecoder& d) {
  std::vector<Key> out;
  while (auto k = d.Pop()) out.push_back(*k);
  return out;
}

// Feeds all bytes at time 0, then lets a second pass so nothing stays pending.
std::vector<Key> DecodeAll(const std::string& bytes) {
  KeyDecoder d;
  d.Feed(bytes, 0);
  d.Advance(1000);
  EXPECT_FALSE(d.Pending());
  return Drain(d);
}

Key C(int c) {
  return Key::Char(static_cast<uint8_t>(c));
}
Key S(int s) {
  return Key::Scan(static_cast<uint8_t>(s));
}

struct Case {
  const char* name;
  std::string bytes;
  std::vector<Key> keys;
};

TEST(KeyDecoder, DecodesTheKeysTheProgramNames) {
  // Scan codes of the PC keyboard: Up 72, Down 80, Left 75, Right 77, Home 71, End 79,
  // Ins 82, Del 83, F1..F10 59..68, Ctrl+End 117.
  const std::vector<Case> cases = {
      {"plain letter", "a", {C('a')}},
      {"Enter from CR", "\r", {C(13)}},
      {"Enter from LF", "\n", {C(13)}},
      {"Backspace from DEL", "\x7f", {C(8)}},
      {"Backspace from BS", "\x08", {C(8)}},
      {"Tab", "\t", {C(9)}},
      {"lone Esc", "\x1b", {C(27)}},
      {"Up CSI", "\x1b[A", {S(72)}},
      {"Down CSI", "\x1b[B", {S(80)}},
      {"Right CSI", "\x1b[C", {S(77)}},
      {"Left CSI", "\x1b[D", {S(75)}},
      {"Up SS3", "\x1bOA", {S(72)}},
      {"Down SS3", "\x1bOB", {S(80)}},
      {"Right SS3", "\x1bOC", {S(77)}},
      {"Left SS3", "\x1bOD", {S(75)}},
      {"Home CSI H", "\x1b[H", {S(71)}},
      {"Home SS3 H", "\x1bOH", {S(71)}},
      {"Home 1~", "\x1b[1~", {S(71)}},
      {"Home 7~ (rxvt)", "\x1b[7~", {S(71)}},
      {"End CSI F", "\x1b[F", {S(79)}},
      {"End SS3 F", "\x1bOF", {S(79)}},
      {"End 4~", "\x1b[4~", {S(79)}},
      {"End 8~ (rxvt)", "\x1b[8~", {S(79)}},
      {"Ins", "\x1b[2~", {S(82)}},
      {"Del", "\x1b[3~", {S(83)}},
      {"PgUp", "\x1b[5~", {S(73)}},
      {"PgDn", "\x1b[6~", {S(81)}},
      {"F1 SS3", "\x1bOP", {S(59)}},
      {"F2 SS3", "\x1bOQ", {S(60)}},
      {"F3 SS3", "\x1bOR", {S(61)}},
      {"F4 SS3", "\x1bOS", {S(62)}},
      {"F1 11~", "\x1b[11~", {S(59)}},
      {"F2 12~", "\x1b[12~", {S(60)}},
      {"F3 13~", "\x1b[13~", {S(61)}},
      {"F4 14~", "\x1b[14~", {S(62)}},
      {"F5 15~", "\x1b[15~", {S(63)}},
      {"F6 17~", "\x1b[17~", {S(64)}},
      {"F7 18~", "\x1b[18~", {S(65)}},
      {"F8 19~", "\x1b[19~", {S(66)}},
      {"F9 20~", "\x1b[20~", {S(67)}},
      {"F10 21~", "\x1b[21~", {S(68)}},
      {"linux F1", "\x1b[[A", {S(59)}},
      {"linux F2", "\x1b[[B", {S(60)}},
      {"linux F3", "\x1b[[C", {S(61)}},
      {"linux F4", "\x1b[[D", {S(62)}},
      {"linux F5", "\x1b[[E", {S(63)}},
      {"Ctrl+End xterm", "\x1b[1;5F", {S(117)}},
      {"Ctrl+End 4;5~", "\x1b[4;5~", {S(117)}},
      {"Ctrl+End 8;5~", "\x1b[8;5~", {S(117)}},
      {"Ctrl+End rxvt 8^", "\x1b[8^", {S(117)}},
      {"Ctrl+End old SS3", "\x1bO5F", {S(117)}},
      {"Ctrl+Shift+End", "\x1b[1;6F", {S(117)}},
  };
  for (const Case& c : cases) EXPECT_EQ(Show(DecodeAll(c.bytes)), Show(c.keys)) << c.name;
}

TEST(KeyDecoder, ModifiedKeysTakeThePcCodesForShiftCtrlAndAlt) {
  // PC extended codes: Shift+arrow is the plain arrow; Ctrl+Left 115, Ctrl+Right 116,
  // Ctrl+Home 119, Ctrl+Up 141, Alt+Up 152, Alt+Left 155; Shift+F1 84, Ctrl+F5 98,
  // Alt+F10 113; Shift+Tab 15.
  const std::vector<Case> cases = {
      {"Shift+Up", "\x1b[1;2A", {S(72)}},     {"Ctrl+Left", "\x1b[1;5D", {S(115)}},
      {"Ctrl+Right", "\x1b[1;5C", {S(116)}},  {"Ctrl+Home", "\x1b[1;5H", {S(119)}},
      {"Ctrl+Up", "\x1b[1;5A", {S(141)}},     {"Alt+Up", "\x1b[1;3A", {S(152)}},
      {"Meta+Left", "\x1b[1;9D", {S(155)}},   {"Alt+Up as Esc prefix", "\x1b\x1b[A", {S(152)}},
      {"Shift+F1", "\x1b[1;2P", {S(84)}},     {"Ctrl+F5", "\x1b[15;5~", {S(98)}},
      {"Alt+F10", "\x1b[21;3~", {S(113)}},    {"rxvt Shift+Del", "\x1b[3$", {S(83)}},
      {"rxvt Ctrl+Left", "\x1bOd", {S(115)}}, {"rxvt Shift+Up", "\x1b[a", {S(72)}},
      {"Shift+Tab", "\x1b[Z", {S(15)}},
  };
  for (const Case& c : cases) EXPECT_EQ(Show(DecodeAll(c.bytes)), Show(c.keys)) << c.name;
}

TEST(KeyDecoder, AltLettersGiveTheLetterKeysScanCodes) {
  // The letter keys' scan codes, read off the PC keyboard's rows: Q W E R T Y U I O P are
  // 16..25, A S D F G H J K L are 30..38, Z X C V B N M are 44..50.
  const std::string rows[] = {"QWERTYUIOP", "ASDFGHJKL", "ZXCVBNM"};
  const int firsts[] = {16, 30, 44};
  for (int r = 0; r < 3; ++r)
    for (size_t i = 0; i < rows[r].size(); ++i) {
      const int code = firsts[r] + static_cast<int>(i);
      const char upper = rows[r][i], lower = static_cast<char>(upper - 'A' + 'a');
      EXPECT_EQ(Show(DecodeAll(std::string("\x1b") + lower)), Show({S(code)})) << lower;
      EXPECT_EQ(LetterScanCode(upper), code) << upper;
      EXPECT_EQ(LetterScanCode(lower), code) << lower;
    }
  // The menu keys by name.
  EXPECT_EQ(LetterScanCode('F'), keys::kAltF);
  EXPECT_EQ(LetterScanCode('D'), keys::kAltD);
  EXPECT_EQ(LetterScanCode('H'), keys::kAltH);
  EXPECT_EQ(LetterScanCode('C'), keys::kAltC);
  EXPECT_EQ(LetterScanCode('P'), keys::kAltP);
  EXPECT_EQ(LetterScanCode('T'), keys::kAltT);
  EXPECT_EQ(LetterScanCode('O'), keys::kAltO);
  EXPECT_EQ(LetterScanCode('1'), 0);
  // Esc O is also how a shifted Alt+O arrives: alone, it is Alt+O; followed by a final
  // letter it is a key sequence; cut short by another key it is still Alt+O.
  EXPECT_EQ(Show(DecodeAll("\x1bO")), Show({S(24)}));
  EXPECT_EQ(Show(DecodeAll("\x1bO\x1bh")), Show({S(24), S(35)}));
  EXPECT_EQ(Show(DecodeAll("\x1bO\r")), Show({S(24), C(13)}));
}

struct Timed {
  int atMs;
  std::string bytes;
};

struct TimingCase {
  const char* name;
  std::vector<Timed> input;
  int advanceTo;  // time passed at the end
  std::vector<Key> keys;
};

TEST(KeyDecoder, EscFollowedWithin50msIsAltOtherwiseALoneEsc) {
  const std::vector<TimingCase> cases = {
      {"same read",
       {{0,
         "\x1b"
         "f"}},
       0,
       {S(33)}},
      {"1 ms later", {{0, "\x1b"}, {1, "f"}}, 1, {S(33)}},
      {"49 ms later", {{0, "\x1b"}, {49, "f"}}, 49, {S(33)}},
      {"50 ms later", {{0, "\x1b"}, {50, "f"}}, 50, {C(27), C('f')}},
      {"51 ms later", {{0, "\x1b"}, {51, "f"}}, 51, {C(27), C('f')}},
      {"a second later", {{0, "\x1b"}, {1000, "f"}}, 1000, {C(27), C('f')}},
      {"no follower, 49 ms", {{0, "\x1b"}}, 49, {}},
      {"no follower, 50 ms", {{0, "\x1b"}}, 50, {C(27)}},
      {"clock not at zero", {{5000, "\x1b"}, {5049, "d"}}, 5049, {S(32)}},
      {"clock not at zero, late", {{5000, "\x1b"}, {5050, "d"}}, 5050, {C(27), C('d')}},
      {"sequence in pieces", {{0, "\x1b"}, {10, "["}, {20, "A"}}, 20, {S(72)}},
      {"two Escs apart", {{0, "\x1b"}, {60, "\x1b"}}, 110, {C(27), C(27)}},
      {"two Escs together", {{0, "\x1b\x1b"}}, 50, {C(27), C(27)}},
      {"Esc then Alt+F",
       {{0,
         "\x1b\x1b"
         "f"}},
       50,
       {C(27), S(33)}},
      {"Esc late after Up", {{0, "\x1b[A"}, {100, "\x1b"}}, 149, {S(72)}},
  };
  for (const TimingCase& c : cases) {
    KeyDecoder d;
    for (const Timed& t : c.input) d.Feed(t.bytes, t.atMs);
    d.Advance(c.advanceTo);
    EXPECT_EQ(Show(Drain(d)), Show(c.keys)) << c.name;
  }
}

TEST(KeyDecoder, ReportsHowLongUntilAPendingEscResolves) {
  KeyDecoder d;
  EXPECT_EQ(d.MsUntilResolve(0), -1);
  d.Feed(0x1B, 100);
  EXPECT_TRUE(d.Pending());
  EXPECT_EQ(d.MsUntilResolve(100), 50);
  EXPECT_EQ(d.MsUntilResolve(149), 1);
  EXPECT_EQ(d.MsUntilResolve(150), 0);
  EXPECT_EQ(d.MsUntilResolve(400), 0);
  d.Advance(149);
  EXPECT_FALSE(d.HasKey());
  d.Advance(150);
  EXPECT_FALSE(d.Pending());
  EXPECT_EQ(d.MsUntilResolve(150), -1);
  EXPECT_EQ(d.Pop(), std::optional<Key>(C(27)));
  EXPECT_EQ(d.Pop(), std::nullopt);
}

TEST(KeyDecoder, UnknownSequencesAreSwallowedWhole) {
  const std::vector<Case> cases = {
      {"bracketed paste markers", "\x1b[200~ab\x1b[201~", {C('a'), C('b')}},
      {"unknown tilde number", "\x1b[99~x", {C('x')}},
      {"device attributes reply", "\x1b[?1;2cx", {C('x')}},
      {"SGR mouse release", "\x1b[<0;10;5mx", {C('x')}},
      {"X10 mouse report", std::string("\x1b[M") + " !!" + "x", {C('x')}},
      {"unknown final", "\x1b[1;5Xx", {C('x')}},
      {"intermediate byte", "\x1b[1 qx", {C('x')}},
      {"unknown SS3", "\x1bOzx", {C('x')}},
      {"kitty sub-parameters", "\x1b[97:65;5ux", {C('x')}},
      {"focus in", "\x1b[Ix", {C('x')}},
      {"linux console unknown", "\x1b[[Zx", {C('x')}},
      {"overlong parameters", "\x1b[" + std::string(100, '1') + "~x", {C('x')}},
      {"Alt+digit",
       "\x1b"
       "1x",
       {C('x')}},
      {"Alt+Enter", "\x1b\rx", {C('x')}},
      {"Alt+[ alone", "\x1b[", {}},
      {"sequence cut by Esc", "\x1b[1;\x1b[B", {S(80)}},
      {"sequence cut by CR", "\x1b[1\r", {C(13)}},
      {"Alt with a non-ASCII letter", "\x1b\xc3\xa9x", {C('x')}},
  };
  for (const Case& c : cases) EXPECT_EQ(Show(DecodeAll(c.bytes)), Show(c.keys)) << c.name;

  // An unfinished sequence is dropped when its delay runs out; what comes later is new input.
  KeyDecoder d;
  d.Feed("\x1b[1;", 0);
  d.Advance(50);
  EXPECT_FALSE(d.Pending());
  EXPECT_FALSE(d.HasKey());
  d.Feed("x", 60);
  EXPECT_EQ(Show(Drain(d)), Show({C('x')}));
}

TEST(KeyDecoder, Utf8CharactersBecomeCodePage437Bytes) {
  // Code page 437 positions from its chart: é 0x82, Ç 0x80, ½ 0xAB, ° 0xF8, π 0xE3, ─ 0xC4,
  // ║ 0xBA, ┘ 0xD9, █ 0xDB, ⌂ 0x7F, non-breaking space 0xFF.
  const std::vector<Case> cases = {
      {"e acute", "\xc3\xa9", {C(0x82)}},
      {"C cedilla", "\xc3\x87", {C(0x80)}},
      {"one half", "\xc2\xbd", {C(0xAB)}},
      {"degree", "\xc2\xb0", {C(0xF8)}},
      {"pi", "\xcf\x80", {C(0xE3)}},
      {"light horizontal", "\xe2\x94\x80", {C(0xC4)}},
      {"double vertical", "\xe2\x95\x91", {C(0xBA)}},
      {"up and left", "\xe2\x94\x98", {C(0xD9)}},
      {"full block", "\xe2\x96\x88", {C(0xDB)}},
      {"house", "\xe2\x8c\x82", {C(0x7F)}},
      {"no-break space", "\xc2\xa0", {C(0xFF)}},
      {"between letters",
       "a\xc3\xa9"
       "b",
       {C('a'), C(0x82), C('b')}},
      // A whole character that code page 437 lacks is a key the input field refuses with
      // the warning beep (0xFD), so the user hears that it was not taken.
      {"euro sign: none",
       "\xe2\x82\xac"
       "x",
       {S(0xFD), C('x')}},
      {"emoji: none",
       "\xf0\x9f\x98\x80"
       "x",
       {S(0xFD), C('x')}},
      {"L with stroke", "\xc5\x81", {S(0xFD)}},
      {"xterm's Alt+C without meta-sends-Esc (a tilde)", "\xc3\xa3", {S(0xFD)}},
      // The symbols shown at 1..31 would be control keys (13 is Enter): refused too.
      {"eighth note",
       "\xe2\x99\xaa"
       "x",
       {S(0xFD), C('x')}},
      {"smiley",
       "\xe2\x98\xba"
       "x",
       {S(0xFD), C('x')}},
      {"stray continuation", "\xa9x", {C('x')}},
      {"overlong NUL", "\xc0\x80x", {C('x')}},
      {"overlong three-byte", "\xe0\x80\xafx", {C('x')}},
      {"surrogate", "\xed\xa0\x80x", {C('x')}},
      {"beyond U+10FFFF", "\xf4\x90\x80\x80x", {C('x')}},
      {"cut short by a letter", "\xe2\x94x", {C('x')}},
      {"cut short by Esc", "\xc3\x1b[A", {S(72)}},
      {"truncated at the end", "\xe2\x94", {}},
  };
  for (const Case& c : cases) EXPECT_EQ(Show(DecodeAll(c.bytes)), Show(c.keys)) << c.name;
}

TEST(KeyDecoder, XtermAltLettersWithMetaSendsEscape) {
  // With mode 1036 on, xterm sends Alt+letter as Esc and the letter, both cases: Alt+F 33,
  // D 32, H 35, C 46, P 25, T 20, O 24 (the PC scan codes of the letter keys).
  const std::vector<Case> cases = {
      {"Alt+f",
       "\x1b"
       "f",
       {S(33)}},
      {"Alt+d",
       "\x1b"
       "d",
       {S(32)}},
      {"Alt+h",
       "\x1b"
       "h",
       {S(35)}},
      {"Alt+c",
       "\x1b"
       "c",
       {S(46)}},
      {"Alt+p",
       "\x1b"
       "p",
       {S(25)}},
      {"Alt+t",
       "\x1b"
       "t",
       {S(20)}},
      {"Alt+o",
       "\x1b"
       "o",
       {S(24)}},
      {"Alt+Shift+C",
       "\x1b"
       "C",
       {S(46)}},
  };
  for (const Case& c : cases) EXPECT_EQ(Show(DecodeAll(c.bytes)), Show(c.keys)) << c.name;
}

std::string ShowClicks(const std::vector<Key>& keys) {
  std::string out;
  for (const Key& k : keys) {
    if (k.IsClick())
      out += "click " + std::to_string(k.row) + "," + std::to_string(k.col) + " ";
    else
      out += (k.extended ? "S" : "C") + std::to_string(k.code) + " ";
  }
  return out;
}

TEST(KeyDecoder, SgrMouseReportsBecomeClicksOfTheLeftButton) {
  // Esc [ < button ; column ; row M (pressed) or m (released); columns and rows from 1.
  struct MouseCase {
    const char* name;
    std::string bytes;
    std::string shown;
  };
  const MouseCase cases[] = {
      {"left press", "\x1b[<0;12;1M", "click 1,12 "},
      {"left press then release", "\x1b[<0;5;7M\x1b[<0;5;7m", "click 7,5 "},
      {"last cell", "\x1b[<0;80;25M", "click 25,80 "},
      {"right button", "\x1b[<2;5;7M", ""},
      {"middle button", "\x1b[<1;5;7M", ""},
      {"wheel up", "\x1b[<64;5;7M", ""},
      {"drag", "\x1b[<32;5;7M", ""},
      {"with Ctrl", "\x1b[<16;5;7M", ""},
      {"row missing", "\x1b[<0;5M", ""},
      {"column 0", "\x1b[<0;0;3M", ""},
      {"between keys", "a\x1b[<0;3;4Mb", "C97 click 4,3 C98 "},
  };
  for (const auto& c : cases) EXPECT_EQ(ShowClicks(DecodeAll(c.bytes)), c.shown) << c.name;
}

TEST(KeyDecoder, UnicodeToCp437InvertsTheScreenTable) {
  for (int b = 128; b <= 255; ++b)
    EXPECT_EQ(UnicodeToCp437(Cp437ToUnicode(static_cast<uint8_t>(b))), b) << b;
  EXPECT_EQ(UnicodeToCp437(U'A'), 0);
  EXPECT_EQ(UnicodeToCp437(0x263A), 0);  // the smiley at position 1
  EXPECT_EQ(UnicodeToCp437(0x20AC), 0);
}

TEST(KeyDecoder, KeysComeOutInOrderAcrossMixedInput) {
  EXPECT_EQ(Show(DecodeAll("a\x1b[Ab\x1b"
                           "f\x1bOP\r")),
            Show({C('a'), S(72), C('b'), S(33), S(59), C(13)}));
  EXPECT_EQ(Show(DecodeAll(std::string("x\0y", 3))), Show({C('x'), C('y')}));
  EXPECT_EQ(Show(DecodeAll("\x1bOM\x1bOp\x1bOy")), Show({C(13), C('0'), C('9')}));
}

TEST(KeyDecoder, ResetForgetsPendingBytesAndKeys) {
  KeyDecoder d;
  d.Feed("ab\x1b[", 0);
  d.Reset();
  EXPECT_FALSE(d.Pending());
  EXPECT_FALSE(d.HasKey());
  d.Feed("A", 1);
  EXPECT_EQ(Show(Drain(d)), Show({C('A')}));
}

}  // namespace
}  // namespace zd
