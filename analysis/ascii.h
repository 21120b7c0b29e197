// The ASCII document: the tropical details report, the natal aspect grid and the sidereal
// details report written one after the other into a .DOC text file.
#pragma once

#include <string>
#include <string_view>

#include "core/program.h"

namespace zd {

// The document name for a typed name (trailing blanks removed) and ".DOC".
std::string DocumentName(std::string_view directory, std::string_view typed);

// Command 25. Asks "Filename" (eight characters); blank or Esc ends the command. The three
// reports are built in memory and the document is written in one piece at the end
// (replacing an earlier one of the same name only once complete): a failure to write
// raises the error trap with its reason and leaves no half-written document.
void AsciiOutput(Program& p);

}  // namespace zd
