// The three dialogs that change the settings kept in zd.ini: Orbs (orbs, harmonic number and
// screen mode), Directory (the default directory of chart and batch files) and Colours.
#pragma once

#include "core/program.h"

namespace zd {

// Asks the major and minor orbs, the harmonic number and the screen mode; a blank answer
// stands for 7, 2, 9 and CGA. Writes the settings in the one-line form and reads them back.
void OrbsDialog(Program& p);

// Asks the default directory. Returns false when the answer is blank (nothing changes and
// the menu bar is left as it is). A directory that does not exist is reported and the old
// one kept; one that exists is written to the settings.
bool DirectoryDialog(Program& p);

// Asks the foreground and background colours. Returns false when the foreground answer is
// blank (nothing changes); otherwise sets the colour settings, writes them and leaves the
// main screen to be redrawn.
bool ColoursDialog(Program& p);

}  // namespace zd
