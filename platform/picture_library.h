// libchafa (and GLib with it) is loaded when the first picture needs it, not when the
// program starts, so that the command-line modes that draw nothing (--version, --chart)
// start without it. The program's chafa calls reach the library through forwarders of
// the same names (picture_library.cpp). cairo and pango are loaded the same way, at the
// first PDF or PNG wheel (cairo_library.h).
#pragma once

#include <string>

namespace zd {

// Loads the library once; false, with the loader's reason, when it cannot be loaded. The
// modes that draw call it before they start, so that a missing library is reported
// before the terminal is taken over.
bool LoadPictureLibrary(std::string& why);

// The same for cairo and pango, which the PDF and PNG writers check before they draw.
bool LoadDrawingLibrary(std::string& why);

// The address of a function of cairo, pango or GLib's objects, through the loaded
// libraries. Should one be missing, the program ends with the loader's reason, as it
// would have ended had the libraries been linked.
void* DrawingSymbol(const char* name);

}  // namespace zd
