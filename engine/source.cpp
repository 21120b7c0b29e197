/*
 * Answers the calculation sequence from the classic series by forwarding to the engine's own
 * routines. Bodies and houses are computed together when the classic sky applies, otherwise one
 * after the other through the base class.
 */
#include "engine/source.h"

#include "engine/positions.h"
#include "engine/sequence.h"
#include "engine/sunmoon.h"

namespace zd {

namespace {

class ClassicSource final : public PositionSource {
 public:
  MomentSky Sky(double) override { return {}; }
  VernalPoint VernalPointAndNode(double T0, double) override {
    // false lets mode letter R put its year-based SVP in place of this one.
    return {SyneticVernalPoint(T0), false};
  }
  EphemerisUsed Bodies(Chart& chart) override {
    ComputePositions(chart);
    return EphemerisUsed::kClassic;
  }
  EphemerisUsed BodiesAndHouses(Chart& chart, HouseSystems& houses) override {
    // A transit keeps its radix's sky, which a precise radix gives.
    if (chart.times.sky.given) return PositionSource::BodiesAndHouses(chart, houses);
    ComputePositionsAndHouses(chart, houses);
    return EphemerisUsed::kClassic;
  }
  double SunLongitude(double jdUt) override { return SunPosition(jdUt).Longitude; }
};

}  // namespace

EphemerisUsed PositionSource::BodiesAndHouses(Chart& chart, HouseSystems& houses) {
  // Must run first: it moves times.T from 0h UT to the chart moment, which the house input reads
  // next.
  const EphemerisUsed used = Bodies(chart);
  houses = ComputeHouseSystems(HouseInputOf(chart, chart.times.T, chart.record.houseUt),
                               chart.tables.Positions[kAscendant], chart.tables.Positions[kMC]);
  return used;
}

PositionSource& ClassicPositions() {
  static ClassicSource source;
  return source;
}

}  // namespace zd
