// The on-line help: one framed screen opened by F1 from the menu bar, the abbreviations and
// quick keys in its upper half, the commands of the open menu in its lower half.
#pragma once

#include "core/program.h"

namespace zd {

// Does nothing while a chart wheel is on the screen; otherwise shows the help for the open
// menu (p.menu.index), reads keys until Esc and closes the window.
void ShowHelp(Program& p);

}  // namespace zd
