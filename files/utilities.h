// The file utilities: rename a chart data file (".DAT") or a batch file (".BCH") in the
// default directory.
#pragma once

#include "core/program.h"

namespace zd {

// Utilities (command 160): the window with "1. Rename a DAT file" and "2. Rename a BCH
// file", a key, the selector, the "New Name" dialog and the rename. The selector's result
// becomes the current file name. A new name that is taken raises the error trap's "Same
// name exists" (the rename activity). Every window it opens is closed when it returns.
// The new name takes only characters a file name may hold, so it stays in the directory.
void FileUtilities(Program& p);

}  // namespace zd
