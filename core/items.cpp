#include "core/items.h"

namespace zd {

bool ItemReader::LineEndAt(size_t p) const {
  if (p >= text_.size()) return false;
  const char c = text_[p];
  if (lines_ == Lines::kSkipped) return c == '\r' || c == '\n';
  return c == '\n' || (c == '\r' && p + 1 < text_.size() && text_[p + 1] == '\n');
}

std::optional<std::string> ItemReader::Next() {
  const bool skipLines = lines_ == Lines::kSkipped;
  const size_t size = text_.size();
  while (pos_ < size) {
    const char c = text_[pos_];
    if (c == ' ' || c == '\t') {
      ++pos_;
    } else if (skipLines && (c == '\r' || c == '\n')) {
      if (c == '\n') ++line_;
      ++pos_;
    } else {
      break;
    }
  }
  if (pos_ >= size || (!skipLines && text_[pos_] == '\r' && pos_ + 1 == size)) return std::nullopt;

  std::string item;
  if (text_[pos_] == '"') {
    size_t end = text_.find('"', pos_ + 1);
    if (end == std::string_view::npos) {
      // A quote left open: the text runs to the end of its line or of the whole text.
      end = size;
      if (skipLines) {
        end = pos_ + 1;
        while (end < size && !LineEndAt(end)) ++end;
      }
      item = std::string(text_.substr(pos_ + 1, end - pos_ - 1));
      pos_ = end;
    } else {
      item = std::string(text_.substr(pos_ + 1, end - pos_ - 1));
      pos_ = end + 1;
      // Anything after the closing quote up to the separator is dropped.
      while (pos_ < size && !EndsItem(pos_)) ++pos_;
    }
  } else {
    size_t end = pos_;
    while (end < size && !EndsItem(end)) ++end;
    item = std::string(text_.substr(pos_, end - pos_));
    while (!item.empty() && (item.back() == ' ' || item.back() == '\t')) item.pop_back();
    pos_ = end;
  }

  // One separator: a comma, or a line end where line ends separate (skipped line ends are
  // passed over before the next item).
  if (pos_ < size) {
    if (text_[pos_] == ',') {
      ++pos_;
    } else if (!skipLines && text_[pos_] == '\r') {
      pos_ += 2;
      ++line_;
    } else if (!skipLines && text_[pos_] == '\n') {
      ++pos_;
      ++line_;
    }
  }
  return item;
}

}  // namespace zd
