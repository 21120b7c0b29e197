#include "files/utilities.h"

#include "core/inputfield.h"
#include "core/prompts.h"
#include "core/text.h"
#include "files/chartfile.h"
#include "files/selector.h"

namespace zd {

void FileUtilities(Program& p) {
  const uint8_t win = WindowAttr(p);
  p.windows.Open(6, 40, 4, 25, win, 2, 2, 0);
  p.screen.Write(7, 42, "1. Rename a DAT file", win);
  p.screen.Write(8, 42, "2. Rename a BCH file", win);

  const Key key = p.keyboard.Wait();
  if (!key.extended && (key.code == '1' || key.code == '2')) {
    const bool chart = key.code == '1';
    const std::string dir = DefaultDirectory(p.settings);
    const std::string chosen =
        SelectFile(p, JoinPath(dir, chart ? "*.dat" : "*.bch"), win, HighlightAttr(p));
    p.files.currentFile = chosen;
    if (!chosen.empty() && chosen != "\x1b") {
      p.windows.Open(9, 29, 3, 12, win, 2, 2, 0);
      p.screen.Write(9, 32, "New Name", win);
      for (;;) {
        const std::string typed = EditAt(p, 10, 31, 8, "", RefusedInBaseName);
        if (AllBlank(typed)) break;
        std::string base = TrimRight(typed);
        base.erase(0, base.find_first_not_of(' '));
        if (!LegalBaseName(base)) {
          WarningBeep(p);
          continue;
        }
        p.run.activity = Activity::kRename;
        p.fs.Rename(chosen, JoinPath(dir, base + (chart ? ".DAT" : ".BCH")));
        p.run.activity = Activity::kNone;
        break;
      }
      p.windows.Close();
    }
  }
  p.windows.Close();
}

}  // namespace zd
