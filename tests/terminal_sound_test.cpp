// The terminal's sound: each note is one bell and a pause as long as the note.
#include "platform/terminal_sound.h"

#include <fcntl.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <string>

namespace zd {
namespace {

class Pipe {
 public:
  Pipe() {
    EXPECT_EQ(pipe(fds_), 0);
    fcntl(fds_[0], F_SETFL, O_NONBLOCK);
  }
  ~Pipe() {
    close(fds_[0]);
    close(fds_[1]);
  }
  int WriteEnd() const { return fds_[1]; }
  std::string ReadAll() {
    std::string out;
    char buf[64];
    for (ssize_t n; (n = read(fds_[0], buf, sizeof buf)) > 0;) out.append(buf, n);
    return out;
  }

 private:
  int fds_[2] = {-1, -1};
};

TEST(TerminalSound, TheWarningBeepsNotesAreTwoBellsWithTheirPauses) {
  Pipe pipe;
  TerminalSound sound(pipe.WriteEnd());
  auto start = std::chrono::steady_clock::now();
  sound.Note(293.7, 62);
  sound.Note(392.0, 62);
  auto took = std::chrono::steady_clock::now() - start;
  EXPECT_EQ(pipe.ReadAll(), "\a\a");
  // The pause is the note's length: the pair cannot end sooner than 124 ms.
  EXPECT_GE(std::chrono::duration_cast<std::chrono::milliseconds>(took).count(), 124);
}

TEST(TerminalSound, PlainBeepIsOneBellAndARestIsSilent) {
  Pipe pipe;
  TerminalSound sound(pipe.WriteEnd());
  sound.PlainBeep();
  EXPECT_EQ(pipe.ReadAll(), "\a");
  auto start = std::chrono::steady_clock::now();
  sound.Note(0, 20);
  auto took = std::chrono::steady_clock::now() - start;
  EXPECT_EQ(pipe.ReadAll(), "");
  EXPECT_GE(std::chrono::duration_cast<std::chrono::milliseconds>(took).count(), 20);
}

}  // namespace
}  // namespace zd
