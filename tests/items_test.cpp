// The item reader in its two forms: line ends that separate items (settings, name tables,
// summer-time tables) and line ends that are skipped between items (chart data files).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/items.h"

namespace zd {
namespace {

std::vector<std::string> Items(std::string_view text, ItemReader::Lines lines) {
  ItemReader reader(text, lines);
  std::vector<std::string> out;
  while (auto item = reader.Next()) out.push_back(*item);
  return out;
}

using V = std::vector<std::string>;

TEST(ItemReader, BothFormsReadCommasQuotesAndBlanksAlike) {
  for (auto lines : {ItemReader::Lines::kSeparate, ItemReader::Lines::kSkipped}) {
    EXPECT_EQ(Items("a,b\r\nc", lines), (V{"a", "b", "c"}));
    EXPECT_EQ(Items("  x \t,  y  ", lines), (V{"x", "y"}));
    EXPECT_EQ(Items("\"x, y\"dropped,w", lines), (V{"x, y", "w"}));
    EXPECT_EQ(Items("1,,2", lines), (V{"1", "", "2"}));
    EXPECT_EQ(Items("", lines), V{});
  }
}

TEST(ItemReader, TheFormsDifferOnlyAtLineEndsAndOpenQuotes) {
  struct Case {
    const char* text;
    V separate, skipped;
  } cases[] = {
      // An empty line is an empty item only where line ends separate.
      {"a\r\n\r\nb", {"a", "", "b"}, {"a", "b"}},
      {"a\n\nb", {"a", "", "b"}, {"a", "b"}},
      // A lone CR separates only in a chart file.
      {"a\rb", {"a\rb"}, {"a", "b"}},
      // A quote left open: to the end of the text, or to the end of its line.
      {"\"open,\r\nmore", {"open,\r\nmore"}, {"open,", "more"}},
      // A lone CR at the very end is no item.
      {"a,\r", {"a"}, {"a"}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Items(c.text, ItemReader::Lines::kSeparate), c.separate) << c.text;
    EXPECT_EQ(Items(c.text, ItemReader::Lines::kSkipped), c.skipped) << c.text;
  }
}

}  // namespace
}  // namespace zd
