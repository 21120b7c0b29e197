// Hand-run check of the real terminal: draws frames, code page 437 symbols and the sixteen
// colours, and lists the keys it decodes. 'q' ends it; 's' runs a shell escape; 'b' beeps;
// 'x' exits at once, 'z' crashes.
// Built outside the default build: cmake --build BUILD --target term_demo
// and run in tmux: tmux new -d -s t -x 80 -y 25 BUILD/term_demo
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <string>

#include "platform/screen.h"
#include "platform/terminal.h"
#include "platform/terminal_sound.h"

int main() {
  zd::TextScreen screen;
  zd::CursesTerminal term(screen);
  zd::TerminalSound sound;
  term.Open();
  screen.Clear(0x17);
  const uint8_t frame = zd::MakeAttr(15, 1);
  screen.Put(2, 2, 201, frame);
  screen.Put(2, 79, 187, frame);
  screen.Put(24, 2, 200, frame);
  screen.Put(24, 79, 188, frame);
  for (int c = 3; c < 79; ++c) {
    screen.Put(2, c, 205, frame);
    screen.Put(24, c, 205, frame);
  }
  for (int r = 3; r < 24; ++r) {
    screen.Put(r, 2, 186, frame);
    screen.Put(r, 79, 186, frame);
  }
  screen.Write(1, 1, " Files  Data  Horoscope  Charts  Predict  Time  Other", zd::MakeAttr(0, 7));
  std::string sym = "Symbols: ";
  for (int ch : {17, 24, 25, 27, 186, 217, 218, 191, 192, 196, 179, 248, 227, 171}) {
    sym += static_cast<char>(ch);
    sym += ' ';
  }
  screen.Write(4, 5, sym, frame);
  for (int fg = 0; fg < 16; ++fg) screen.Write(6, 5 + fg * 4, " Ab ", zd::MakeAttr(fg, 0));
  for (int bg = 0; bg < 8; ++bg) screen.Write(7, 5 + bg * 4, " Ab ", zd::MakeAttr(15, bg));
  screen.Write(8, 5, "blinking", zd::MakeAttr(28, 1));
  std::deque<std::string> log;
  int count = 0;
  for (;;) {
    auto k = term.Next(500);
    if (!k) continue;
    ++count;
    char buf[64];
    std::snprintf(buf, sizeof buf, "%3d: %s %3d", count, k->extended ? "Scan" : "Char", k->code);
    log.push_front(buf);
    if (log.size() > 12) log.pop_back();
    for (size_t i = 0; i < 12; ++i) {
      std::string line = i < log.size() ? log[i] : "";
      line.resize(20, ' ');
      screen.Write(10 + static_cast<int>(i), 5, line, frame);
    }
    screen.Locate(22, 5 + count % 20);
    screen.ShowCursor(true);
    if (!k->extended && k->code == 'q') break;
    if (!k->extended && k->code == 'x') std::exit(3);  // exit without the destructor
    if (!k->extended && k->code == 'z') {                // a real crash
      volatile int* p = nullptr;
      *p = 1;
    }
    if (!k->extended && k->code == 'b') {
      sound.Note(293.7, 62);
      sound.Note(392, 62);
    }
    if (!k->extended && k->code == 's') {
      term.Suspend();
      std::printf("Type EXIT to return to ZD\n");
      std::system("/bin/sh");
      term.Resume();
    }
  }
  return 0;
}
