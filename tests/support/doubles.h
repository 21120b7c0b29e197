// Test doubles of the platform services: a scripted keyboard, and a sound, printer and
// command interpreter that record what they were asked to do.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/interpreter.h"
#include "platform/keyboard.h"
#include "platform/printer.h"
#include "platform/sound.h"

namespace zd {

// Thrown by the scripted keyboard when a test's script has no more keys.
struct ScriptEnded {};

// A keyboard for tests, fed a script: plain characters stand for themselves; names in
// braces are special keys: {Enter} {Esc} {Bksp} {Up} {Down} {Left} {Right} {Home} {End}
// {PgUp} {PgDn} {Ins} {Del} {CtrlEnd} {CtrlC} {CtrlQ} {F1}..{F10} {Alt-F} (any letter) {Space};
// {{ is a literal brace.
// {Click:R,C} is a click of the left mouse button on row R, column C. {Idle} is a moment
// with no key: a read with a timeout returns nothing, a read that waits for a key goes on
// to the next one, as a real keyboard does.
class ScriptedKeyboard : public Keyboard {
 public:
  explicit ScriptedKeyboard(std::string_view script = {}) { Add(script); }
  void Add(std::string_view script);
  void AddKey(Key k) { keys_.push_back(k); }
  std::optional<Key> Next(int timeoutMs) override;
  size_t Remaining() const { return keys_.size() - pos_; }
  // With a screen to watch, each read first keeps the screen's rows (code page 437, one
  // line each) in `seen`, so a
  // test can look at what the user saw when each key was asked for.
  void Watch(const TextScreen* screen) { watched_ = screen; }
  std::vector<std::string> seen;

 private:
  const TextScreen* watched_ = nullptr;
  std::vector<Key> keys_;
  size_t pos_ = 0;
};

// The {Idle} mark of a script.
inline constexpr Key kIdleMark{true, 0xFF, 0xFF, 0xFF};

// Parses one script into keys (see ScriptedKeyboard).
std::vector<Key> ParseKeyScript(std::string_view script);

// Records what was played, for tests.
class RecordingSound : public Sound {
 public:
  struct Played {
    double hertz;  // 0 for the plain beep
    int milliseconds;
  };
  void Note(double hertz, int milliseconds) override { played.push_back({hertz, milliseconds}); }
  void PlainBeep() override { played.push_back({0, 0}); }
  std::vector<Played> played;
  // Number of warning beeps (two-note pairs starting on D) heard so far.
  int WarningBeeps() const;
  int PlainBeeps() const;
};

// Records the jobs, for tests; with `failure` set every job throws RunError(kDevice).
class RecordingPrinter : public Printer {
 public:
  void PrintJob(const std::vector<std::string>& lines, bool lastLineEnded = true) override;
  std::vector<std::vector<std::string>> jobs;
  std::vector<bool> lastLineEnded;  // per job
  std::optional<std::string> failure;
};

// Records the runs, for tests.
class RecordingInterpreter : public CommandInterpreter {
 public:
  void Run(const std::string& notice) override { notices.push_back(notice); }
  std::vector<std::string> notices;
};

}  // namespace zd
