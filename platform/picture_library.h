// libchafa (and GLib with it) is loaded when the first picture needs it, not when the
// program starts, so that the command-line modes that draw nothing (--version, --chart)
// start without it. The program's chafa calls reach the library through forwarders of
// the same names (picture_library.cpp).
#pragma once

#include <string>

namespace zd {

// Loads the library once; false, with the loader's reason, when it cannot be loaded. The
// modes that draw call it before they start, so that a missing library is reported
// before the terminal is taken over.
bool LoadPictureLibrary(std::string& why);

}  // namespace zd
