#include "core/inputfield.h"

#include <gtest/gtest.h>

#include "tests/rig.h"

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

}  // namespace
}  // namespace zd
