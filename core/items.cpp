#include "core/items.h"

namespace zd {

namespace {
bool LineEndAt(std::string_view t, size_t p) {
  return p < t.size() && (t[p] == '\n' || (t[p] == '\r' && p + 1 < t.size() && t[p + 1] == '\n'));
}
}  // namespace

std::optional<std::string> ItemReader::Next() {
  while (pos_ < text_.size() && (text_[pos_] == ' ' || text_[pos_] == '\t')) ++pos_;
  if (pos_ >= text_.size() || (text_[pos_] == '\r' && pos_ + 1 == text_.size()))
    return std::nullopt;
  std::string item;
  if (text_[pos_] == '"') {
    size_t end = text_.find('"', pos_ + 1);
    if (end == std::string_view::npos) end = text_.size();
    item = std::string(text_.substr(pos_ + 1, end - pos_ - 1));
    pos_ = end + 1;
    // Anything after the closing quote up to the separator is dropped.
    while (pos_ < text_.size() && text_[pos_] != ',' && !LineEndAt(text_, pos_)) ++pos_;
  } else {
    size_t end = pos_;
    while (end < text_.size() && text_[end] != ',' && !LineEndAt(text_, end)) ++end;
    item = std::string(text_.substr(pos_, end - pos_));
    while (!item.empty() && (item.back() == ' ' || item.back() == '\t')) item.pop_back();
    pos_ = end;
  }
  // One separator: a comma or a line end.
  if (pos_ < text_.size()) {
    if (text_[pos_] == ',') {
      ++pos_;
    } else if (text_[pos_] == '\r') {
      pos_ += 2;
      ++line_;
    } else if (text_[pos_] == '\n') {
      ++pos_;
      ++line_;
    }
  }
  return item;
}

}  // namespace zd
