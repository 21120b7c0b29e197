// Sound on a text terminal: the terminal has only its bell, so a note is one bell followed by
// a pause as long as the note. Pitch cannot be shown; order and length are kept.
#pragma once

#include <unistd.h>

#include "platform/sound.h"

namespace zd {

class TerminalSound : public Sound {
 public:
  // Rings the bell by writing BEL to `fd` (the terminal's output).
  explicit TerminalSound(int fd = STDOUT_FILENO) : fd_(fd) {}
  // One bell, then a pause of `milliseconds`; a pitch of 0 or less is a rest (pause only).
  void Note(double hertz, int milliseconds) override;
  // One bell, no pause.
  void PlainBeep() override;

 private:
  void Bell();
  int fd_;
};

// Sleeps for the given milliseconds (none for 0 or less), resuming after signals.
void PauseMs(int milliseconds);

}  // namespace zd
