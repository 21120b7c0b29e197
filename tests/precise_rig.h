// What the precise-ephemeris tests share: a chart computed through the calculation
// sequence from a date, a UT and a place in whole minutes, and the library's own test
// program (swetest) run for the same moment.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>

#include "engine/sequence.h"
#include "entry/moment_checks.h"

namespace zd::precise_rig {

// A place in whole minutes of arc: north and east positive.
struct Place {
  int latMinutes = 0;  // -90 * 60 .. 90 * 60
  int lonMinutes = 0;  // -180 * 60 .. 180 * 60
  double Latitude() const { return latMinutes / 60.0; }
  double Longitude() const { return lonMinutes / 60.0; }
};

struct Moment {
  int day = 1, month = 1, year = 2000, hour = 0, minute = 0;  // UT
};

inline std::string Two(int n) {
  char b[16];
  std::snprintf(b, sizeof b, "%02d", n);
  return b;
}

// The chart of `m` at `place`, computed by `source` (null: the classic series).
inline Chart ChartAt(const Moment& m, const Place& place, PositionSource* source,
                     char modeLetter = 0) {
  Chart chart;
  BirthRecord& r = chart.record;
  r.nameNotes = "Test";
  char date[32];
  std::snprintf(date, sizeof date, "%02d/%02d/%04d", m.day, m.month, m.year);
  r.dateText = date;
  r.timeText = Two(m.hour) + ":" + Two(m.minute);
  const int lat = std::abs(place.latMinutes), lon = std::abs(place.lonMinutes);
  r.latText = Two(lat / 60) + (place.latMinutes < 0 ? "S" : "N") + Two(lat % 60);
  char lonText[16];
  std::snprintf(lonText, sizeof lonText, "%03d%c%02d", lon / 60, place.lonMinutes < 0 ? 'W' : 'E',
                lon % 60);
  r.lonText = lonText;
  RecordNumbersFromTexts(r);
  chart.state.townFound = TownFound::kFound;
  RecordQuestions q;
  SequenceOptions options;
  options.source = source;
  options.modeLetter = modeLetter;
  EXPECT_EQ(RunCalculationSequence(chart, q, options), SequenceResult::kComputed) << date;
  return chart;
}

inline bool HaveSwetest() {
  return std::system("command -v swetest >/dev/null 2>&1") == 0;
}

// swetest's lines "Name   value" for `m` (UT) with the extra arguments, by name ("Sun",
// "mean Node", "Ascendant", "MC", "house  1").
inline std::map<std::string, double> Swetest(const Moment& m, const std::string& args) {
  char cmd[512];
  std::snprintf(cmd, sizeof cmd, "swetest -b%d.%d.%d -ut%d:%02d:00 -fPl -head %s 2>&1", m.day,
                m.month, m.year, m.hour, m.minute, args.c_str());
  std::map<std::string, double> out;
  FILE* pipe = popen(cmd, "r");
  if (!pipe) return out;
  char line[512];
  while (std::fgets(line, sizeof line, pipe)) {
    std::string s(line);
    while (!s.empty() && (s.back() == '\n' || s.back() == '\r' || s.back() == ' ')) s.pop_back();
    const size_t cut = s.find_last_of(' ');
    if (cut == std::string::npos) continue;
    std::string name = s.substr(0, cut);
    while (!name.empty() && name.back() == ' ') name.pop_back();
    char* end = nullptr;
    const double value = std::strtod(s.c_str() + cut + 1, &end);
    if (end && *end == 0 && !name.empty()) out[name] = value;
  }
  pclose(pipe);
  return out;
}

// The difference a - b of two longitudes, degrees in (-180, 180].
inline double Difference(double a, double b) {
  return std::remainder(a - b, 360.0);
}

}  // namespace zd::precise_rig
