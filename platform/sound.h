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

}  // namespace zd
