#include "cli/chart_format.h"

#include <charconv>
#include <cmath>
#include <cstring>
#include <string_view>

namespace zd {

namespace {

// The JSON line is written into a fixed buffer: a chart line is under 3,000 characters,
// and every number goes through to_chars in its shortest round-trip form.
class JsonWriter {
 public:
  void Raw(std::string_view s) {
    if (static_cast<size_t>(end_ - p_) < s.size()) return;
    std::memcpy(p_, s.data(), s.size());
    p_ += s.size();
  }
  template <typename Number>
  void Num(Number v) {
    if (!std::isfinite(v)) {
      Raw("null");
      return;
    }
    auto res = std::to_chars(p_, end_, v);
    if (res.ec == std::errc()) p_ = res.ptr;
  }
  template <typename Number>
  void Table(std::string_view key, const Number* table) {
    Raw(key);
    for (int k = kSun; k <= kMC; ++k) {
      if (k > kSun) Raw(",");
      Num(table[k]);
    }
    Raw("]");
  }
  std::string_view Text() const { return {buf_, static_cast<size_t>(p_ - buf_)}; }

 private:
  char buf_[8192];
  char* p_ = buf_;
  char* end_ = buf_ + sizeof buf_;
};

}  // namespace

void FormatChartJson(const ComputedChart& c, std::string& out) {
  JsonWriter w;
  const ChartTimes& times = c.chart.times;
  const ChartTables& tables = c.chart.tables;
  w.Raw("{");
  if (c.input.zoned) {
    w.Raw("\"UT\":\"");
    w.Raw(MomentText(c.input.reading.ut));
    w.Raw("\",\"Zone\":\"");
    w.Raw(c.input.zone);  // a name the database knows: letters, digits, "/", "_", "+", "-"
    w.Raw("\",\"Offset\":");
    w.Num(static_cast<double>(c.input.reading.offsetSeconds) / 3600);
    w.Raw(",");
  }
  w.Raw("\"JD\":");
  w.Num(times.JD);
  w.Raw(",\"T\":");
  w.Num(times.T);
  w.Raw(",\"GST\":");
  w.Num(times.GST);
  w.Raw(",\"LST\":");
  w.Num(times.LST);
  w.Raw(",\"SVP\":");
  w.Num(times.SVP);
  w.Raw(",\"Node\":");
  w.Num(times.Node);
  w.Table(",\"Positions\":[", tables.Positions);
  w.Table(",\"SiderealPositions\":[", tables.SiderealPositions);
  w.Table(",\"HarmonicPositions\":[", tables.HarmonicPositions);
  static constexpr std::string_view kNames[kHouseSystems] = {
      "\"Placidus\":[", "\"Regiomontanus\":[", "\"Campanus\":[",
      "\"Porphyry\":[", "\"Morinus\":[",       "\"Equal\":["};
  w.Raw(",\"Houses\":{");
  for (int s = 0; s < kHouseSystems; ++s) {
    if (s > 0) w.Raw(",");
    w.Raw(kNames[s]);
    for (int k = 1; k <= 12; ++k) {
      if (k > 1) w.Raw(",");
      if (s == kPlacidus && !c.houses.placidusValid[k]) {
        w.Raw("null");
      } else {
        w.Num(c.houses.cusp[s][k]);
      }
    }
    w.Raw("]");
  }
  w.Raw("}}");
  out.assign(w.Text());
}

}  // namespace zd
