#include "engine/source.h"

#include "engine/positions.h"
#include "engine/sunmoon.h"

namespace zd {

namespace {

class ClassicSource final : public PositionSource {
 public:
  MomentSky Sky(double) override { return {}; }
  VernalPoint VernalPointAndNode(double T0, double) override {
    return {SyneticVernalPoint(T0), false};
  }
  EphemerisUsed Bodies(Chart& chart) override {
    ComputePositions(chart);
    return EphemerisUsed::kClassic;
  }
  double SunLongitude(double jdUt) override { return SunPosition(jdUt).Longitude; }
};

}  // namespace

PositionSource& ClassicPositions() {
  static ClassicSource source;
  return source;
}

}  // namespace zd
