#include "cli/events_cli.h"

#include <cerrno>
#include <cmath>
#include <cstring>
#include <ctime>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "analysis/events.h"
#include "cli/ephemeris_options.h"
#include "cli/headless.h"
#include "core/settings.h"
#include "core/text.h"
#include "engine/angles.h"
#include "files/chartfile.h"
#include "platform/errors.h"
#include "platform/filesystem.h"

namespace zd {

namespace {

bool ReadWhole(const std::string& path, std::string& text) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  std::ostringstream s;
  s << in.rdbuf();
  text = s.str();
  return !in.bad();
}

// The settings of the working directory, else of the first data folder that has them,
// else the shipped ones.
Settings OrbSettings(const CliContext& context) {
  Settings s = ShippedSettings();
  std::string text;
  if (ReadWhole("zd.ini", text)) {
    ParseSettings(text, s);
    return s;
  }
  for (const std::string& dir : context.dataDirs)
    if (ReadWhole(dir + "/zd.ini", text)) {
      ParseSettings(text, s);
      break;
    }
  return s;
}

// The DTSTAMP: now, in UTC.
std::string Stamp() {
  const std::time_t now = std::time(nullptr);
  std::tm utc{};
  gmtime_r(&now, &utc);
  char buf[32];
  std::strftime(buf, sizeof buf, "%Y%m%dT%H%M%SZ", &utc);
  return buf;
}

}  // namespace

int RunEventsMode(const Invocation& inv, CliContext& context) {
  const std::string head = MessageHead(inv);
  auto refuse = [&](const std::string& why) {
    std::fprintf(context.err, "%s%s (see zodiora --help)\n", head.c_str(), Printable(why).c_str());
    return 2;
  };
  double from = 0, to = 0;
  if (!inv.Has("--from")) return refuse("needs --from DATE");
  if (!inv.Has("--to")) return refuse("needs --to DATE");
  if (!ReadEventDate(inv.Value("--from"), from))
    return refuse("--from \"" + std::string(inv.Value("--from")) +
                  "\" is no date (YYYY-MM-DD or DD/MM/YYYY)");
  if (!ReadEventDate(inv.Value("--to"), to))
    return refuse("--to \"" + std::string(inv.Value("--to")) +
                  "\" is no date (YYYY-MM-DD or DD/MM/YYYY)");
  to += 1;  // to the end of that day
  if (to <= from) return refuse("--to is before --from");
  if (to - from > 366 * 100) return refuse("the span is longer than a hundred years");
  EventKinds kinds;
  std::string error;
  if (inv.Has("--kinds") && !ParseEventKinds(inv.Value("--kinds"), kinds, error))
    return refuse("--kinds: " + error);
  const std::string_view format = inv.Value("--format", "text");
  std::string refused;
  EphemerisChoice choice;
  if (!ReadEphemerisChoice(inv, choice, refused)) return refuse(refused);

  const std::string& path = inv.operands[0];
  std::string text;
  if (!ReadWhole(path, text)) {
    std::fprintf(context.err, "%s%s: %s\n", head.c_str(), Printable(path).c_str(),
                 errno ? std::strerror(errno) : "cannot be read");
    return 1;
  }
  ChartFileData data;
  if (!ParseChartFile(text, data, error)) {
    std::fprintf(context.err, "%s%s: %s\n", head.c_str(), Printable(path).c_str(),
                 Printable(error).c_str());
    return 1;
  }

  const Settings settings = OrbSettings(context);
  EventQuery q;
  q.from = from;
  q.to = to;
  for (int b = kSun; b <= kMC; ++b) q.natal[b] = Reduce360(data.positions[b]);
  // The radix's sidereal Sun and Moon as the chart load makes them.
  q.siderealSun = static_cast<float>(Reduce360(data.positions[kSun] + data.SVP - 30));
  q.siderealMoon = static_cast<float>(Reduce360(data.positions[kMoon] + data.SVP - 30));
  q.majorOrb = ClampOrb(settings.majorOrb);
  q.minorOrb = ClampOrb(settings.minorOrb);
  q.yearBasedSvp = inv.Value("--mode-letter").substr(0, 1) == "R" ||
                   inv.Value("--mode-letter").substr(0, 1) == "r";
  q.kinds = kinds;
  // With the precise ephemeris the radix is recomputed from its stored JD, as a load is,
  // and the transiting bodies come from the library too.
  ClassicLongitudes classic;
  const auto precise = std::make_shared<PreciseSource>(choice.options);
  SourceLongitudes preciseLongitudes(*precise);
  if (choice.precise) {
    Headless h;
    ChooseEphemeris(h.p, true, choice.options);
    h.p.ephemeris.source = precise;
    try {
      ApplyLoadedChart(h.p, data);
    } catch (const RunError& e) {
      std::fprintf(context.err, "%s%s: %s\n", head.c_str(), Printable(path).c_str(),
                   Printable(e.what()).c_str());
      return 1;
    }
    for (int b = kSun; b <= kMC; ++b) q.natal[b] = Reduce360(h.p.chart.tables.Positions[b]);
    q.siderealSun = h.p.chart.tables.SiderealPositions[kSun];
    q.siderealMoon = h.p.chart.tables.SiderealPositions[kMoon];
  }
  const EphemerisNotice notice{choice.precise ? precise.get() : nullptr, "zodiora --events",
                               context.err};
  LongitudeSource& source = choice.precise ? static_cast<LongitudeSource&>(preciseLongitudes)
                                           : static_cast<LongitudeSource&>(classic);
  const std::vector<Event> events = FindEvents(q, source);

  std::string out;
  if (format == "json") {
    out = EventsJson(events);
  } else if (format == "csv") {
    out = EventsCsv(events);
  } else if (format == "ics") {
    out = EventsIcs(events, ChartKey(data.nameNotes, q.natal), Stamp());
  } else {
    static const std::string kSigns[12] = {"AR", "TA", "GE", "CA", "LE", "VI",
                                           "LI", "SC", "SA", "CP", "AQ", "PI"};
    out = EventsText(events, kSigns);
  }
  std::fwrite(out.data(), 1, out.size(), context.out);
  if (std::fflush(context.out) != 0 || std::ferror(context.out)) {
    std::fprintf(context.err, "%scannot write the output: %s\n", head.c_str(),
                 std::strerror(errno));
    return 1;
  }
  return 0;
}

}  // namespace zd
