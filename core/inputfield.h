// The one-line input field every typed value goes through.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "core/program.h"
#include "core/prompts.h"

namespace zd {

// The field's buffer, cursor and insert mode, changed one key at a time. It knows no screen:
// the drawing reads Buffer() and Cursor() after each key.
class LineEditor {
 public:
  // What one key did.
  enum class Result {
    kUnchanged,  // the key means nothing here (or moved nothing)
    kChanged,    // the buffer, the cursor or the insert mode changed
    kRefused,    // a character the caller does not take: the warning beep
    kBlocked,    // Backspace at the first position, insertion at the last: the plain beep
    kEntered,    // Enter: the edit ends with the buffer
    kCancelled,  // Esc: the edit ends, the buffer now all blanks
  };

  // A field of `width` characters holding `start` padded or cut; cursor at 1, insert off.
  // `refuse`, when given, names printable characters the caller does not take.
  explicit LineEditor(int width, std::string_view start = {},
                      std::function<bool(uint8_t)> refuse = {});

  Result Apply(const Key& key);

  const std::string& Buffer() const { return buf_; }
  int Cursor() const { return index_; }  // 1 to the width
  bool Inserting() const { return insert_; }
  int Width() const { return width_; }

 private:
  int width_;
  std::string buf_;
  int index_ = 1;
  bool insert_ = false;
  std::function<bool(uint8_t)> refuse_;
};

// Edits a field of `width` characters at the cursor, in the current text colour, starting
// from `start` (padded or cut). Returns exactly `width` characters: the buffer when Enter
// is pressed, all blanks when Esc is pressed.
// `refuse`, when given, names printable characters the caller does not take: such a key
// sounds the warning beep and changes nothing. So does a typed character that code page
// 437 cannot show (keys::kNotInCodePage).
std::string EditField(const Ui& ui, int width, std::string_view start = {},
                      const std::function<bool(uint8_t)>& refuse = {});

// Places the cursor at (row, col) and edits there.
std::string EditAt(const Ui& ui, int row, int col, int width, std::string_view start = {},
                   const std::function<bool(uint8_t)>& refuse = {});

// The field's result and how it ended, for the dialogs where Esc leaves without a change
// while an empty Enter stands for a default.
struct FieldAnswer {
  std::string text;      // exactly the field's width; all blanks after Esc
  bool escaped = false;  // ended by Esc
};
FieldAnswer AnswerAt(const Ui& ui, int row, int col, int width, std::string_view start = {},
                     const std::function<bool(uint8_t)>& refuse = {});

}  // namespace zd
