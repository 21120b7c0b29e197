// Texts from outside shown on a terminal.
#include <gtest/gtest.h>

#include <string>

#include "core/text.h"

namespace zd {
namespace {

TEST(Printable, ControlBytesAndBrokenUtf8AreShownAsHex) {
  struct Case {
    std::string in, out;
  } cases[] = {
      {"01/01/2000", "01/01/2000"},
      {"a b~\\", "a b~\\"},
      {"01/01/2000\x1b]0;PWNED\a", "01/01/2000\\x1B]0;PWNED\\x07"},
      {std::string("a\0b", 3), "a\\x00b"},
      {"\t\r\n\x7f", "\\x09\\x0D\\x0A\\x7F"},
      {"Jos\xC3\xA9", "Jos\xC3\xA9"},               // é, U+00E9
      {"\xE2\x82\xAC", "\xE2\x82\xAC"},             // €, U+20AC
      {"\xF0\x9F\x8C\x99", "\xF0\x9F\x8C\x99"},     // U+1F319
      {"\xC2\x9B" "31m", "\\xC2\\x9B31m"},          // CSI as a C1 control in UTF-8
      {"\x9B" "31m", "\\x9B31m"},                   // the same as one byte
      {"\xC3", "\\xC3"},                            // cut short
      {"\xC0\xAF", "\\xC0\\xAF"},                   // an overlong "/"
      {"\xED\xA0\x80", "\\xED\\xA0\\x80"},          // a surrogate
      {"\xF4\x90\x80\x80", "\\xF4\\x90\\x80\\x80"}, // beyond U+10FFFF
      {"\xFF", "\\xFF"},
  };
  for (const Case& c : cases) EXPECT_EQ(Printable(c.in), c.out) << c.out;
}

}  // namespace
}  // namespace zd
