// Where the calculation sequence takes a chart's bodies from: one question with two
// answers, the classic series of this engine (ClassicPositions) and the precise ephemeris
// of its own library. The sequence asks the source for the sky of the houses, the vernal
// point and node, and the bodies, in that order, each for the chart moment.
#pragma once

#include "engine/calendar.h"
#include "engine/chart.h"
#include "engine/houses.h"

namespace zd {

class PositionSource {
 public:
  virtual ~PositionSource() = default;

  // Given: jdUt, the Julian day (UT) of the chart moment.
  // Returned: the apparent sidereal time and true obliquity for the angles and houses, or
  // given == false for the classic formulas of T and UT.
  virtual MomentSky Sky(double jdUt) = 0;

  // Given: T0, Julian centuries of 0h UT of the chart date; jdUt, the chart moment.
  // Returned: SVP (degrees of the last sign) and Node (degrees; the classic node is a
  // remainder of 360 that keeps its sign, a precise one lies in [0, 360)). svpFromSource
  // says the SVP is the source's own zero point, which the year-based SVP of mode letter
  // "R" does not replace.
  struct VernalPoint {
    SvpNode svpNode;
    bool svpFromSource = false;
  };
  virtual VernalPoint VernalPointAndNode(double T0, double jdUt) = 0;

  // Reads and writes what ComputePositions does (chart.times.JD of 0h UT, savedUtOver24,
  // DaysSince1980 in; JD of the moment, T, T2, T3, the Sun's values and Positions 1..10
  // out). Returns the ephemeris that computed the bodies.
  virtual EphemerisUsed Bodies(Chart& chart) = 0;

  // Bodies, and the chart's six house systems as ComputeHouseSystems gives them afterwards
  // from HouseInputOf(chart, chart.times.T, chart.record.houseUt) and the angles of the
  // position table. A source may compute the two together.
  virtual EphemerisUsed BodiesAndHouses(Chart& chart, HouseSystems& houses);

  // The Sun's apparent longitude at jdUt, degrees [0, 360) (the solar return's search).
  virtual double SunLongitude(double jdUt) = 0;
};

// The classic series: the sidereal time and obliquity of the house code, the synetic
// vernal point and mean node of 0h UT, ComputePositions and SunPosition. Stateless; one
// instance serves everyone.
PositionSource& ClassicPositions();

}  // namespace zd
