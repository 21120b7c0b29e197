// A screen refresh after one key: the change tracking alone, and the change tracking with the
// curses calls that draw the changed cell (curses driving an xterm-256color terminal whose
// output goes to /dev/null).
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>
#include <vector>

#include "platform/screen.h"
#include "platform/terminal.h"

namespace {

void BM_DiffOneCellChanged(benchmark::State& state) {
  zd::TextScreen screen;
  zd::ScreenShadow shadow;
  std::vector<zd::CellPos> changed;
  shadow.Update(screen, changed);
  uint8_t ch = 'a';
  for (auto _ : state) {
    screen.Put(12, 40, ch, 0x1E);
    ch = ch == 'a' ? 'b' : 'a';
    shadow.Update(screen, changed);
    benchmark::DoNotOptimize(changed.data());
  }
}
BENCHMARK(BM_DiffOneCellChanged);

// Opens the terminal on /dev/null at 80 by 25 for the benchmarks that draw.
class NullTerminal {
 public:
  explicit NullTerminal(zd::TextScreen& screen) : term_(screen) {
    setenv("LINES", "25", 1);
    setenv("COLUMNS", "80", 1);
    fd_ = open("/dev/null", O_RDWR);
    term_.OpenOn(fd_, fd_, "xterm-256color");
  }
  ~NullTerminal() {
    term_.Close();
    close(fd_);
  }
  zd::CursesTerminal& Get() { return term_; }

 private:
  zd::CursesTerminal term_;
  int fd_ = -1;
};

void BM_PresentOneCellChanged(benchmark::State& state) {
  zd::TextScreen screen;
  screen.Clear(0x17);
  screen.Write(1, 1, " Files  Data  Horoscope  Charts  Predict  Time  Other", 0x70);
  NullTerminal term(screen);
  term.Get().Present(screen);
  uint8_t ch = 'a';
  for (auto _ : state) {
    screen.Put(12, 40, ch, 0x1E);
    ch = ch == 'a' ? 'b' : 'a';
    term.Get().Present(screen);
  }
}
BENCHMARK(BM_PresentOneCellChanged);

// A menu move: one status-line text and one highlighted item rewritten.
void BM_PresentMenuMove(benchmark::State& state) {
  zd::TextScreen screen;
  screen.Clear(0x17);
  NullTerminal term(screen);
  term.Get().Present(screen);
  int item = 0;
  for (auto _ : state) {
    screen.Write(3 + item, 4, "Load          F2", 0x1F);
    item = (item + 1) % 7;
    screen.Write(3 + item, 4, "Load          F2", 0x70);
    screen.Write(25, 13, item % 2 ? "Load an astrological file from disk    "
                                  : "Save current data to disk              ", 0x1F);
    term.Get().Present(screen);
  }
}
BENCHMARK(BM_PresentMenuMove);

void BM_PresentWholeScreenChanged(benchmark::State& state) {
  zd::TextScreen screen;
  NullTerminal term(screen);
  term.Get().Present(screen);
  uint8_t ch = 'a';
  for (auto _ : state) {
    screen.Fill(1, 1, 25, 80, ch, 0x1E);
    ch = ch == 'a' ? 'b' : 'a';
    term.Get().Present(screen);
  }
}
BENCHMARK(BM_PresentWholeScreenChanged);

}  // namespace
