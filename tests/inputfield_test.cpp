#include "core/inputfield.h"

#include <gtest/gtest.h>

#include "platform/keydecoder.h"
#include "tests/support/rig.h"

namespace zd {
namespace {

// The editor alone, no screen: buffer, cursor, insert mode and what the last key did.
TEST(LineEditor, EachKeyChangesBufferCursorAndMode) {
  using R = LineEditor::Result;
  struct Case {
    int width;
    std::string start, keys, buffer;
    int cursor;
    bool inserting;
    R last;
  } cases[] = {
      {5, "", "", "     ", 1, false, R::kUnchanged},
      {3, "abcdef", "", "abc", 1, false, R::kUnchanged},  // cut to the width
      {5, "ab", "{Enter}", "ab   ", 1, false, R::kEntered},
      {5, "ab", "{Esc}", "     ", 1, false, R::kCancelled},
      {5, "", "AB", "AB   ", 3, false, R::kChanged},
      {4, "", "ABCDEFG", "ABCG", 4, false, R::kChanged},  // the cursor stays on the last
      {3, "", "{Right}{Right}", "   ", 3, false, R::kChanged},
      {3, "", "{Right}{Right}{Right}", "   ", 3, false, R::kUnchanged},  // stops at n
      {3, "", "{Left}", "   ", 1, false, R::kUnchanged},                  // stops at 1
      {4, "ABCD", "{Ins}", "ABCD", 1, true, R::kChanged},
      {4, "ABCD", "{Ins}{Ins}", "ABCD", 1, false, R::kChanged},
      {4, "ABCD", "{Ins}X", "XABC", 2, true, R::kChanged},  // the last character is lost
      {4, "ABCD", "{Ins}{Right}{Right}{Right}X", "ABCD", 4, true, R::kBlocked},
      {5, "ABCDE", "{Right}{Del}", "ACDE ", 2, false, R::kChanged},
      {5, "ABCDE", "{Right}{Right}{CtrlEnd}", "AB   ", 3, false, R::kChanged},
      {5, "", "AB{Bksp}", "A    ", 2, false, R::kChanged},
      {5, "", "{Bksp}", "     ", 1, false, R::kBlocked},
      {5, "", "A{Tab}", "A    ", 2, false, R::kUnchanged},  // other control characters
      {5, "", "A{F1}", "A    ", 2, false, R::kUnchanged},   // other scan codes
  };
  for (const auto& c : cases) {
    LineEditor e(c.width, c.start);
    R last = R::kUnchanged;
    for (const Key& k : ParseKeyScript(c.keys)) last = e.Apply(k);
    EXPECT_EQ(e.Buffer(), c.buffer) << c.keys;
    EXPECT_EQ(e.Cursor(), c.cursor) << c.keys;
    EXPECT_EQ(e.Inserting(), c.inserting) << c.keys;
    EXPECT_EQ(last, c.last) << c.keys;
  }
  // A refused printable character, and one code page 437 cannot show, change nothing.
  LineEditor digits(3, "", [](uint8_t ch) { return ch < '0' || ch > '9'; });
  EXPECT_EQ(digits.Apply(Key::Char('x')), R::kRefused);
  EXPECT_EQ(digits.Apply(Key::Scan(keys::kNotInCodePage)), R::kRefused);
  EXPECT_EQ(digits.Apply(Key::Char('7')), R::kChanged);
  EXPECT_EQ(digits.Buffer(), "7  ");
  EXPECT_EQ(digits.Cursor(), 2);
}

TEST(InputField, KeysGiveTheExpectedBuffer) {
  struct Case {
    int width;
    std::string start, keys, result;
    int plainBeeps;
  } cases[] = {
      {5, "", "{Enter}", "     ", 0},
      {5, "", "{Esc}", "     ", 0},
      {5, "", "AB{Esc}", "     ", 0},
      {3, "abcdef", "{Enter}", "abc", 0},
      {5, "ab", "{Enter}", "ab   ", 0},
      {4, "", "ABCDEFG{Enter}", "ABCG", 0},  // n + 3 characters overwrite the last
      {4, "ABCD", "{Ins}{End}{Right}{Right}{Right}X{Enter}", "ABCD", 1},  // insert at n beeps
      {4, "ABCD", "{Ins}X{Enter}", "XABC", 0},  // insert moves the rest right
      {5, "ABCDE", "{Right}{Del}{Enter}", "ACDE ", 0},
      {5, "ABCDE", "{Del}{Del}{Enter}", "CDE  ", 0},
      {5, "", "AB{Bksp}{Enter}", "A    ", 0},
      {5, "", "{Bksp}A{Enter}", "A    ", 1},  // backspace at index 1 beeps
      {5, "ABCDE", "{Right}{Right}{CtrlEnd}{Enter}", "AB   ", 0},
      {3, "", "{Right}{Right}{Right}{Right}X{Enter}", "  X", 0},  // Right stops at n
      {3, "ABC", "{Right}{Left}{Left}{Left}X{Enter}", "XBC", 0},  // Left stops at 1
      {5, "", "A{Tab}{F1}B{Enter}", "AB   ", 0},  // control characters and F1 ignored
  };
  for (const auto& c : cases) {
    test::Rig rig;
    rig.keyboard.Add(c.keys);
    rig.screen.Locate(10, 20);
    EXPECT_EQ(EditField(rig.program, c.width, c.start), c.result) << c.keys;
    EXPECT_EQ(rig.screen.Row(10).substr(19, c.width), c.result) << c.keys;
    EXPECT_EQ(rig.sound.PlainBeeps(), c.plainBeeps) << c.keys;
    EXPECT_FALSE(rig.screen.CursorVisible());
  }
}

TEST(InputField, WritesInTheCurrentTextColourAndRefusesNamedKeys) {
  test::Rig rig;
  rig.screen.SetColours(14, 1);
  rig.keyboard.Add("a\"b{Enter}");
  EXPECT_EQ(EditAt(rig.program, 5, 37, 4, "", [](uint8_t c) { return c == '"'; }), "ab  ");
  EXPECT_EQ(rig.screen.At(5, 37).attr, MakeAttr(14, 1));
  EXPECT_EQ(rig.sound.WarningBeeps(), 1);
}

TEST(InputField, CharactersCodePage437LacksAreRefusedWithTheWarningBeep) {
  // "Müller Łódź" typed in a UTF-8 terminal, through the real key decoder: ü (0x81) and
  // ó (0xA2) are in code page 437, Ł and ź are not. Each of those two sounds the warning
  // beep and leaves the field as it was, so the user can type a replacement (L, z).
  KeyDecoder decoder;
  decoder.Feed(
      "M\xc3\xbcller \xc5\x81L\xc3\xb3"
      "d\xc5\xbaz\r",
      0);
  decoder.Advance(1000);
  test::Rig rig;
  while (auto k = decoder.Pop()) rig.keyboard.AddKey(*k);
  FieldAnswer answer = AnswerAt(rig.program, 5, 37, 24);
  EXPECT_EQ(answer.text,
            "M\x81ller L\xA2"
            "dz" +
                std::string(13, ' '));
  EXPECT_FALSE(answer.escaped);
  EXPECT_EQ(rig.sound.WarningBeeps(), 2);
  EXPECT_EQ(rig.sound.PlainBeeps(), 0);
}

TEST(InputField, TheAnswerTellsEscFromAnEmptyEnter) {
  struct Case {
    const char* keys;
    bool escaped;
  } cases[] = {{"{Enter}", false}, {"{Esc}", true}, {"AB{Esc}", true}, {"AB{Enter}", false}};
  for (const auto& c : cases) {
    test::Rig rig;
    rig.keyboard.Add(c.keys);
    FieldAnswer a = AnswerAt(rig.program, 3, 3, 4);
    EXPECT_EQ(a.escaped, c.escaped) << c.keys;
    EXPECT_EQ(a.text, std::string(c.keys) == "AB{Enter}" ? "AB  " : "    ") << c.keys;
  }
}

}  // namespace
}  // namespace zd
