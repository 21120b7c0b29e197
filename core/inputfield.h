// The one-line input field every typed value goes through.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "core/program.h"

namespace zd {

// Edits a field of `width` characters at the cursor, in the current text colour, starting
// from `start` (padded or cut). Returns exactly `width` characters: the buffer when Enter
// is pressed, all blanks when Esc is pressed.
// `refuse`, when given, names printable characters the caller does not take: such a key
// sounds the warning beep and changes nothing. So does a typed character that code page
// 437 cannot show (keys::kNotInCodePage).
std::string EditField(Program& p, int width, std::string_view start = {},
                      const std::function<bool(uint8_t)>& refuse = {});

// Places the cursor at (row, col) and edits there.
std::string EditAt(Program& p, int row, int col, int width, std::string_view start = {},
                   const std::function<bool(uint8_t)>& refuse = {});

// The field's result and how it ended, for the dialogs where Esc leaves without a change
// while an empty Enter stands for a default.
struct FieldAnswer {
  std::string text;      // exactly the field's width; all blanks after Esc
  bool escaped = false;  // ended by Esc
};
FieldAnswer AnswerAt(Program& p, int row, int col, int width, std::string_view start = {},
                     const std::function<bool(uint8_t)>& refuse = {});

}  // namespace zd
