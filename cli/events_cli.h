// The events mode: the year's events of Predict for a chart file and any span.
//   zodiora --events FILE.DAT --from DATE --to DATE [--kinds LIST] [--format F]
#pragma once

#include <cstdio>

#include "cli/command_line.h"

namespace zd {

// Reads the chart file (as Files > Load does: with --ephemeris precise it is recomputed
// from its JD), finds the events from 0h UT of --from to the end of --to (UT) with that
// ephemeris, and prints them in the form asked (text, json, csv or ics). The orbs are those
// of zd.ini (the working directory's, else the installation's, else 7 and 2). Returns 0
// when the events were printed, 1 when the chart file could not be read, 2 for a refused
// command line.
int RunEventsMode(const Invocation& invocation, CliContext& context);

}  // namespace zd
