#include "core/inputfield.h"

#include <gtest/gtest.h>

#include "platform/keydecoder.h"
#include "tests/support/rig.h"

namespace zd {
namespace {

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
