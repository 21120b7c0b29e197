// The one reader of comma-separated item files: the settings (zd.ini), the name tables
// (zd2.arr), the summer-time tables and the chart data files. Items are separated by
// commas or line ends, blanks before an item are skipped, a text item is either quoted
// (and may then hold commas; anything between the closing quote and the separator is
// dropped) or ends at the next comma or line end, its trailing blanks removed.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace zd {

class ItemReader {
 public:
  // How line ends stand between items.
  enum class Lines {
    // A line end (LF or CR LF) separates two items as a comma does, so an empty line is an
    // empty item; a quote left open runs to the end of the text; a lone CR at the very end
    // is no item (zd.ini, zd2.arr, the summer-time tables).
    kSeparate,
    // A CR or an LF ends an item, and line ends before an item are skipped like blanks; a
    // quote left open runs to the end of its line (chart data files).
    kSkipped,
  };

  explicit ItemReader(std::string_view text, Lines lines = Lines::kSeparate)
      : text_(text), lines_(lines) {}
  // The next item as text, or nothing at the end of the text.
  std::optional<std::string> Next();
  // Line number (from 1) of the last item read, for error messages.
  int Line() const { return line_; }

 private:
  bool LineEndAt(size_t p) const;
  bool EndsItem(size_t p) const { return text_[p] == ',' || LineEndAt(p); }

  std::string_view text_;
  Lines lines_;
  size_t pos_ = 0;
  int line_ = 1;
};

}  // namespace zd
