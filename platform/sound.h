// Sound: notes of a given pitch and length, and the console's plain beep.
#pragma once

#include <cstddef>
#include <vector>

namespace zd {

class Sound {
 public:
  virtual ~Sound() = default;
  // Plays one note and returns when it has sounded.
  virtual void Note(double hertz, int milliseconds) = 0;
  // The console's plain beep (the input field's refusal).
  virtual void PlainBeep() = 0;
};

}  // namespace zd
