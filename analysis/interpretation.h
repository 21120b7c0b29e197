// Predict > Western: a written interpretation of the radix from the interpretation texts:
// the Sun, Moon and ascendant signs, each body in its sign and house, and the major aspects
// within the major orb, strongest first. The texts are data (interp.txt, UTF-8, in the form
// of analysis/textdata.h); docs/interpretation.md describes its sections.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "analysis/textdata.h"
#include "engine/chart.h"

namespace zd {

inline constexpr const char* kInterpretationFile = "interp.txt";

// Reads the texts. Besides the form's own checks, a placeholder ("{meaning}") must be one
// the program fills and every "{" must be closed on the same entry. False with the file's
// name and line in `error`.
bool ParseInterpretation(std::string_view text, std::string_view fileName, TextSections& texts,
                         std::string& error);

// A major aspect between two chart points.
struct MajorAspect {
  int a = 0, b = 0;  // points 1..12, a < b (never the ascendant with the midheaven)
  int angle = 0;     // 0, 90, 120, 180
  double orb = 0;    // degrees from exact, below the major orb
};
// The major aspects of the tropical Positions within `majorOrb` (strictly), the smallest
// orb first.
std::vector<MajorAspect> MajorAspects(const double (&positions)[kBodies + 1], int majorOrb);

// The house 1..12 of a longitude among twelve cusps (cusp[1..12]).
int HouseOf(double longitude, const double (&cusp)[13]);

// The interpretation as UTF-8 lines, paragraphs wrapped to `width` characters and parted by
// empty lines. A paragraph whose text or any of whose parts the texts lack is left out.
// The houses are Placidus; beyond the polar circles, where Placidus has no cusps, Porphyry
// (built on the same ascendant and midheaven), and the text says so.
std::vector<std::string> InterpretationLines(const Chart& chart, int majorOrb,
                                             const TextSections& texts, size_t width = 74);

}  // namespace zd
