// A whole program on the virtual screen with the test doubles: the scripted keyboard (its
// clicks turned into keys as in the real program), recording sound, interpreter and
// printer, the real file system and an in-memory graphics screen. Tests, fuzz harnesses
// and benchmarks all build their Program so.
#pragma once

#include "core/program.h"
#include "platform/clickkeys.h"
#include "platform/filesystem.h"
#include "platform/graphics.h"
#include "platform/screen.h"
#include "platform/windows.h"
#include "tests/support/doubles.h"

namespace zd::test {

struct TestProgram {
  TestProgram();
  TestProgram(const TestProgram&) = delete;
  TestProgram& operator=(const TestProgram&) = delete;

  TextScreen screen;
  WindowManager windows{screen};
  ScriptedKeyboard keyboard;
  ClickKeys keys{keyboard};  // clicks in the script become keys as in the real program
  RecordingSound sound;
  FileSystem fs;
  GraphicsScreen graphics;
  RecordingInterpreter interpreter;
  RecordingPrinter printer;
  Program program{Services{screen, windows, keys, sound, fs, graphics, interpreter, printer}};
};

}  // namespace zd::test
