// The modern wheel's picture of the current chart: its points, retrograde marks, house
// cusps and aspects (from the aspect grid's own calculation), and the second ring.
#pragma once

#include <functional>
#include <vector>

#include "core/program.h"
#include "engine/source.h"
#include "graphics/modern_wheel.h"

namespace zd {

// Whether each body 1..10 of `chart` is retrograde: its longitude, from `source`, decreases
// from 12 hours before the chart moment (times.JD) to 12 hours after it.
void RetrogradeFlags(const Chart& chart, PositionSource& source, bool (&retrograde)[kBodies + 1]);

// The wheel of the current chart of `p`, tropical or sidereal. The second ring holds
// `with` (a second chart, for synastry) when given, else the harmonic positions for the
// sidereal wheel, else the progressed or transit positions where the chart has them.
// Cusps are Placidus, Porphyry where Placidus has no cusps (beyond the polar circles);
// aspects use the orbs of the settings.
ModernWheelChart ModernChartOf(const Program& p, bool sidereal, const Chart* with = nullptr);

// A renderer for the graphics screen (GraphicsScreen::SetRenderer): the modern wheel of
// `chart`, light theme, as large as the picture's width and height allow, centred.
std::function<std::vector<uint8_t>(int, int)> ModernWheelRenderer(ModernWheelChart chart);

}  // namespace zd
