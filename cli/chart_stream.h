// A stream of input lines turned into output records: lines are read by length, handed to
// a handler (several lines at once on a few threads), and the results are written in input
// order. The handler does the work of one line; this file only moves lines and results.
#pragma once

#include <cstdio>
#include <functional>
#include <string>

#include "cli/command_line.h"

namespace zd {

// The longest line the input may hold: a chart line is under 60 characters, so 4 KiB
// leaves room for any blanks around its fields; a longer line is refused unstored.
constexpr size_t kMaxLineLength = 4096;

// One input line as read: its text (a NUL kept as a character), or that it was too long.
struct InputLine {
  std::string text;
  bool tooLong = false;
};

// Handles one line: appends its record to `out` or its message to `err`; false for a
// refused line. Called from several threads at once, each with its own strings.
using LineHandler =
    std::function<bool(const InputLine& line, long number, std::string& out, std::string& err)>;

// Reads `in` to its end. Returns 0 when every line was handled, 2 when any was refused,
// 1 when the input cannot be read or the output cannot be written (reported on `err` as
// "HEAD: reading the input: REASON"; the run ends there), kClosedPipe (nothing reported)
// when the reader closed the output pipe. Each block of results is flushed as it is
// written: when the input pauses, what was read so far is handled and written first.
int RunLineStream(std::FILE* in, std::FILE* out, std::FILE* err, const char* head,
                  const LineHandler& handle);

}  // namespace zd
