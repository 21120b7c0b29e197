// The precise ephemeris against an independent theory, so that a wrong frame (mean instead
// of true equinox, geometric instead of apparent, TT taken for UT) cannot pass unseen.
//
// Reference: PyEphem 4.1.4 (Debian python3-ephem; VSOP87 planets, ELP2000 Moon), 400
// random UT moments of 1900 to 2100 written by tools/make_pyephem_table.py into
// tests/pyephem_apparent.h. PyEphem's astrometric places (J2000, light time) are put into
// the apparent frame of the true equinox of date there: precessed to the mean equinox of
// date by PyEphem itself, then the annual aberration (-20.49552" cos(sun - lon) / cos lat,
// every body but the Moon) and the nutation in longitude (the nine largest IAU 1980 terms)
// added. PyEphem takes the date as UT and applies its own Delta T, which the table holds:
// the two are compared at the same dynamical time, the precise positions taken at
// UT + (PyEphem's Delta T - the library's) (the two Delta T models part by up to two
// minutes of time near 2100, an arc minute of the Moon; the library's own Delta T is
// checked against swetest in precise_test.cpp).
//
// The classic series is measured against the same table beside it: its largest
// differences show what the precise mode is for.
#include <gtest/gtest.h>
#include <swephexp.h>

#include <algorithm>

#include "precise/precise.h"
#include "tests/precise_rig.h"
#include "tests/pyephem_apparent.h"

namespace zd {
namespace {

using precise_rig::ChartAt;
using precise_rig::Difference;

TEST(PreciseEphemeris, AgreesWithPyEphemWithinAnArcMinute) {
  PreciseSource source;
  const char* names[] = {"Sun",     "Moon",   "Mercury", "Venus",   "Mars",
                         "Jupiter", "Saturn", "Uranus",  "Neptune", "Pluto"};
  double precise[kPluto + 1] = {}, classic[kPluto + 1] = {};
  const precise_rig::Place greenwich{51 * 60 + 29, 0};
  for (const pyephem::ApparentCase& c : pyephem::kApparent) {
    const precise_rig::Moment m{c.day, c.month, c.year, c.hour, c.minute};
    Chart p = ChartAt(m, greenwich, &source);
    const Chart k = ChartAt(m, greenwich, nullptr);
    ASSERT_EQ(p.times.ephemeris, EphemerisUsed::kPrecise);
    char error[AS_MAXCH] = "";
    const double libraryDeltaT = swe_deltat_ex(p.times.JD, SEFLG_SWIEPH, error) * 86400;
    p.times.JD += (c.deltaT - libraryDeltaT) / 86400;
    p.times.savedUtOver24 = 0;
    ASSERT_EQ(source.Bodies(p), EphemerisUsed::kPrecise);
    for (int body = kSun; body <= kPluto; ++body) {
      const double expected = c.lon[body - 1];
      const double d = std::abs(Difference(p.tables.Positions[body], expected));
      EXPECT_LT(d, 1 / 60.0) << p.record.dateText << " " << p.record.timeText << " "
                             << names[body - 1];
      precise[body] = std::max(precise[body], d);
      classic[body] = std::max(classic[body], std::abs(Difference(k.tables.Positions[body], expected)));
    }
  }
  std::printf("largest differences from PyEphem 1900-2100 (precise, arc seconds | classic):\n");
  for (int body = kSun; body <= kPluto; ++body) {
    std::printf("  %-8s %8.3f\" | %8.1f\" (%.4f deg)\n", names[body - 1], precise[body] * 3600,
                classic[body] * 3600, classic[body]);
  }
  // The classic theory's fixed orbit of Pluto is a degree off by 1900 or 2100.
  EXPECT_GT(classic[kPluto], 0.5);
}

}  // namespace
}  // namespace zd
