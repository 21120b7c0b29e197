// The third step of a command-line chart: a computed chart written as a record.
#pragma once

#include <string>

#include "cli/chart_compute.h"

namespace zd {

// One JSON object on one line (without its line end), replacing `out`. A zoned chart
// begins with "UT", "Zone" and "Offset"; a Placidus cusp that cannot be computed (beyond
// the polar circles) is null.
void FormatChartJson(const ComputedChart& c, std::string& out);

}  // namespace zd
