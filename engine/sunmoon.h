// The Sun from a Keplerian orbit with small periodic corrections, and the Moon from its
// mean elements with fifty periodic terms and the nutation in longitude.
//
// Reference: J. Meeus, Astronomical Formulae for Calculators (Willmann-Bell): the Sun's
// mean elements of Newcomb's theory of the Sun with the periodic corrections given there,
// and the Moon's mean elements and periodic terms abridged from Brown's lunar theory,
// with the principal term of the nutation in longitude.
#pragma once

namespace zd {

// What SunPosition leaves for the rest of the calculation. Angles in degrees.
struct SunResult {
  double T = 0, T2 = 0, T3 = 0;  // Julian centuries of the moment, its square and cube
  double Longitude = 0;          // apparent geocentric longitude, [0, 360)
  double TrueLongitude = 0;      // before the final correction; NOT reduced
  double L = 0;                  // mean longitude, not reduced
  double M = 0;                  // mean anomaly, [0, 360)
  double R = 0;                  // Earth-Sun distance, astronomical units
};

// The Sun for the moment jd (0h JD plus UT / 24). Recomputes T from jd.
SunResult SunPosition(double jd);

// SunPosition in two halves, so that a caller can solve the Sun's Kepler equation side by
// side with the planets': SunPosition(jd) is SunFromAnomaly(s, E) with s =
// SunMeanElements(jd) and E from ten passes of E = s.keplerFactor * sin E + s.M (degrees),
// starting at s.M.
struct SunElements {
  double T = 0, T2 = 0, T3 = 0;
  double L = 0;             // mean longitude, not reduced
  double M = 0;             // mean anomaly, [0, 360)
  double e = 0;             // eccentricity of the Earth's orbit
  double keplerFactor = 0;  // 180 e / Pi
};
SunElements SunMeanElements(double jd);
SunResult SunFromAnomaly(const SunElements& elements, double eccentricAnomaly);

// SunFromAnomaly once more in two parts, so that a caller can take the true anomaly
// from a vector lane of its own: SunFromAnomaly(s, E) is
// SunFromTrueAnomaly(s, SunPeriodicTerms(s, E), v), v the true anomaly
// Reduce360(180 * atan(q tan(E / 2)) * 2 / Pi), q = sqrt((1 + e) / (1 - e)), with the
// tangent taken as sine over cosine (E converted as E / 180 * Pi).
struct SunTerms {
  double delta = 0;        // the periodic terms of the longitude, degrees
  double sinNutation = 0;  // the sine of the nutation's argument
  double R = 0;            // Earth-Sun distance, astronomical units
};
SunTerms SunPeriodicTerms(const SunElements& elements, double eccentricAnomaly);
SunResult SunFromTrueAnomaly(const SunElements& elements, const SunTerms& terms,
                             double trueAnomaly);

struct MoonResult {
  double Longitude = 0;  // geocentric longitude before nutation, not reduced (within
                         // about 9.2 degrees of [0, 360))
  double DeltaPsi = 0;   // nutation in longitude, degrees
};

// The Moon for T, T2, T3 of the moment, with the Sun's mean anomaly M and mean longitude L
// from SunPosition, in steps, so that a caller can spread the Moon's sines over other
// work: st = MoonStart(T, T2, T3, M, L), MoonSines over the groups 0 .. kMoonSineGroups - 1
// (in pieces, each group once), then MoonFinish(st). st.M is the Sun's mean anomaly as
// the Moon adjusts it (by at most 0.001778 degrees), which later readers use.
inline constexpr int kMoonSineGroups = 16;  // four angles each
struct MoonState {
  double T = 0;
  double l1 = 0;       // reduced mean longitude with its corrections
  double sinNode = 0;  // sine of the node
  double M = 0;        // the Sun's mean anomaly as adjusted
  double factors[3] = {};
  // The terms' and the nutation's angles (MoonStart), and their sines (MoonSines).
  alignas(32) double args[4 * kMoonSineGroups];
  alignas(32) double sines[4 * kMoonSineGroups];
};
MoonState MoonStart(double T, double T2, double T3, double M, double L);
// The sines of groups firstGroup .. firstGroup + groupCount - 1.
//   Given:    state  as MoonStart left it (its args)
//   Returned: state  entries 4 * firstGroup .. 4 * (firstGroup + groupCount) - 1 of sines
//                    rewritten; nothing else changes
void MoonSines(MoonState& state, int firstGroup, int groupCount);
MoonResult MoonFinish(const MoonState& state);

}  // namespace zd
