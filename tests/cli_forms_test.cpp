// The command-line chart's input forms, its refusals and warnings, its three output
// formats, the stream's line numbering and its results written as they are computed.
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "cli/chart_cli.h"
#include "cli/chart_compute.h"

namespace zd {
namespace {

struct CliRun {
  int status = -1;
  std::string out, err;
};

std::string ReadBack(std::FILE* f) {
  std::rewind(f);
  std::string s;
  char buf[4096];
  for (size_t n; (n = std::fread(buf, 1, sizeof buf, f)) > 0;) s.append(buf, n);
  return s;
}

// `zodiora --chart WORDS...` in this process, standard input holding `input`.
CliRun Chart(std::vector<std::string> words, const std::string& input = "") {
  words.insert(words.begin(), {"zodiora", "--chart"});
  std::vector<char*> argv;
  for (std::string& w : words) argv.push_back(w.data());
  std::FILE* in = std::tmpfile();
  std::FILE* out = std::tmpfile();
  std::FILE* err = std::tmpfile();
  std::fwrite(input.data(), 1, input.size(), in);
  std::rewind(in);
  CliRun r;
  r.status = RunChartCli(static_cast<int>(argv.size()), argv.data(), in, out, err);
  r.out = ReadBack(out);
  r.err = ReadBack(err);
  std::fclose(in);
  std::fclose(out);
  std::fclose(err);
  return r;
}

// The number after "key": in a JSON text.
double NumberAfter(const std::string& json, const std::string& key) {
  const size_t at = json.find("\"" + key + "\":");
  EXPECT_NE(at, std::string::npos) << key;
  return at == std::string::npos ? NAN : std::strtod(json.c_str() + at + key.size() + 3, nullptr);
}

const std::vector<std::string> kCanonical = {"01/03/1990", "12:00", "51N30", "000W15"};

// Every form gives the very record of its canonical form: the values read are the same
// numbers, so every figure of the JSON is the same. The JD of 1 March 1990 12:00 UT is
// 2447952.0 (PyEphem: ephem.julian_date('1990/3/1 12:00')).
TEST(ChartForms, EachFormGivesTheCanonicalChart) {
  const CliRun canonical = Chart(kCanonical);
  ASSERT_EQ(canonical.status, 0) << canonical.err;
  EXPECT_EQ(NumberAfter(canonical.out, "JD"), 2447952.0);
  const std::vector<std::vector<std::string>> forms = {
      {"1/3/1990", "12:00", "51N30", "000W15"},
      {"01/3/1990", "12:00", "51N30", "000W15"},
      {"1990-03-01", "12:00", "51N30", "000W15"},
      {"1990-03-01T12:00", "51N30", "000W15"},
      {"1990-03-01T12:00:00", "51N30", "000W15"},
      {"01/03/1990", "12:00:00", "51N30", "000W15"},
      {"01/03/1990", "12:00", "51.5", "000W15"},
      {"01/03/1990", "12:00", "+51.5", "-0.25"},
      {"01/03/1990", "12:00", "51n30", "000w15"},
      {"01/03/1990", "12:00", "51N30'00\"", "000W15'00\""},
      {"01/03/1990", "12:00", "51N30'00", "00W15'"},
      {"--harmonic", "9", "01/03/1990", "12:00", "51N30", "000W15"},
      {"01/03/1990", "12:00", "51N30", "000W15", "--format=json"},
  };
  for (const auto& form : forms) {
    const CliRun r = Chart(form);
    EXPECT_EQ(r.status, 0) << form[0] << " " << form[2] << ": " << r.err;
    EXPECT_EQ(r.out, canonical.out) << form[0] << " " << form[2] << " " << form[3];
  }
  // The other hemispheres and an hour of one digit.
  struct Pair {
    std::vector<std::string> form, canonical;
  } pairs[] = {
      {{"01/03/1990", "9:05", "-33.5", "151.25"}, {"01/03/1990", "09:05", "33S30", "151E15"}},
      {{"01/03/1990", "9:05:00", "-33.5", "151.25"}, {"01/03/1990", "09:05", "33S30", "151E15"}},
      {{"-0500-03-01", "12:00", "0", "0"}, {"01/03/-500", "12:00", "00N00", "000E00"}},
  };
  for (const Pair& p : pairs) {
    const CliRun a = Chart(p.form), b = Chart(p.canonical);
    EXPECT_EQ(a.status, 0) << a.err;
    EXPECT_EQ(a.out, b.out) << p.form[0] << " " << p.form[2];
  }
}

// Seconds of time and of arc are kept: 30 s later is 30/86400 day later, and 51N30'36" is
// 51.51 degrees.
TEST(ChartForms, SecondsAreKeptInTheComputation) {
  const CliRun plain = Chart({"01/03/1990", "12:00", "51N30", "000W15"});
  const CliRun later = Chart({"01/03/1990", "12:00:30", "51N30'36\"", "000W15"});
  const CliRun decimal = Chart({"1990-03-01T12:00:30", "51.51", "-0.25"});
  ASSERT_EQ(later.status, 0) << later.err;
  EXPECT_NEAR(NumberAfter(later.out, "JD") - NumberAfter(plain.out, "JD"), 30.0 / 86400, 1e-9);
  EXPECT_NEAR(NumberAfter(later.out, "JD"), NumberAfter(decimal.out, "JD"), 1e-12);
  EXPECT_NEAR(NumberAfter(later.out, "LST"), NumberAfter(decimal.out, "LST"), 1e-12);
  const auto placidus2 = [](const std::string& json) {
    const size_t at = json.find("\"Placidus\":[");
    const size_t comma = json.find(',', at);
    return std::strtod(json.c_str() + comma + 1, nullptr);
  };
  EXPECT_NEAR(placidus2(later.out), placidus2(decimal.out), 1e-9);
  EXPECT_GT(std::fabs(placidus2(later.out) - placidus2(plain.out)), 1e-4);
}

// A wrong form is refused with status 2 and a message that names its field.
TEST(ChartForms, WrongFormsNameTheField) {
  struct Case {
    std::vector<std::string> words;
    std::string message;  // the start of the message after "zodiora --chart: "
  } cases[] = {
      {{"31/02/1990", "12:00", "51N30", "000W10"}, "date \"31/02/1990\": no such day"},
      {{"1990-02-30", "12:00", "51N30", "000W10"}, "date \"1990-02-30\": no such day"},
      {{"01/13/1990", "12:00", "51N30", "000W10"}, "date \"01/13/1990\": no such day"},
      {{"01/03/90", "12:00", "51N30", "000W10"}, "date \"01/03/90\": expected"},
      {{"1990-3-01", "12:00", "51N30", "000W10"}, "date \"1990-3-01\": expected"},
      {{"01-03-1990", "12:00", "51N30", "000W10"}, "date \"01-03-1990\": expected"},
      {{"001/03/1990", "12:00", "51N30", "000W10"}, "date \"001/03/1990\": expected"},
      {{"01/03/1990", "12h00", "51N30", "000W10"}, "time \"12h00\": expected"},
      {{"01/03/1990", "1200", "51N30", "000W10"}, "time \"1200\": expected"},
      {{"01/03/1990", "12:0", "51N30", "000W10"}, "time \"12:0\": expected"},
      {{"01/03/1990", "24:00", "51N30", "000W10"}, "time \"24:00\": hour must be"},
      {{"01/03/1990", "12:00:60", "51N30", "000W10"}, "time \"12:00:60\": hour must be"},
      {{"1990-03-01T25:00", "51N30", "000W10"}, "time \"25:00\": hour must be"},
      {{"01/03/1990", "12:00", "90N00", "000W10"}, "latitude \"90N00\": expected"},
      {{"01/03/1990", "12:00", "90", "000W10"}, "latitude \"90\": expected"},
      {{"01/03/1990", "12:00", "-90.0", "000W10"}, "latitude \"-90.0\": expected"},
      {{"01/03/1990", "12:00", "51X30", "000W10"}, "latitude \"51X30\": expected"},
      {{"01/03/1990", "12:00", "51N30'75\"", "000W10"}, "latitude \"51N30'75\"\": expected"},
      {{"01/03/1990", "12:00", "51N60", "000W10"}, "latitude \"51N60\": expected"},
      {{"01/03/1990", "12:00", "51.5.5", "000W10"}, "latitude \"51.5.5\": expected"},
      {{"01/03/1990", "12:00", "51N30", "181"}, "longitude \"181\": expected"},
      {{"01/03/1990", "12:00", "51N30", "-180.5"}, "longitude \"-180.5\": expected"},
      {{"01/03/1990", "12:00", "51N30", "180E01"}, "longitude \"180E01\": expected"},
      {{"01/03/1990", "12:00", "51N30", "000N10"}, "longitude \"000N10\": expected"},
      {{"01/03/1990", "12:00", "51N30"}, "missing the longitude"},
      {{"01/03/1990", "12:00"}, "missing the latitude"},
      {{"01/03/1990"}, "missing the time"},
      {{}, "missing the date"},
      {{"1990-03-01T12:00", "51N30"}, "missing the longitude"},
      {{"01/03/1990", "12:00", "51N30", "000W10", "x"}, "unexpected \"x\" after the longitude"},
      {{"01/03/1990", "12:00", "51N30", "000W10", "\x1b]0;t\a"},
       "unexpected \"\\x1B]0;t\\x07\" after the longitude"},
  };
  for (const Case& c : cases) {
    const CliRun r = Chart(c.words);
    const std::string label = c.words.empty() ? "(none)" : c.words[0];
    EXPECT_EQ(r.status, 2) << label;
    EXPECT_EQ(r.out, "") << label;
    EXPECT_EQ(r.err.rfind("zodiora --chart: " + c.message, 0), 0u) << r.err;
  }
}

// Outside the years 1000 to 3000 the chart is computed, with a warning.
TEST(ChartForms, YearsOutsideTheTheoryComputeWithAWarning) {
  struct Case {
    std::string date;
    bool warned;
  } cases[] = {{"31/12/0999", true},  {"01/01/1000", false}, {"31/12/3000", false},
               {"01/01/3001", true},  {"01/03/-500", true},  {"1990-06-01", false}};
  for (const Case& c : cases) {
    const CliRun r = Chart({c.date, "12:00", "51N30", "000W10"});
    EXPECT_EQ(r.status, 0) << c.date;
    EXPECT_NE(r.out.find("\"JD\":"), std::string::npos) << c.date;
    EXPECT_EQ(r.err.find("warning: the year ") != std::string::npos, c.warned) << c.date << r.err;
  }
  const CliRun stream = Chart({"-"}, "01/03/1990 12:00 51N30 000W10\n01/03/0900 12:00 51N30 000W10\n");
  EXPECT_EQ(stream.status, 0);
  EXPECT_EQ(stream.err.rfind("zodiora --chart: line 2: warning: the year 900 ", 0), 0u)
      << stream.err;
}

TEST(ChartForms, ZoneNamesInAnyLetterCaseAndTheNearestNames) {
  const CliRun exact = Chart({"01/06/1970", "12:00", "51N30", "000W10", "--zone", "Europe/London"});
  ASSERT_EQ(exact.status, 0) << exact.err;
  EXPECT_NE(exact.out.find("\"Zone\":\"Europe/London\""), std::string::npos);
  for (const char* typed : {"europe/london", "EUROPE/LONDON"}) {
    const CliRun r = Chart({"01/06/1970", "12:00", "51N30", "000W10", "--zone", typed});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, exact.out) << typed;
  }
  struct Case {
    const char* typed;
    const char* suggestion;
  } cases[] = {{"Europe/Londn", "Europe/London"}, {"london", "Europe/London"},
               {"America/New_Yrok", "America/New_York"}};
  for (const Case& c : cases) {
    const CliRun r = Chart({"01/06/1970", "12:00", "51N30", "000W10", "--zone", c.typed});
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.err.rfind(std::string("zodiora --chart: zone \"") + c.typed +
                              "\": no such time zone; did you mean ",
                          0),
              0u)
        << r.err;
    EXPECT_NE(r.err.find(c.suggestion), std::string::npos) << r.err;
  }
}

// Blank lines and comments count as lines; records and messages carry their numbers.
TEST(ChartStream, BlankAndCommentLinesAreCountedAndRecordsCarryTheirLine) {
  const CliRun r = Chart({"-"},
                      "# births\n"
                      "01/03/1990 12:00 51N30 000W10\n"
                      "\n"
                      "   \t\n"
                      "  # a comment after blanks\n"
                      "31/02/1990 12:00 51N30 000W10\n"
                      "1990-03-01T12:00 51N30 000W10 Europe/London\n");
  EXPECT_EQ(r.status, 2);
  EXPECT_EQ(r.err,
            "zodiora --chart: line 6: date \"31/02/1990\": no such day (month 1 to 12, day 0 to "
            "the month's last day in the Gregorian calendar)\n");
  const size_t second = r.out.find('\n') + 1;
  EXPECT_EQ(r.out.rfind("{\"Line\":2,\"JD\":", 0), 0u) << r.out;
  EXPECT_EQ(r.out.find("{\"Line\":7,\"UT\":\"01/03/1990 12:00\",\"Zone\":\"Europe/London\""),
            second)
      << r.out;
}

// RFC 4180: a header and one row per chart, the same count of fields, CR LF line ends.
TEST(ChartStream, CsvHasAHeaderAndOneRowPerChart) {
  const CliRun r = Chart({"-", "--format", "csv"},
                      "01/03/1990 12:00 51N30 000W10\n#\n21/06/1990 06:00 75N00 020E00 UTC\n");
  ASSERT_EQ(r.status, 0) << r.err;
  std::vector<std::string> rows;
  for (size_t at = 0, end; at < r.out.size(); at = end + 2) {
    end = r.out.find("\r\n", at);
    ASSERT_NE(end, std::string::npos);
    rows.push_back(r.out.substr(at, end - at));
  }
  ASSERT_EQ(rows.size(), 3u);
  const auto fields = [](const std::string& row) {
    std::vector<std::string> f(1);
    for (char c : row) {
      if (c == ',') {
        f.emplace_back();
      } else {
        f.back().push_back(c);
      }
    }
    return f;
  };
  const auto header = fields(rows[0]);
  // Line, Name, UT, Zone, Offset, seven times, four per point, twelve per house system.
  EXPECT_EQ(header.size(), 5u + 7 + 4 * 12 + 12 * 6);
  EXPECT_EQ(header[0], "Line");
  EXPECT_EQ(header[12], "Sun");
  EXPECT_EQ(header[15], "SunHouse");
  EXPECT_EQ(header.back(), "Equal12");
  const auto first = fields(rows[1]), polar = fields(rows[2]);
  EXPECT_EQ(first.size(), header.size());
  EXPECT_EQ(polar.size(), header.size());
  EXPECT_EQ(first[0], "1");
  EXPECT_EQ(first[3], "");  // no zone
  EXPECT_EQ(polar[0], "3");
  EXPECT_EQ(polar[3], "UTC");
  // Beyond the polar circle some Placidus cusps and the houses by them are empty.
  size_t emptyCusps = 0;
  for (size_t i = 60; i < 72; ++i) emptyCusps += polar[i].empty();
  EXPECT_GT(emptyCusps, 0u);
  EXPECT_EQ(polar[15], "");
}

// The text table: each point's position as degrees, sign and minutes of its longitude,
// worked out here from the JSON's longitude.
TEST(ChartStream, TextShowsTheSignPositions) {
  const CliRun json = Chart({"01/03/1990", "12:00", "51N30", "000W10", "--format", "json"});
  const CliRun text = Chart({"01/03/1990", "12:00", "51N30", "000W10", "--format", "text",
                          "--zodiac", "sidereal", "--houses", "placidus,equal"});
  ASSERT_EQ(text.status, 0) << text.err;
  static const char* kSigns[] = {"AR", "TA", "GE", "CA", "LE", "VI",
                                 "LI", "SC", "SA", "CP", "AQ", "PI"};
  for (const char* body : {"Sun", "Moon", "Pluto", "Asc", "MC"}) {
    const std::string key = std::string("\"") + body + "\":{\"Longitude\":";
    const size_t at = json.out.find(key);
    ASSERT_NE(at, std::string::npos) << body;
    const double x = std::strtod(json.out.c_str() + at + key.size(), nullptr);
    const int sign = static_cast<int>(x / 30);
    const double inSign = x - 30 * sign;
    char want[32];
    std::snprintf(want, sizeof want, "%-8s %3d %s%3d", body, static_cast<int>(inSign),
                  kSigns[sign], static_cast<int>((inSign - std::floor(inSign)) * 60));
    EXPECT_NE(text.out.find(std::string("\n") + want), std::string::npos) << want << "\n"
                                                                          << text.out;
  }
  EXPECT_NE(text.out.find("Sidereal"), std::string::npos);
  EXPECT_EQ(text.out.find("Harmonic"), std::string::npos);  // not asked for
  EXPECT_NE(text.out.find("Placidus houses"), std::string::npos);
  EXPECT_NE(text.out.find("Equal houses"), std::string::npos);
  EXPECT_EQ(text.out.find("Campanus houses"), std::string::npos);
  EXPECT_NE(text.out.find("UT   01/03/1990 12:00\nJD   2447952.00000"), std::string::npos)
      << text.out;
}

// The house of a longitude among given cusps, across 0 degrees too; a point a rounding
// below a cusp (as the midheaven can be below cusp 10) is on it.
TEST(ChartStream, PlacidusHouseCountsFromTheCuspPassedLast) {
  HouseSystems h;
  for (int k = 1; k <= 12; ++k) {
    h.cusp[kPlacidus][k] = std::fmod(350 + 30 * (k - 1), 360.0);  // 350, 20, 50, ...
    h.placidusValid[k] = true;
  }
  struct Case {
    double x;
    int house;
  } cases[] = {{350, 1}, {355, 1}, {0, 1},  {19.99, 1}, {20, 2},  {50, 3},
               {349.9, 12}, {320, 12}, {-5, 1}, {365, 1},  {710, 1}, {700, 12},
               {20 - 3e-14, 2}, {349.99999999999994, 1}, {19.999999, 1}, {349.999999, 12}};
  for (const Case& c : cases) EXPECT_EQ(PlacidusHouse(h, c.x), c.house) << c.x;
  h.placidusValid[5] = false;
  EXPECT_EQ(PlacidusHouse(h, 0), 0);
}

// Results are written as they are computed: a program that writes line 1 reads result 1
// before it writes line 2. Through real pipes, by the order of events only (the wait for
// a result is bounded only so that a fault fails instead of hanging the tests).
TEST(ChartStream, EachResultArrivesBeforeTheNextLineIsWritten) {
  int toChild[2], fromChild[2];
  ASSERT_EQ(pipe(toChild), 0);
  ASSERT_EQ(pipe(fromChild), 0);
  const pid_t pid = fork();
  if (pid == 0) {
    dup2(toChild[0], 0);
    dup2(fromChild[1], 1);
    for (int fd : {toChild[0], toChild[1], fromChild[0], fromChild[1]}) close(fd);
    execl(ZODIORA_BINARY, "zodiora", "--chart", "-", static_cast<char*>(nullptr));
    _exit(127);
  }
  close(toChild[0]);
  close(fromChild[1]);
  auto readLine = [&](std::string& line) {
    line.clear();
    for (;;) {
      pollfd p{fromChild[0], POLLIN, 0};
      if (poll(&p, 1, 60000) <= 0) return false;
      char c;
      if (read(fromChild[0], &c, 1) != 1) return false;
      if (c == '\n') return true;
      line += c;
    }
  };
  const char* lines[] = {"# first a comment\n01/03/1990 12:00 51N30 000W10\n",
                         "02/03/1990 12:00 51N30 000W10\n", "\n03/03/1990 12:00 51N30 000W10\n"};
  const char* heads[] = {"{\"Line\":2,\"JD\":2447952,", "{\"Line\":3,\"JD\":2447953,",
                         "{\"Line\":5,\"JD\":2447954,"};
  for (int i = 0; i < 3; ++i) {
    ASSERT_GT(write(toChild[1], lines[i], std::strlen(lines[i])), 0);
    std::string got;
    ASSERT_TRUE(readLine(got)) << "no result for input " << i + 1 << " while input waits";
    EXPECT_EQ(got.rfind(heads[i], 0), 0u) << got;
  }
  close(toChild[1]);
  std::string rest;
  EXPECT_FALSE(readLine(rest));
  close(fromChild[0]);
  int status = 0;
  ASSERT_EQ(waitpid(pid, &status, 0), pid);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
}

}  // namespace
}  // namespace zd
