// The ephemeris options of the chart and wheel modes: --ephemeris, --node, --ayanamsa.
#pragma once

#include <string>

#include "cli/command_line.h"
#include "precise/precise.h"

namespace zd {

struct EphemerisChoice {
  bool named = false;    // --ephemeris was given (the output then names the ephemeris)
  bool precise = false;  // --ephemeris precise
  PreciseOptions options;
};

// Reads the three options (the parser has checked their values). false with `error` when
// --node or --ayanamsa come without --ephemeris precise.
bool ReadEphemerisChoice(const Invocation& inv, EphemerisChoice& choice, std::string& error);

}  // namespace zd
