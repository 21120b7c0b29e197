#include "cli/chart_format.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "analysis/details.h"

namespace zd {

namespace {

// The sign abbreviations of the shipped name tables, as the reports show them.
constexpr std::string_view kSignShort[12] = {"AR", "TA", "GE", "CA", "LE", "VI",
                                             "LI", "SC", "SA", "CP", "AQ", "PI"};
constexpr std::string_view kSystems[kHouseSystems] = {"Placidus", "Regiomontanus", "Campanus",
                                                      "Porphyry", "Morinus",       "Equal"};

// The record is written into a fixed buffer: a chart is under 5,000 characters, and every
// number goes through to_chars in its shortest round-trip form.
class Writer {
 public:
  void Raw(std::string_view s) {
    if (static_cast<size_t>(end_ - p_) < s.size()) return;
    std::memcpy(p_, s.data(), s.size());
    p_ += s.size();
  }
  template <typename Number>
  void Num(Number v, std::string_view notFinite = "null") {
    if constexpr (std::is_floating_point_v<Number>) {
      if (!std::isfinite(v)) {
        Raw(notFinite);
        return;
      }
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
  char buf_[16384];
  char* p_ = buf_;
  char* end_ = buf_ + sizeof buf_;
};

// A longitude reduced into [0, 360): a tiny negative one becomes 0, not 360.
double Within360(double v) {
  double x = std::fmod(v, 360.0);
  if (x < 0) x += 360;
  return x >= 360 ? 0 : x;
}

// The same in single precision, as the sidereal and harmonic tables are kept.
float Within360(float v) {
  const float x = static_cast<float>(Within360(static_cast<double>(v)));
  return x >= 360.0f ? 0.0f : x;
}

double NodeLongitude(double node) {
  return Within360(node);
}

bool CuspKnown(const ComputedChart& c, int system, int k) {
  return system != kPlacidus || c.houses.placidusValid[k];
}

// A CSV field: quoted when it holds a comma, a quote or a line end.
void CsvField(std::string& out, std::string_view text) {
  if (text.find_first_of(",\"\r\n") == std::string_view::npos) {
    out += text;
    return;
  }
  out += '"';
  for (char ch : text) {
    if (ch == '"') out += '"';
    out += ch;
  }
  out += '"';
}

std::string Number(double v) {
  if (!std::isfinite(v)) return "";
  char buf[32];
  auto res = std::to_chars(buf, buf + sizeof buf, v);
  return std::string(buf, res.ptr);
}

std::string Number(float v) {
  if (!std::isfinite(v)) return "";
  char buf[32];
  auto res = std::to_chars(buf, buf + sizeof buf, v);
  return std::string(buf, res.ptr);
}

// " 10 PI 54": degrees three wide, the sign, minutes three wide, as the reports show them.
std::string SignPosition(double x) {
  const SignSplit s = SplitSign(x);
  char buf[16];
  std::snprintf(buf, sizeof buf, "%3d %.2s%3d", s.degrees, kSignShort[s.sign].data(), s.minutes);
  return buf;
}

// "21 59 12" for hours.
std::string HoursText(double hours) {
  const Sexagesimal s = SplitSexagesimal(hours);
  char buf[32];
  std::snprintf(buf, sizeof buf, "%02d:%02d:%02d", s.whole, s.minutes, s.seconds);
  return buf;
}

}  // namespace

std::string_view HouseSystemName(int system) {
  return system >= 0 && system < kHouseSystems ? kSystems[system] : std::string_view();
}

void AppendJsonString(std::string& out, std::string_view text) {
  for (unsigned char ch : text) {
    if (ch == '"' || ch == '\\') {
      out += '\\';
      out += static_cast<char>(ch);
    } else if (ch < 0x20 || ch == 0x7F) {
      char buf[8];
      std::snprintf(buf, sizeof buf, "\\u%04x", ch);
      out += buf;
    } else {
      out += static_cast<char>(ch);
    }
  }
}

void FormatChartJson(const ComputedChart& c, std::string& out) {
  Writer w;
  const ChartTimes& times = c.chart.times;
  const ChartTables& tables = c.chart.tables;
  w.Raw("{");
  if (c.line > 0) {
    w.Raw("\"Line\":");
    w.Num(c.line);
    w.Raw(",");
  }
  if (c.named) {
    std::string name;
    AppendJsonString(name, c.name);
    w.Raw("\"Name\":\"");
    w.Raw(name);
    w.Raw("\",");
  }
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
  w.Raw(",\"NodeLongitude\":");
  w.Num(NodeLongitude(times.Node));
  w.Table(",\"Positions\":[", tables.Positions);
  w.Table(",\"SiderealPositions\":[", tables.SiderealPositions);
  w.Table(",\"HarmonicPositions\":[", tables.HarmonicPositions);
  w.Raw(",\"Houses\":{");
  for (int s = 0; s < kHouseSystems; ++s) {
    if (s > 0) w.Raw(",");
    w.Raw("\"");
    w.Raw(kSystems[s]);
    w.Raw("\":[");
    for (int k = 1; k <= 12; ++k) {
      if (k > 1) w.Raw(",");
      if (CuspKnown(c, s, k)) {
        w.Num(c.houses.cusp[s][k]);
      } else {
        w.Raw("null");
      }
    }
    w.Raw("]");
  }
  int houseOf[kBodies + 1];
  PlacidusHouses(c.houses, tables.Positions, houseOf);
  w.Raw("},\"Bodies\":{");
  for (int k = kSun; k <= kMC; ++k) {
    if (k > kSun) w.Raw(",");
    const SignSplit split = SplitSign(tables.Positions[k]);
    w.Raw("\"");
    w.Raw(BodyName(k));
    w.Raw("\":{\"Longitude\":");
    w.Num(Within360(tables.Positions[k]));
    w.Raw(",\"Sign\":\"");
    w.Raw(SignName(split.sign));
    w.Raw("\",\"Degrees\":");
    w.Num(split.degrees);
    w.Raw(",\"Minutes\":");
    w.Num(split.minutes);
    w.Raw(",\"Sidereal\":");
    w.Num(Within360(tables.SiderealPositions[k]));
    w.Raw(",\"Harmonic\":");
    w.Num(Within360(tables.HarmonicPositions[k]));
    w.Raw(",\"House\":");
    const int house = houseOf[k];
    if (house == 0) {
      w.Raw("null");
    } else {
      w.Num(house);
    }
    w.Raw("}");
  }
  w.Raw("}");
  if (c.namesEphemeris) {
    w.Raw(",\"Ephemeris\":\"");
    w.Raw(EphemerisText(c.chart.times.ephemeris));
    w.Raw("\"");
  }
  w.Raw("}");
  out.assign(w.Text());
}

std::string CsvHeader(bool withEphemeris) {
  std::string h = "Line,Name,UT,Zone,Offset,JD,T,GST,LST,SVP,Node,NodeLongitude";
  for (int k = kSun; k <= kMC; ++k) {
    const std::string b(BodyName(k));
    h += "," + b + "," + b + "Sidereal," + b + "Harmonic," + b + "House";
  }
  for (int s = 0; s < kHouseSystems; ++s)
    for (int k = 1; k <= 12; ++k) h += "," + std::string(kSystems[s]) + std::to_string(k);
  if (withEphemeris) h += ",Ephemeris";
  return h;
}

void FormatChartCsv(const ComputedChart& c, std::string& out) {
  const ChartTimes& times = c.chart.times;
  const ChartTables& tables = c.chart.tables;
  out.clear();
  if (c.line > 0) out += std::to_string(c.line);
  out += ',';
  if (c.named) CsvField(out, c.name);
  out += ',';
  if (c.input.zoned) {
    out += MomentText(c.input.reading.ut);
    out += ',';
    out += c.input.zone;
    out += ',';
    out += Number(static_cast<double>(c.input.reading.offsetSeconds) / 3600);
  } else {
    out += ",,";
  }
  for (double v : {times.JD, times.T, times.GST, times.LST, times.SVP, times.Node,
                   NodeLongitude(times.Node)}) {
    out += ',';
    out += Number(v);
  }
  for (int k = kSun; k <= kMC; ++k) {
    out += ',';
    out += Number(tables.Positions[k]);
    out += ',';
    out += Number(tables.SiderealPositions[k]);
    out += ',';
    out += Number(tables.HarmonicPositions[k]);
    out += ',';
    const int house = PlacidusHouse(c.houses, tables.Positions[k]);
    if (house > 0) out += std::to_string(house);
  }
  for (int s = 0; s < kHouseSystems; ++s)
    for (int k = 1; k <= 12; ++k) {
      out += ',';
      if (CuspKnown(c, s, k)) out += Number(c.houses.cusp[s][k]);
    }
  if (c.namesEphemeris) {
    out += ',';
    CsvField(out, EphemerisText(c.chart.times.ephemeris));
  }
}

void FormatChartText(const ComputedChart& c, const TextChoices& choices, std::string& out) {
  const ChartTimes& times = c.chart.times;
  const ChartTables& tables = c.chart.tables;
  const ChartInput& in = c.input;
  char buf[160];
  out.clear();
  if (c.line > 0) {
    std::snprintf(buf, sizeof buf, "Line %ld", c.line);
    out += buf;
    if (c.named) out += ": " + c.name;
    out += '\n';
  }
  CivilTime ut;
  ut.day = in.day;
  ut.month = in.month;
  ut.year = in.year;
  ut.hour = in.hour;
  ut.minute = in.minute;
  ut.second = in.second;
  out += "UT   " + MomentText(ut);
  if (in.zoned) {
    const long off = in.reading.offsetSeconds;
    std::snprintf(buf, sizeof buf, "   (%s, UT%c%s)", in.zone.c_str(), off < 0 ? '-' : '+',
                  HoursText(std::fabs(off / 3600.0)).substr(0, 5).c_str());
    out += buf;
  }
  out += '\n';
  std::snprintf(buf, sizeof buf, "JD   %.5f   LST  %s   Place  %s %s\n", times.JD,
                HoursText(times.LST).c_str(), in.latText.c_str(), in.lonText.c_str());
  out += buf;
  if (c.namesEphemeris) out += "Ephemeris  " + std::string(EphemerisText(times.ephemeris)) + "\n";
  out += '\n';
  out += "          Tropical";
  if (choices.sidereal) out += "   Sidereal";
  if (choices.harmonic) {
    std::snprintf(buf, sizeof buf, "   Harmonic %d", c.harmonic);
    out += buf;
  }
  out += "   House\n";
  for (int k = kSun; k <= kMC; ++k) {
    std::snprintf(buf, sizeof buf, "%-8s %s", BodyName(k).data(), SignPosition(tables.Positions[k]).c_str());
    out += buf;
    if (choices.sidereal) out += "  " + SignPosition(tables.SiderealPositions[k]);
    if (choices.harmonic) {
      // The harmonic column's title is wider than a position.
      std::snprintf(buf, sizeof buf, "  %-11s", SignPosition(tables.HarmonicPositions[k]).c_str());
      out += buf;
    }
    const int house = PlacidusHouse(c.houses, tables.Positions[k]);
    if (house > 0) {
      std::snprintf(buf, sizeof buf, "   %5d", house);
      out += buf;
    } else {
      out += "      --";
    }
    out += '\n';
  }
  for (int s = 0; s < kHouseSystems; ++s) {
    if (!(choices.houseSystems & (1u << s))) continue;
    out += '\n';
    out += kSystems[s];
    out += " houses\n";
    for (int row = 1; row <= 6; ++row) {
      for (int k : {row, row + 6}) {
        std::snprintf(buf, sizeof buf, "%4d %s", k,
                      CuspKnown(c, s, k) ? SignPosition(c.houses.cusp[s][k]).c_str() : "       --");
        out += buf;
        out += k == row ? "      " : "\n";
      }
    }
  }
}

}  // namespace zd
