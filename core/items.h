// Reader of the comma- and line-separated item files (zd.ini, zd2.arr): items are separated
// by commas or line ends, blanks before an item are skipped, a text item is either quoted
// (and may then hold commas) or ends at the next comma or line end.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace zd {

class ItemReader {
 public:
  explicit ItemReader(std::string_view text) : text_(text) {}
  // The next item as text, or nothing at the end of the text.
  std::optional<std::string> Next();
  // Line number (from 1) of the last item read, for error messages.
  int Line() const { return line_; }

 private:
  std::string_view text_;
  size_t pos_ = 0;
  int line_ = 1;
};

}  // namespace zd
