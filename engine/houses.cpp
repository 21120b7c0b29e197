// Ascendant, midheaven and the cusps of Placidus, Regiomontanus, Campanus, Porphyry,
// Morinus and Equal. Trigonometry in radians with the system's Pi; "reduce" removes
// whole turns toward zero (Remainder360), so a negative RAMC stays negative.
#include "engine/houses.h"

#include "engine/internal/house_lanes.h"

namespace zd {

HouseAngles ComputeHouseAngles(const HouseInput& in) {
  return AnglesOfSky(FormSky(in));
}

ZD_VECTOR_CLONES HouseSystems ComputeHouseSystems(const HouseInput& in, double ascendant,
                                                  double midheaven) {
  const Sky s = FormSky(in);
  PlacidusLanes placidus = PlacidusStart(s, in.placidusPasses, in.placidusTolerance);
  HouseSystems out;
  SystemsOfSky(s, placidus, ascendant, midheaven, out);
  return out;
}

// One input for both: the sky is formed once.
ZD_VECTOR_CLONES HouseSystems ComputeHouseSystems(const HouseInput& in) {
  const Sky s = FormSky(in);
  const HouseAngles angles = AnglesOfSky(s);
  PlacidusLanes placidus = PlacidusStart(s, in.placidusPasses, in.placidusTolerance);
  HouseSystems out;
  SystemsOfSky(s, placidus, angles.ascendant, angles.midheaven, out);
  return out;
}

namespace house_work {

// Out of line: one copy of each step for the positions driver's calls.
ZD_VECTOR_CLONES [[gnu::noinline]] void Start(const HouseInput& in, Sky& sky,
                                              PlacidusLanes& placidus) {
  sky = FormSky(in);
  placidus = PlacidusStart(sky, in.placidusPasses, in.placidusTolerance);
}

ZD_VECTOR_CLONES [[gnu::noinline]] void Pass(const Sky& sky, PlacidusLanes& placidus) {
  PlacidusPass(sky, placidus);
}

ZD_VECTOR_CLONES [[gnu::noinline]] void Finish(const Sky& sky, PlacidusLanes& placidus,
                                               double ascendant, double midheaven,
                                               HouseSystems& out) {
  SystemsOfSky(sky, placidus, ascendant, midheaven, out);
}

}  // namespace house_work

}  // namespace zd
