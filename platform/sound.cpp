#include "platform/sound.h"

namespace zd {

int RecordingSound::WarningBeeps() const {
  int n = 0;
  for (size_t i = 0; i + 1 < played.size(); ++i)
    if (played[i].hertz > 290 && played[i].hertz < 297 && played[i + 1].hertz > 390 &&
        played[i + 1].hertz < 394) {
      ++n;
      ++i;
    }
  return n;
}

int RecordingSound::PlainBeeps() const {
  int n = 0;
  for (const auto& p : played)
    if (p.hertz == 0) ++n;
  return n;
}

}  // namespace zd
