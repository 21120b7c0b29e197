// The file selector: lists the files that match a pattern in a framed grid, moves a
// highlight with the cursor keys and returns the chosen file's path. Beside it, the two
// small path tests other commands use: the directory test and the legal-name test.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "core/program.h"

namespace zd {

inline constexpr int kSelectorMaxNames = 60;

// The directory test: true when the working directory can be changed to `path` (it is
// then changed back). A trailing "\" is dropped from the path first, in place, when the
// path is longer than three characters (so the root "C:\" keeps it).
bool DirectoryTest(const FileSystem& fs, std::string& path);

// The legal-name test: false when the name holds one of / \ [ ] : | < > + = ; , " or a
// character with a code from 0 to 32; otherwise, with a dot, false when more than eight
// characters stand before the (first) dot or more than three after it; without a dot,
// false when longer than eight characters. The wildcards * and ? are legal.
bool LegalName(std::string_view name);

// A pattern with "\" after a bare drive and colon ("C:" -> "C:\", "C:*.DAT" -> "C:\*.DAT").
std::string NormalisePattern(std::string_view pattern);

// The grid of n names: r rows (n div 4 + 1, kept within 5..15) ending at row 21.
struct SelectorGrid {
  int rows;      // r
  int firstRow;  // 21 - r: the window's top row
};
SelectorGrid GridFor(int n);
// Screen row and column of entry k (1..n) of a grid whose window starts at firstRow.
int GridRow(int firstRow, int k);
int GridColumn(int k);

// The title written on the window's top frame: a blank, the directory (with "\" added
// when it is longer than three characters) and the name part, in upper case; a title
// longer than 50 characters is cut to 49 and a blank.
std::string SelectorTitle(std::string_view directory, std::string_view namePart);

// Select file: returns the chosen file as its directory in upper case, "\" and the name,
// or "" when the user pressed Esc or a message ("Illegal drive or directory", "Not a legal
// filename", "No match found") was shown. One match is chosen without showing a window.
// The names are listed sorted (letter case ignored): the host's directory order is not
// the order the files were written, so sorting gives a stable, readable list; with more
// than sixty matches the first sixty of that order are listed. The working directory is
// the same after the call as before, also when an error leaves the selector.
std::string SelectFile(Program& p, std::string_view pattern, uint8_t windowAttr,
                       uint8_t highlightAttr);

}  // namespace zd
