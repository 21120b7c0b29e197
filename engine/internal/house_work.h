// The house systems computed with the bodies: the positions driver starts them, runs
// their Placidus passes between its own steps and finishes them, through the three
// out-of-line steps below (houses.cpp): one copy of each, the houses' own code.
#pragma once

#include "engine/houses.h"
#include "engine/internal/fasttrig.h"

namespace zd::house_work {

using fast::MaskOf;
using fast::Quad;

// Values every system needs, formed once per call.
struct Sky {
  double ramc;  // degrees, as reduced (may be negative)
  double r;     // RAMC in radians
  double sinR, cosR;
  double eps;  // obliquity, degrees
  double cosEps, sinEps, tanEps;
  double tanPhi, cosPhi;  // of the latitude with its sign
};

// Placidus. Each intermediate cusp comes from a semi-arc iteration with a start offset,
// a divisor and a side of the horizon, run for `passes` passes (the classic theory: 10);
// with a tolerance above 0 the passes stop once none moves a cusp by that much. A cusp
// moves at most 1 / cos(obliquity) times its hour angle, which is what is compared. The
// four iterations are the four lanes of one vector, cusps 5, 6, 2 and 3 (5 and 6 face
// 11 and 12, above the horizon). Beyond the polar circles the cosine of the semi-arc
// leaves [-1, 1]: that cusp and its opposite have no value.
struct PlacidusLanes {
  Quad h;              // hour angles of cusps 5, 6, 2 and 3 (no meaning where lost)
  Quad base;           // RAMC above the horizon, RAMC + Pi below it
  Quad sideTanEps;     // tan eps, negated above the horizon
  double halfTanPhi;   // tan phi / 2
  MaskOf<Quad> ok;     // the semi-arc exists
  // The sine's reduction of the last pass: the whole number of quarter turns, its parts
  // of the quarter turn, the quadrant; from the third pass on a pass takes them first.
  Quad n, nHead, nTail;
  fast::BitsOf<Quad> quadrant;
  int passesDone;
  int passesLeft;
  bool untilStill;    // stop once no cusp moves by more than the tolerance
  bool withinRange;   // every hour angle is within the sine's fast range, pass after pass
  double stepLimit;   // radians of hour angle
};

// The sky of `in` and its Placidus iteration, no pass run yet.
void Start(const HouseInput& in, Sky& sky, PlacidusLanes& placidus);
// One Placidus pass, if any is left.
void Pass(const Sky& sky, PlacidusLanes& placidus);
// The passes left, then the six systems from the ascendant and midheaven.
void Finish(const Sky& sky, PlacidusLanes& placidus, double ascendant, double midheaven,
            HouseSystems& out);

}  // namespace zd::house_work
