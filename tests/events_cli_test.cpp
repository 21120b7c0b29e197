// The events mode of the command line: its span, kinds and forms for a chart file, the
// JSON and the calendar file read back by Python (json, and python3-icalendar), and the
// refusals.
#include "cli/events_cli.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <set>
#include <string>
#include <vector>

#include "analysis/events.h"
#include "cli/command_line.h"
#include "engine/sequence.h"
#include "entry/moment_checks.h"
#include "files/chartfile.h"
#include "tests/rig.h"

namespace zd {
namespace {

struct CliRun {
  int status = -1;
  std::string out, err;
};

std::string Contents(std::FILE* f) {
  std::rewind(f);
  std::string s;
  char buf[4096];
  size_t n;
  while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) s.append(buf, n);
  std::fclose(f);
  return s;
}

CliRun Events(std::vector<const char*> args) {
  args.insert(args.begin(), "zodiora");
  const CommandLine c = ParseCommandLine(static_cast<int>(args.size()), args.data());
  CliRun r;
  if (!c.ok) {
    r.status = 2;
    r.err = c.message;
    return r;
  }
  CliContext context;
  context.out = std::tmpfile();
  context.err = std::tmpfile();
  r.status = c.invocation.mode->run(c.invocation, context);
  r.out = Contents(context.out);
  r.err = Contents(context.err);
  return r;
}

// A chart file of a computed chart, as Put writes it.
struct ChartFile {
  ChartFile() {
    BirthRecord& r = chart.record;
    r.nameNotes = "Ann Example";
    r.dateText = "14/07/1975";
    r.timeText = "06:30";
    r.latText = "48N52";
    r.lonText = "002E20";
    r.townText = "PARIS";
    RecordNumbersFromTexts(r);
    chart.state.townFound = TownFound::kFound;
    RecordQuestions questions;
    RunCalculationSequence(chart, questions, SequenceOptions{});
    dir.WriteFile("ANN.DAT", ChartFileLine(ChartFileDataOf(chart)));
    dir.WriteFile("zd.ini", test::kTestSettings);  // orbs 7 and 2
  }
  test::TempDir dir;
  Chart chart;
};

std::string Python(const test::TempDir& dir, const std::string& script) {
  dir.WriteFile("check.py", script);
  FILE* pipe = popen(("/usr/bin/python3 " + dir.Path() + "/check.py 2>&1").c_str(), "r");
  std::string out;
  char buf[256];
  while (fgets(buf, sizeof buf, pipe)) out += buf;
  const int status = pclose(pipe);
  if (status != 0) out += "(status " + std::to_string(status) + ")";
  return out;
}

TEST(EventsMode, TheSpanRunsFromTheFirstDayToTheEndOfTheLast) {
  ChartFile f;
  // 14 July 2026 0h UT is JD 2461235.5 (Python: datetime(2000, 1, 1) + 9691 days); to the end
  // of 20 July is JD 2461242.5.
  EventQuery q = QueryOfChart(f.chart, 2461235.5, 2461242.5, 7, 2, false);
  ClassicLongitudes source;
  const std::vector<Event> expected = FindEvents(q, source);
  ASSERT_FALSE(expected.empty());
  static const std::string signs[12] = {"AR", "TA", "GE", "CA", "LE", "VI",
                                        "LI", "SC", "SA", "CP", "AQ", "PI"};
  for (const char* from : {"2026-07-14", "14/07/2026"}) {
    const CliRun r = Events({"--events", "ANN.DAT", "--from", from, "--to", "2026-07-20"});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(r.out, EventsText(expected, signs));
  }
  // The moments lie in the span: none before 0h of the 14th, none after the 20th.
  for (const Event& e : expected) {
    EXPECT_GE(e.jd, 2461235.5);
    EXPECT_LT(e.jd, 2461242.5);
  }
}

TEST(EventsMode, KindsAndForms) {
  ChartFile f;
  const CliRun json = Events({"--events", "ANN.DAT", "--from", "2026-07-14", "--to", "2026-08-13",
                           "--kinds", "moon,lunations", "--format", "json"});
  ASSERT_EQ(json.status, 0) << json.err;
  f.dir.WriteFile("events.json", json.out);
  EXPECT_EQ(Python(f.dir,
                   "import json\n"
                   "e = json.load(open('" + f.dir.Path() + "/events.json'))\n"
                   "kinds = sorted(set(x['kind'] for x in e))\n"
                   "types = sorted(set(x['type'] for x in e if x['kind'] == 'lunations'))\n"
                   "print(kinds, types, all(x['time'].endswith('Z') for x in e))\n"),
            "['lunations', 'moon'] ['full-moon', 'new-moon'] True\n");

  const CliRun csv = Events({"--events", "ANN.DAT", "--from", "2026-07-14", "--to", "2026-12-31",
                          "--kinds", "stations", "--format", "csv"});
  ASSERT_EQ(csv.status, 0) << csv.err;
  EXPECT_EQ(csv.out.substr(0, csv.out.find("\r\n")),
            "time_utc,jd,kind,type,summary,body,natal,aspect,longitude,sign,retrograde");
  EXPECT_NE(csv.out.find(",stations,retrograde,Venus stations retrograde,Venus,,,"),
            std::string::npos)
      << csv.out;
}

// The calendar file read back by python3-icalendar; a second run gives the same UIDs.
TEST(EventsMode, TheCalendarFileIsValidAndItsUidsStable) {
  if (std::system("/usr/bin/python3 -c 'import icalendar' 2>/dev/null") != 0)
    GTEST_SKIP() << "python3-icalendar is not installed";
  ChartFile f;
  const std::vector<const char*> args = {"--events", "ANN.DAT", "--from", "2026-07-14",
                                         "--to", "2026-09-30", "--format", "ics"};
  const CliRun a = Events(args), b = Events(args);
  ASSERT_EQ(a.status, 0) << a.err;
  f.dir.WriteFile("a.ics", a.out);
  f.dir.WriteFile("b.ics", b.out);
  const std::string script =
      "import icalendar, datetime\n"
      "def read(name):\n"
      "    cal = icalendar.Calendar.from_ical(open('" + f.dir.Path() + "/' + name, 'rb').read())\n"
      "    assert str(cal['VERSION']) == '2.0' and str(cal['PRODID'])\n"
      "    return cal.walk('VEVENT')\n"
      "a, b = read('a.ics'), read('b.ics')\n"
      "ua = [str(e['UID']) for e in a]\n"
      "assert ua == [str(e['UID']) for e in b], 'the UIDs change between runs'\n"
      "assert len(set(ua)) == len(ua), 'UIDs repeat'\n"
      "for e in a:\n"
      "    s = e.decoded('DTSTART')\n"
      "    assert s.utcoffset() == datetime.timedelta(0), s\n"
      "summaries = set(str(e['SUMMARY']) for e in a)\n"
      "print('Solar return' in summaries, any(s.startswith('Mars ') and ' natal ' in s "
      "for s in summaries), len(a) > 100)\n";
  EXPECT_EQ(Python(f.dir, script), "True True True\n");
}

// With the precise ephemeris the chart is recomputed from its JD and the events come from
// the Swiss Ephemeris: the same ingresses, at moments that differ as the two ephemerides do.
TEST(EventsMode, ThePreciseEphemeris) {
  ChartFile f;
  const CliRun classic = Events({"--events", "ANN.DAT", "--from", "2026-07-14", "--to",
                                 "2026-12-31", "--kinds", "ingresses", "--format", "csv"});
  const CliRun precise = Events({"--events", "ANN.DAT", "--from", "2026-07-14", "--to",
                                 "2026-12-31", "--kinds", "ingresses", "--format", "csv",
                                 "--ephemeris", "precise"});
  ASSERT_EQ(classic.status, 0) << classic.err;
  ASSERT_EQ(precise.status, 0) << precise.err;
  // The same ingresses, one a line; the moments differ by the two ephemerides' difference.
  auto count = [](const std::string& s) { return std::count(s.begin(), s.end(), '\n'); };
  EXPECT_EQ(count(classic.out), count(precise.out));
  EXPECT_NE(classic.out, precise.out);
  const CliRun refused = Events({"--events", "ANN.DAT", "--from", "2026-07-14", "--to",
                                 "2026-07-20", "--node", "true"});
  EXPECT_EQ(refused.status, 2);
}

TEST(EventsMode, Refusals) {
  ChartFile f;
  struct Case {
    std::vector<const char*> args;
    int status;
    const char* err;  // a part of the message
  };
  const Case cases[] = {
      {{"--events", "ANN.DAT", "--to", "2026-07-20"}, 2, "needs --from DATE"},
      {{"--events", "ANN.DAT", "--from", "2026-07-14"}, 2, "needs --to DATE"},
      {{"--events", "ANN.DAT", "--from", "2026-02-30", "--to", "2026-07-20"}, 2,
       "--from \"2026-02-30\" is no date"},
      {{"--events", "ANN.DAT", "--from", "2026-07-14", "--to", "2026-07-13"}, 2,
       "--to is before --from"},
      {{"--events", "ANN.DAT", "--from", "2026-07-14", "--to", "2026-07-20", "--kinds",
        "planets"},
       2, "unknown kind \"planets\""},
      {{"--events", "ANN.DAT", "--from", "2026-07-14", "--to", "2026-07-20", "--format", "xml"},
       2, "--format \"xml\": expected"},
      {{"--events", "ANN.DAT", "--from", "2026-07-14", "--to", "2026-07-20", "--format", "png"},
       2, "--format png does not apply to --events (it writes text, json, csv or ics)"},
      {{"--events", "--from", "2026-07-14", "--to", "2026-07-20"}, 2, "needs a chart file"},
      {{"--events", "NONE.DAT", "--from", "2026-07-14", "--to", "2026-07-20"}, 1, "NONE.DAT"},
      {{"--events", "zd.ini", "--from", "2026-07-14", "--to", "2026-07-20"}, 1, "zd.ini: "},
  };
  for (const Case& c : cases) {
    const CliRun r = Events(c.args);
    EXPECT_EQ(r.status, c.status) << c.err;
    EXPECT_NE(r.err.find(c.err), std::string::npos) << r.err;
    EXPECT_EQ(r.out, "") << c.err;
  }
}

}  // namespace
}  // namespace zd
