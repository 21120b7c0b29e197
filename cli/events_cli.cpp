#include "cli/events_cli.h"

#include <cerrno>
#include <cstring>
#include <ctime>
#include <optional>
#include <string>

#include "analysis/events.h"
#include "cli/ephemeris_options.h"
#include "cli/headless.h"
#include "core/ephemeris.h"
#include "core/settings.h"
#include "core/text.h"
#include "files/chartfile.h"
#include "platform/errors.h"

namespace zd {

namespace {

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
  const std::string head = MessageHead(inv);       // "zodiora --events: "
  const std::string name = head.substr(0, head.size() - 2);  // "zodiora --events"
  auto refuse = [&](const std::string& why) {
    std::fprintf(context.err, "%s%s (see zodiora --help)\n", head.c_str(), Printable(why).c_str());
    return 2;
  };
  double from = 0, to = 0;
  if (!inv.Has("--from")) return refuse("needs --from DATE");
  if (!inv.Has("--to")) return refuse("needs --to DATE");
  if (!ReadEventDate(inv.Value("--from"), from))
    return refuse("--from \"" + Printable(inv.Value("--from")) +
                  "\" is no date (YYYY-MM-DD or DD/MM/YYYY)");
  if (!ReadEventDate(inv.Value("--to"), to))
    return refuse("--to \"" + Printable(inv.Value("--to")) +
                  "\" is no date (YYYY-MM-DD or DD/MM/YYYY)");
  to += 1;  // to the end of that day
  if (to <= from) return refuse("--to is before --from");
  if (to - from > 366 * 100) return refuse("the span is longer than a hundred years");
  EventKinds kinds;
  std::string error;
  if (inv.Has("--kinds") && !ParseEventKinds(inv.Value("--kinds"), kinds, error))
    return refuse("--kinds: " + Printable(error));
  if (EphemerisRefused(inv, name.c_str(), context.err)) return 2;
  EphemerisChoice choice;
  ReadEphemerisChoice(inv, choice, error);
  const std::string_view format = inv.Value("--format", "text");

  const std::string& path = inv.operands[0];
  ChartFileData data;
  if (!ReadChartFileAt(path, data, error)) {
    std::fprintf(context.err, "%s%s: %s\n", head.c_str(), Printable(path).c_str(),
                 Printable(error).c_str());
    return 1;
  }

  std::vector<Event> events;
  std::string key;
  try {
    // The chart as Files > Load makes it (recomputed from its JD with the precise
    // ephemeris), the orbs of zd.ini.
    Headless h;
    Program& p = h.p;
    UseInstallData(h, context.dataDirs);
    LoadHeadlessSettings(h, context.dataDirs);
    ChooseEphemeris(p, choice.precise, choice.options);
    const EphemerisNotice notice{p.ephemeris.source.get(), name.c_str(), context.err};
    ApplyLoadedChart(p, data);
    const char letter = inv.Value("--mode-letter").empty() ? 0 : inv.Value("--mode-letter")[0];
    const bool modeR = letter == 'R' || letter == 'r';
    EventQuery q = QueryOfChart(p.chart, from, to, ClampOrb(p.settings.majorOrb),
                                ClampOrb(p.settings.minorOrb), modeR);
    q.kinds = kinds;
    ClassicLongitudes classic;
    std::optional<SourceLongitudes> chosen;
    if (PositionSource* precise = ChartSource(p)) chosen.emplace(*precise);
    LongitudeSource& source = chosen ? static_cast<LongitudeSource&>(*chosen) : classic;
    events = FindEvents(q, source);
    key = ChartKey(data.nameNotes, q.natal);
  } catch (const RunError& e) {
    std::fprintf(context.err, "%s%s\n", head.c_str(), Printable(e.what()).c_str());
    return 1;
  }

  std::string out;
  if (format == "json") {
    out = EventsJson(events);
  } else if (format == "csv") {
    out = EventsCsv(events);
  } else if (format == "ics") {
    out = EventsIcs(events, key, Stamp());
  } else {
    static const std::string kSigns[12] = {"AR", "TA", "GE", "CA", "LE", "VI",
                                           "LI", "SC", "SA", "CP", "AQ", "PI"};
    out = EventsText(events, kSigns);
  }
  return WriteOutput(context.out, out, context.err, name);
}

}  // namespace zd
