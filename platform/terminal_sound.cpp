#include "platform/terminal_sound.h"

#include <cerrno>
#include <ctime>

namespace zd {

void PauseMs(int milliseconds) {
  if (milliseconds <= 0) return;
  timespec left{milliseconds / 1000, static_cast<long>(milliseconds % 1000) * 1000000L};
  while (nanosleep(&left, &left) != 0 && errno == EINTR) {
  }
}

void TerminalSound::Bell() {
  for (;;) {
    ssize_t w = write(fd_, "\a", 1);
    if (w >= 0 || errno != EINTR) return;  // a bell that cannot be written is not an error
  }
}

void TerminalSound::Note(double hertz, int milliseconds) {
  if (hertz > 0) Bell();
  PauseMs(milliseconds);
}

void TerminalSound::PlainBeep() { Bell(); }

}  // namespace zd
