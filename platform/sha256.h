// SHA-256 of a byte string, as lower-case hexadecimal (the form sha256sum prints).
#pragma once

#include <set>
#include <string>
#include <string_view>

namespace zd {

std::string Sha256Hex(std::string_view bytes);

// The hashes of a list in sha256sum's form ("HEX  NAME" a line; "#" lines are comments).
// Only well-formed lines count: 64 hexadecimal digits (either case, kept in lower case),
// then a blank. Anything else is passed over, so a damaged list only loses its bad lines.
std::set<std::string> ParseShippedHashes(std::string_view text);

}  // namespace zd
