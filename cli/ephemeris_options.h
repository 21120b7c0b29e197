// The ephemeris options of the modes that compute or load charts: --ephemeris, --node,
// --ayanamsa.
#pragma once

#include <cstdio>
#include <string>

#include "cli/command_line.h"
#include "core/program.h"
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

// That refusal on standard error ("HEAD: --node and --ayanamsa need ..."); true when refused.
bool EphemerisRefused(const Invocation& inv, const char* head, std::FILE* err);

// A program of a mode (no preferences file is read) set to compute with the choice: its
// chart files are recomputed from their stored JD in precise mode, as a load is.
void ChooseEphemeris(Program& p, bool precise, const PreciseOptions& options);

// At the end of a mode: the precise source's one notice (its data files are missing) on
// standard error.
struct EphemerisNotice {
  PreciseSource* source;
  const char* head;
  std::FILE* err;
  ~EphemerisNotice() {
    if (!source) return;
    const std::string text = source->TakeNotice();
    if (!text.empty()) std::fprintf(err, "%s: %s\n", head, text.c_str());
  }
};

}  // namespace zd
