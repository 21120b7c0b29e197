// The Uranus and Neptune perturbation series as constexpr tables of rows
// (engine/internal/series.h), each in the order the series is published, on the
// arguments of PerturbationArgs (engine/sat.h), degrees never reduced. Private to the
// engine.
#pragma once

#include <iterator>

#include "engine/internal/series.h"

namespace zd::heavy {

using series::Cos;
using series::Row;
using series::Sin;

// The arguments of the Uranus and the Neptune series, one set for both and shared with
// the Jupiter and Saturn series (PerturbationArgs, engine/sat.h), whose sines and
// cosines are all taken together: x1 = u, x4 = S, x6 = W and x8 = η = S - Q of those
// series; then H = 2 G - S and θ = G - S, which both use; then Uranus's S + η, 2S + η,
// 3θ + S and ζ = S - P; then Neptune's G, ζ = G - P and η = G - Q.
enum OuterSeriesArg : int {
  kUS = 4,
  kUW = 6,
  kUEta = 8,
  kH = 12,
  kTheta,
  kUSEta,
  kU2SEta,
  kU3ThetaS,
  kUZeta,
  kNG,
  kNZeta,
  kNEta,
  kOuterSeriesArgEnd
};

// Uranus ΔL, degrees.
constexpr Row kUranusMeanLongitude[] = {
    {Sin(kH), {}, 0.864319, -0.001583, 0},  // 1
    {Cos(kH), {}, 0.082222, -0.006833, 0},  // 2
    {Sin(kH, 2), {}, 0.036017, 0, 0},       // 3
    {Cos(kH, 2), {}, -0.003019, 0, 0},      // 4
    {Sin(kUW), {}, 0.008122, 0, 0},         // 5
};
static_assert(std::size(kUranusMeanLongitude) == 5);

// Uranus B, degrees (enters ΔM as -B / e).
constexpr Row kUranusB[] = {
    {Sin(kH), {}, 0.120303, 0, 0},          // 1
    {Cos(kH), {}, 0.019472, -0.000947, 0},  // 2
    {Sin(kH, 2), {}, 0.006197, 0, 0},       // 3
};
static_assert(std::size(kUranusB) == 3);

// Uranus Δl, degrees, added to the final longitude.
constexpr Row kUranusLongitude[] = {
    {Sin(kUSEta), {}, 0.010122, -0.000988, 0},          // 1
    {Cos(kUSEta), {}, -0.038581, 0.002031, -0.00191},   // 2
    {Cos(kU2SEta), {}, 0.034964, -0.001038, 0.000868},  // 3
    {Sin(kU3ThetaS), {}, 0.005594, 0, 0},               // 4
    {Sin(kUZeta), {}, -0.014808, 0, 0},                 // 5
    {Sin(kUEta), {}, -0.005794, 0, 0},                  // 6
    {Cos(kUEta), {}, 0.002347, 0, 0},                   // 7
    {Sin(kTheta), {}, 0.009872, 0, 0},                  // 8
    {Sin(kTheta, 2), {}, 0.008803, 0, 0},               // 9
    {Sin(kTheta, 3), {}, -0.004308, 0, 0},              // 10
};
static_assert(std::size(kUranusLongitude) == 10);

// Uranus Δe, pure number.
constexpr Row kUranusEccentricity[] = {
    {Sin(kH), {}, -0.0003349, 0.0000163, 0},  // 1
    {Cos(kH), {}, 0.0020981, 0, 0},           // 2
    {Cos(kH, 2), {}, 0.0001311, 0, 0},        // 3
};
static_assert(std::size(kUranusEccentricity) == 3);

// Uranus Δa, astronomical units.
constexpr Row kUranusSemiMajorAxis[] = {
    {Cos(kH), {}, 0.003825, 0, 0},  // 1
};
static_assert(std::size(kUranusSemiMajorAxis) == 1);

// Uranus Δβ, degrees, added to the heliocentric latitude: the published products of sums
// written out term by term.
constexpr Row kUranusLatitude[] = {
    {Sin(kUEta), Sin(kUS), 0.000458, 0, 0},         // 1  (... sin η ...) sin S
    {Cos(kUEta), Sin(kUS), -0.000642, 0, 0},        // 2
    {Cos(kTheta, 4), Sin(kUS), -0.000517, 0, 0},    // 3
    {Sin(kUEta), Cos(kUS), -0.000347, 0, 0},        // 4  - (... sin η ...) cos S
    {Cos(kUEta), Cos(kUS), -0.000853, 0, 0},        // 5
    {Sin(kUEta, 4), Cos(kUS), -0.000517, 0, 0},     // 6
    {Cos(kTheta, 2), Sin(kUS, 2), 0.000403, 0, 0},  // 7  0.000403 (cos 2θ sin 2S
    {Sin(kTheta, 2), Cos(kUS, 2), 0.000403, 0, 0},  // 8            + sin 2θ cos 2S)
};
static_assert(std::size(kUranusLatitude) == 8);

// Uranus Δr, astronomical units, added to the radius vector; row 4 is the constant term.
constexpr Row kUranusRadius[] = {
    {Cos(kUS), Sin(kUEta), 0.005795, 0, 0},     // 1  (... cos S ...) sin η
    {Sin(kUS), Sin(kUEta), -0.001165, 0, 0},    // 2
    {Cos(kUS, 2), Sin(kUEta), 0.001388, 0, 0},  // 3
    {{}, {}, 0.025948, 0, 0},                   // 4
    {Cos(kUZeta), {}, 0.004985, 0, 0},          // 5
    {Cos(kUS), Cos(kUEta), 0.001351, 0, 0},     // 6  (... cos S ...) cos η
    {Sin(kUS), Cos(kUEta), 0.005702, 0, 0},     // 7
    {Sin(kUS, 2), Cos(kUEta), 0.001388, 0, 0},  // 8
    {Cos(kUS), {}, -0.00123, 0, 0},             // 9
    {Cos(kTheta, 2), {}, 0.000904, 0, 0},       // 10
    {Cos(kUEta), {}, 0.003354, 0, 0},           // 11
    {Cos(kTheta), {}, 0.000894, 0, 0},          // 12 0.000894 (cos θ
    {Cos(kTheta, 3), {}, -0.000894, 0, 0},      // 13          - cos 3θ)
};
static_assert(std::size(kUranusRadius) == 13);

// Neptune ΔL, degrees.
constexpr Row kNeptuneMeanLongitude[] = {
    {Sin(kH), {}, -0.589833, 0.001089, 0},  // 1
    {Cos(kH), {}, -0.056094, 0.004658, 0},  // 2
    {Sin(kH, 2), {}, -0.024286, 0, 0},      // 3
};
static_assert(std::size(kNeptuneMeanLongitude) == 3);

// Neptune B, degrees (enters ΔM as -B / e).
constexpr Row kNeptuneB[] = {
    {Sin(kH), {}, 0.024039, 0, 0},                // 1
    {Cos(kH), {}, -0.025303, 0, 0},               // 2
    {Sin(kH, 2), {}, 0.006206, 0, 0},             // 3
    {Cos(kH, 2), Sin(kNG), -0.005992, 0, 0},      // 4
    {Sin(kTheta, 2), Cos(kNG), -0.002833, 0, 0},  // 5
};
static_assert(std::size(kNeptuneB) == 5);

// Neptune Δl, degrees, which the driver SUBTRACTS from the final longitude.
constexpr Row kNeptuneLongitude[] = {
    {Sin(kNZeta), {}, 0.009556, 0, 0},            // 1
    {Sin(kNEta), {}, -0.005178, 0, 0},            // 2
    {Sin(kTheta, 2), {}, 0.0002572, 0, 0},        // 3
    {Cos(kTheta, 2), Sin(kNG), -0.002972, 0, 0},  // 4
    {Sin(kTheta, 2), Cos(kNG), -0.002833, 0, 0},  // 5
};
static_assert(std::size(kNeptuneLongitude) == 5);

// Neptune Δr, astronomical units; row 2 is the constant term.
constexpr Row kNeptuneRadius[] = {
    {Cos(kNZeta), {}, 0.004992, 0, 0},     // 1
    {{}, {}, 0.040596, 0, 0},              // 2
    {Cos(kNEta), {}, 0.002744, 0, 0},      // 3
    {Cos(kTheta), {}, 0.002044, 0, 0},     // 4
    {Cos(kTheta, 2), {}, 0.001051, 0, 0},  // 5
};
static_assert(std::size(kNeptuneRadius) == 5);

}  // namespace zd::heavy
