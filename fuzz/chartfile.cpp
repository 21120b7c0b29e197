// Chart data files: parse, write back and parse again (the same numbers to the bit, the
// same texts as the writer forms them), load into the program, then show every report.
#include "files/chartfile.h"

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "fuzz/harness.h"
#include "shell/dispatch.h"

namespace {

bool SameBits(double a, double b) {
  return std::bit_cast<std::uint64_t>(a) == std::bit_cast<std::uint64_t>(b);
}

// A text as the writer puts it between its quotes.
std::string Written(std::string s) {
  for (char& c : s) {
    if (c == '"') c = '\'';
    if (c == '\r' || c == '\n') c = ' ';
  }
  return s;
}

// Row r (from 1) of a screen dump.
std::string RowOf(const std::string& dump, int r) {
  size_t pos = 0;
  for (int i = 1; i < r; ++i) pos = dump.find('\n', pos) + 1;
  return dump.substr(pos, dump.find('\n', pos) - pos);
}

// The details report as the user saw it keeps its frame on every row, whatever the file's
// texts and numbers: the double bar at columns 2 and 78 of rows 3 to 21.
void CheckDetailsFrame(const std::vector<std::string>& seen) {
  for (const std::string& dump : seen) {
    if (dump.find("Birth Details") == std::string::npos) continue;
    for (int r = 3; r <= 21; ++r) {
      const std::string row = RowOf(dump, r);
      ZD_FUZZ_CHECK(row.size() >= 78 && row[1] == '\xBA' && row[77] == '\xBA');
    }
    return;
  }
}

// The element and quality counts the details report shows (the four rows under the
// "C   F   M" heading) add up to `bodies`, every body with a longitude being in one sign.
void CheckCounts(const std::vector<std::string>& seen, int bodies) {
  for (const std::string& dump : seen) {
    if (dump.find("Birth Details") == std::string::npos) continue;
    for (int r = 1; r <= 21; ++r) {
      const size_t col = RowOf(dump, r).find("   C   F   M");
      if (col == std::string::npos) continue;
      int total = 0;
      for (int k = 1; k <= 4; ++k) {
        const std::string row = RowOf(dump, r + k);
        int a = 0, b = 0, c = 0;
        ZD_FUZZ_CHECK(row.size() > col &&
                      std::sscanf(row.c_str() + col, " %*c %d %d %d", &a, &b, &c) == 3);
        total += a + b + c;
      }
      ZD_FUZZ_CHECK(total == bodies);
      return;
    }
  }
}

template <typename Table>
int FiniteBodies(const Table& table) {
  int n = 0;
  for (int i = zd::kSun; i <= zd::kPluto; ++i) n += std::isfinite(table[i]) ? 1 : 0;
  return n;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace zd;
  ChartFileData d;
  std::string error;
  if (!ParseChartFile(fuzz::Text(data, size), d, error)) {
    ZD_FUZZ_CHECK(!error.empty());
    return 0;
  }
  ChartFileData back;
  ZD_FUZZ_CHECK(ParseChartFile(ChartFileLine(d), back, error));
  for (int i = 1; i <= kBodies; ++i) ZD_FUZZ_CHECK(SameBits(back.positions[i], d.positions[i]));
  ZD_FUZZ_CHECK(SameBits(back.SVP, d.SVP) && SameBits(back.JD, d.JD));
  ZD_FUZZ_CHECK(SameBits(back.GST, d.GST) && SameBits(back.LST, d.LST));
  ZD_FUZZ_CHECK(SameBits(back.Node, d.Node));
  const std::string* texts[] = {&d.nameNotes, &d.timeText, &d.dateText,
                                &d.latText,   &d.lonText,  &d.townText};
  const std::string* backTexts[] = {&back.nameNotes, &back.timeText, &back.dateText,
                                    &back.latText,   &back.lonText,  &back.townText};
  for (int i = 0; i < 6; ++i) {
    // A text read without quotes loses its trailing blanks; written, it keeps them.
    std::string expected = Written(*texts[i]);
    ZD_FUZZ_CHECK(*backTexts[i] == expected);
  }

  // Loaded through the Load command (the only chart file: no selector window), then
  // every report on the screen, the wheels and the ASCII document.
  fuzz::ClearUserFiles();
  fuzz::WriteFile("FUZZ.DAT", fuzz::Text(data, size));
  fuzz::Desk desk;
  if (!desk.started) return 0;
  fuzz::Command(desk, command::kLoad, "");
  if (!desk.program.chart.computed) return 0;
  for (int i = 1; i <= kBodies; ++i) {
    const double x = desk.program.chart.tables.Positions[i];
    ZD_FUZZ_CHECK(x >= 0 && x <= 360);  // 360: a tiny negative longitude reduced
  }
  desk.keyboard.Watch(&desk.screen);
  for (int details : {command::kTropicalDetails, command::kSiderealDetails}) {
    desk.keyboard.seen.clear();
    fuzz::Command(desk, details, "n{Esc}");
    CheckDetailsFrame(desk.keyboard.seen);
    const ChartTables& t = desk.program.chart.tables;
    CheckCounts(desk.keyboard.seen, details == command::kTropicalDetails
                                        ? FiniteBodies(t.Positions)
                                        : FiniteBodies(t.SiderealPositions));
  }
  desk.keyboard.Watch(nullptr);
  fuzz::Command(desk, command::kNatalAspects, "n{Esc}");
  fuzz::Command(desk, command::kHarmonicAspects, "n{Esc}");
  fuzz::Command(desk, command::kHouses, "n{Esc}");
  fuzz::Command(desk, command::kWestern, "{Esc}");
  fuzz::Command(desk, command::kSiderealWheel, "{Esc}");
  fuzz::Command(desk, command::kOutputAscii, "OUT{Enter}");

  // Loaded again with the precise ephemeris chosen: recomputed from its stored JD and
  // place (any JD the file allows, far beyond the library's years included).
  SetValue(desk.program.prefs, "ephemeris", "precise");
  fuzz::Command(desk, command::kLoad, "{Esc}");
  if (!desk.program.chart.computed) return 0;
  for (int i = 1; i <= kBodies; ++i) {
    const double x = desk.program.chart.tables.Positions[i];
    ZD_FUZZ_CHECK(x >= -0.01 && x < 360.01);  // the classic Moon may lie just outside
  }
  fuzz::Command(desk, command::kTropicalDetails, "n{Esc}");
  fuzz::Command(desk, command::kHouses, "n{Esc}");
  return 0;
}
