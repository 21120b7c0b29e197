// The program without a terminal, for the modes that run a workstation function on a
// chart file (the wheel picture, the reports, the conversion): services that nobody uses
// for real, the settings and the name tables of the working directory or the installation.
#pragma once

#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "core/program.h"
#include "files/chartfile.h"
#include "platform/filesystem.h"
#include "platform/graphics.h"
#include "platform/printer.h"
#include "platform/screen.h"
#include "platform/windows.h"

namespace zd {

// Nothing is typed, heard, printed or run: the keys of `script` come first, then every
// wait for a key is answered with Esc. The screen as it was at the first wait after the
// script (a report waiting to be read) is kept, one text a row.
// The screen's rows as texts (code page 437).
std::vector<std::string> ScreenRows(const TextScreen& screen);

struct NoKeyboard : Keyboard {
  const TextScreen* screen = nullptr;
  std::deque<Key> script;
  std::vector<std::string> firstWait;
  std::optional<Key> Next(int) override {
    if (!script.empty()) {
      const Key k = script.front();
      script.pop_front();
      return k;
    }
    if (screen != nullptr && firstWait.empty()) firstWait = ScreenRows(*screen);
    return Key::Char(keys::kEsc);
  }
};
struct NoSound : Sound {
  void Note(double, int) override {}
  void PlainBeep() override {}
};
struct NoPrinter : Printer {
  void PrintJob(const std::vector<std::string>&, bool = true) override {}
};
struct NoInterpreter : CommandInterpreter {
  void Run(const std::string&) override {}
};

struct Headless {
  TextScreen screen;
  WindowManager windows{screen};
  NoKeyboard keyboard;
  NoSound sound;
  FileSystem fs;
  GraphicsScreen graphics;
  NoInterpreter interpreter;
  NoPrinter printer;
  Program p{Services{screen, windows, keyboard, sound, fs, graphics, interpreter, printer}};
  Headless() { keyboard.screen = &screen; }
};

// A whole file as bytes; false when it cannot be read.
bool ReadWholeFile(const std::string& path, std::string& text);

// Reads of bare file names that the working directory lacks go to the first data folder
// that holds zd2.arr, as in the workstation.
void UseInstallData(Headless& h, const std::vector<std::string>& dataDirs);

// The settings (zd.ini) of the working directory, else of the first data folder holding
// them, else the shipped ones.
void LoadHeadlessSettings(Headless& h, const std::vector<std::string>& dataDirs);

// The name tables (zd2.arr) likewise; false with `error` when none can be read whole.
bool LoadHeadlessNames(Headless& h, const std::vector<std::string>& dataDirs, std::string& error);

// A chart file read and parsed; false with `error` ("cannot be read", or the parser's reason).
bool ReadChartFileAt(const std::string& path, ChartFileData& data, std::string& error);

}  // namespace zd
