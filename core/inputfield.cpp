#include "core/inputfield.h"

#include <utility>

#include "core/prompts.h"
#include "core/text.h"

namespace zd {

LineEditor::LineEditor(int width, std::string_view start, std::function<bool(uint8_t)> refuse)
    : width_(width), buf_(PadCut(start, static_cast<size_t>(width))), refuse_(std::move(refuse)) {}

LineEditor::Result LineEditor::Apply(const Key& key) {
  const int n = width_;
  if (key.extended) {
    switch (key.code) {
      case keys::kRight:
        if (index_ >= n) return Result::kUnchanged;
        ++index_;
        return Result::kChanged;
      case keys::kLeft:
        if (index_ <= 1) return Result::kUnchanged;
        --index_;
        return Result::kChanged;
      case keys::kDel:
        buf_.erase(index_ - 1, 1);
        buf_ += ' ';
        return Result::kChanged;
      case keys::kIns:
        insert_ = !insert_;
        return Result::kChanged;
      case keys::kNotInCodePage:
        return Result::kRefused;  // the character cannot be stored or shown
      case keys::kCtrlEnd:
        for (int i = index_ - 1; i < n; ++i) buf_[i] = ' ';
        return Result::kChanged;
      default:
        return Result::kUnchanged;
    }
  }
  const uint8_t c = key.code;
  if (c == keys::kEsc) {
    buf_.assign(n, ' ');
    return Result::kCancelled;
  }
  if (c == keys::kEnter) return Result::kEntered;
  if (c == keys::kBackspace) {
    if (index_ <= 1) return Result::kBlocked;
    buf_[index_ - 2] = ' ';
    --index_;
    return Result::kChanged;
  }
  if (c < 32) return Result::kUnchanged;
  if (refuse_ && refuse_(c)) return Result::kRefused;
  if (insert_) {
    if (index_ >= n) return Result::kBlocked;
    buf_.insert(buf_.begin() + (index_ - 1), static_cast<char>(c));
    buf_.pop_back();
    ++index_;
    return Result::kChanged;
  }
  buf_[index_ - 1] = static_cast<char>(c);
  if (index_ < n) ++index_;  // past the end the cursor stays on the last position
  return Result::kChanged;
}

namespace {

// The field drawn at the cursor in the current text colour: the buffer from the start
// column, the cursor at its index.
FieldAnswer Edit(const Ui& ui, int width, std::string_view start,
                 const std::function<bool(uint8_t)>& refuse) {
  TextScreen& s = ui.screen;
  const int row = s.CursorRow();
  const int startCol = s.CursorCol();
  LineEditor editor(width, start, refuse);
  auto draw = [&] {
    s.Write(row, startCol, editor.Buffer(), s.TextAttr());
    s.Locate(row, startCol + editor.Cursor() - 1);
  };

  draw();
  s.ShowCursor(true);
  LineEditor::Result r;
  do {
    r = editor.Apply(ui.keyboard.Wait());
    if (r == LineEditor::Result::kChanged) draw();
    if (r == LineEditor::Result::kRefused) WarningBeep(ui);
    if (r == LineEditor::Result::kBlocked) ui.sound.PlainBeep();
  } while (r != LineEditor::Result::kEntered && r != LineEditor::Result::kCancelled);
  s.ShowCursor(false);
  s.Write(row, startCol, editor.Buffer(), s.TextAttr());
  return FieldAnswer{editor.Buffer(), r == LineEditor::Result::kCancelled};
}

}  // namespace

std::string EditField(const Ui& ui, int width, std::string_view start,
                      const std::function<bool(uint8_t)>& refuse) {
  return Edit(ui, width, start, refuse).text;
}

FieldAnswer AnswerAt(const Ui& ui, int row, int col, int width, std::string_view start,
                     const std::function<bool(uint8_t)>& refuse) {
  ui.screen.Locate(row, col);
  return Edit(ui, width, start, refuse);
}

std::string EditAt(const Ui& ui, int row, int col, int width, std::string_view start,
                   const std::function<bool(uint8_t)>& refuse) {
  ui.screen.Locate(row, col);
  return EditField(ui, width, start, refuse);
}

}  // namespace zd
