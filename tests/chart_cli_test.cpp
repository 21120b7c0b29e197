// The --chart command-line mode.
#include "cli/chart_cli.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "engine/houses.h"
#include "engine/sequence.h"
#include "entry/moment_checks.h"

namespace zd {
namespace {

// The number after "key": in a JSON line, read back with strtod.
double NumberAfter(const std::string& json, const std::string& key, size_t* end = nullptr) {
  const size_t at = json.find("\"" + key + "\":");
  EXPECT_NE(at, std::string::npos) << key;
  const char* start = json.c_str() + at + key.size() + 3;
  if (*start == '[') ++start;
  char* stop = nullptr;
  const double v = std::strtod(start, &stop);
  if (end) *end = stop - json.c_str();
  return v;
}

// The twelve entries of the array after "key".
std::vector<std::string> ArrayAfter(const std::string& json, const std::string& key) {
  const size_t at = json.find("\"" + key + "\":[");
  EXPECT_NE(at, std::string::npos) << key;
  const size_t open = at + key.size() + 4;
  const size_t close = json.find(']', open);
  std::vector<std::string> items;
  size_t i = open;
  while (i <= close) {
    size_t j = json.find_first_of(",]", i);
    items.push_back(json.substr(i, j - i));
    i = j + 1;
  }
  return items;
}

Chart ComputedChart(const char* date, const char* time, const char* lat, const char* lon) {
  Chart chart;
  BirthRecord& r = chart.record;
  r.dateText = date;
  r.timeText = time;
  r.latText = lat;
  r.lonText = lon;
  const DateReading d = CheckDateText(r.dateText);
  const TimeReading t = CheckTimeText(r.timeText);
  r.day = d.day;
  r.month = r.monthCopy = d.month;
  r.year = r.yearCopy = d.year;
  r.ut = r.houseUt = t.hour + t.minute / 60.0;
  RecordQuestions q;
  EXPECT_EQ(RunCalculationSequence(chart, q, {}), SequenceResult::kComputed);
  return chart;
}

TEST(ChartCli, NumbersReadBackToTheSameBits) {
  std::string json, error;
  ASSERT_TRUE(ChartJson("01/03/1990", "12:00", "51N30", "000W10", 9, 0, json, error)) << error;
  const Chart chart = ComputedChart("01/03/1990", "12:00", "51N30", "000W10");
  EXPECT_EQ(NumberAfter(json, "JD"), chart.times.JD);
  EXPECT_EQ(NumberAfter(json, "T"), chart.times.T);
  EXPECT_EQ(NumberAfter(json, "GST"), chart.times.GST);
  EXPECT_EQ(NumberAfter(json, "LST"), chart.times.LST);
  EXPECT_EQ(NumberAfter(json, "SVP"), chart.times.SVP);
  EXPECT_EQ(NumberAfter(json, "Node"), chart.times.Node);
  EXPECT_LT(NumberAfter(json, "Node"), 0);  // as the sequence leaves it, not reduced
  const auto positions = ArrayAfter(json, "Positions");
  const auto sidereal = ArrayAfter(json, "SiderealPositions");
  const auto harmonic = ArrayAfter(json, "HarmonicPositions");
  ASSERT_EQ(positions.size(), 12u);
  ASSERT_EQ(sidereal.size(), 12u);
  ASSERT_EQ(harmonic.size(), 12u);
  for (int k = kSun; k <= kMC; ++k) {
    EXPECT_EQ(std::strtod(positions[k - 1].c_str(), nullptr), chart.tables.Positions[k]);
    EXPECT_EQ(std::strtof(sidereal[k - 1].c_str(), nullptr), chart.tables.SiderealPositions[k]);
    EXPECT_EQ(std::strtof(harmonic[k - 1].c_str(), nullptr), chart.tables.HarmonicPositions[k]);
  }
  // Houses as the house table computes them; Regiomontanus 1 and 10 are the angles.
  const auto regio = ArrayAfter(json, "Regiomontanus");
  ASSERT_EQ(regio.size(), 12u);
  EXPECT_NEAR(std::strtod(regio[0].c_str(), nullptr), chart.tables.Positions[kAscendant], 1e-5);
  EXPECT_NEAR(std::strtod(regio[9].c_str(), nullptr), chart.tables.Positions[kMC], 1e-5);
  for (const char* system : {"Placidus", "Campanus", "Porphyry", "Morinus", "Equal"}) {
    EXPECT_EQ(ArrayAfter(json, system).size(), 12u) << system;
  }
  EXPECT_EQ(json.front(), '{');
  EXPECT_EQ(json.back(), '}');
  EXPECT_EQ(json.find(' '), std::string::npos);
  EXPECT_EQ(json.find("null"), std::string::npos);
}

TEST(ChartCli, PlacidusHasNoValueBeyondThePolarCircle) {
  std::string json, error;
  ASSERT_TRUE(ChartJson("21/06/1990", "06:00", "75N00", "020E00", 9, 0, json, error)) << error;
  const auto placidus = ArrayAfter(json, "Placidus");
  ASSERT_EQ(placidus.size(), 12u);
  int nulls = 0;
  for (const auto& item : placidus) nulls += item == "null";
  EXPECT_GT(nulls, 0);
  EXPECT_NE(placidus[0], "null");  // the ascendant and midheaven cusps always exist
  EXPECT_NE(placidus[9], "null");
  for (const char* system : {"Regiomontanus", "Campanus", "Porphyry", "Morinus", "Equal"}) {
    for (const auto& item : ArrayAfter(json, system)) EXPECT_NE(item, "null") << system;
  }
}

TEST(ChartCli, HarmonicAndModeLetterOptions) {
  std::string plain, r5, error;
  ASSERT_TRUE(ChartJson("01/03/1990", "12:00", "51N30", "000W10", 9, 0, plain, error));
  ASSERT_TRUE(ChartJson("01/03/1990", "12:00", "51N30", "000W10", 5, 'R', r5, error));
  EXPECT_EQ(NumberAfter(r5, "SVP"), 30 - (1990 - 397) * 0.013981472);
  EXPECT_EQ(NumberAfter(r5, "Node"), NumberAfter(plain, "Node"));
  const float sun = std::strtof(ArrayAfter(r5, "SiderealPositions")[0].c_str(), nullptr);
  const float harmonicSun = std::strtof(ArrayAfter(r5, "HarmonicPositions")[0].c_str(), nullptr);
  float expected = 5 * sun;
  while (expected >= 360) expected -= 360;
  EXPECT_NEAR(harmonicSun, expected, 1e-3);
}

TEST(ChartCli, RefusalsNameTheField) {
  struct Case {
    const char *date, *time, *lat, *lon, *field;
  } cases[] = {
      {"31/04/1990", "12:00", "51N30", "000W10", "date"},
      {"30/02/1990", "12:00", "51N30", "000W10", "date"},
      {"ab/cd/efgh", "12:00", "51N30", "000W10", "date"},
      {"01/03/1990", "24:00", "51N30", "000W10", "time"},
      {"01/03/1990", "12:75", "51N30", "000W10", "time"},
      {"01/03/1990", "12h00", "51N30", "000W10", "time"},
      {"01/03/1990", "12:00", "90N00", "000W10", "latitude"},
      {"01/03/1990", "12:00", "5IN30", "000W10", "latitude"},
      {"01/03/1990", "12:00", "51E30", "000W10", "latitude"},
      {"01/03/1990", "12:00", "51N30", "000X10", "longitude"},
      {"01/03/1990", "12:00", "51N30", "0W10", "longitude"},
      {"01/03/1990", "12:00", "51N30", "000W75", "longitude"},
      {"01/03/1990", "12:00", "51N30", "181E00", "longitude"},
      {"01/03/1990", "12:00", "51N30", "0000W10", "longitude"},
  };
  for (const Case& c : cases) {
    std::string json = "untouched", error;
    EXPECT_FALSE(ChartJson(c.date, c.time, c.lat, c.lon, 9, 0, json, error)) << c.field;
    EXPECT_EQ(error.rfind(c.field, 0), 0u) << error;
    EXPECT_EQ(json, "untouched");
  }
  std::string json, error;
  EXPECT_TRUE(ChartJson("28/02/1991", "00:00", "00S00", "180W00", 9, 0, json, error)) << error;
  EXPECT_TRUE(ChartJson("01/03/-500", "23:59", "89N59", "51E30", 9, 0, json, error)) << error;
}

std::string ReadAll(std::FILE* f) {
  std::rewind(f);
  std::string s;
  char buf[4096];
  size_t n;
  while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) s.append(buf, n);
  return s;
}

TEST(ChartCli, StandardInputGivesOneLinePerChartAndGoesOnAfterErrors) {
  std::FILE* in = std::tmpfile();
  std::FILE* out = std::tmpfile();
  std::FILE* err = std::tmpfile();
  std::fputs(
      "01/03/1990 12:00 51N30 000W10\n"
      "01/03/1990 12:00 95N30 000W10\n"
      "\n"
      "01/01/2000\t12:00  40N43 074W00\r\n"
      "01/01/2000 12:00 40N43\n"
      "15/06/1000 06:00 51N30 000W10",  // last line without its line end
      in);
  std::rewind(in);
  char arg0[] = "zodiora", arg1[] = "--chart", arg2[] = "-";
  char* argv[] = {arg0, arg1, arg2};
  EXPECT_EQ(RunChartCli(3, argv, in, out, err), 2);
  const std::string printed = ReadAll(out);
  const std::string errors = ReadAll(err);
  size_t lines = 0;
  for (char c : printed) lines += c == '\n';
  EXPECT_EQ(lines, 3u);
  EXPECT_NE(errors.find("line 2: latitude"), std::string::npos) << errors;
  EXPECT_NE(errors.find("line 5:"), std::string::npos) << errors;
  EXPECT_EQ(errors.find("line 4"), std::string::npos) << errors;
  std::string single, error;
  ASSERT_TRUE(ChartJson("01/01/2000", "12:00", "40N43", "074W00", 9, 0, single, error));
  // Records of a stream carry their line number first.
  EXPECT_NE(printed.find("{\"Line\":4," + single.substr(1) + "\n"), std::string::npos);
  std::fclose(in);
  std::fclose(out);
  std::fclose(err);
}

TEST(ChartCli, ABadFieldOfALineIsEchoedWithItsControlBytesAsHex) {
  std::FILE* in = std::tmpfile();
  std::FILE* out = std::tmpfile();
  std::FILE* err = std::tmpfile();
  std::fputs("01/01/2000 12:00 51N30 000W10 Europe/\x1b]2;x\x07\n"
             "01/01/2000 12:00 51N30 \x1b[2J000W10\n",
             in);
  std::rewind(in);
  char arg0[] = "zodiora", arg1[] = "--chart", arg2[] = "-";
  char* argv[] = {arg0, arg1, arg2};
  EXPECT_EQ(RunChartCli(3, argv, in, out, err), 2);
  const std::string said = ReadAll(err);
  const size_t second = said.find('\n') + 1;
  EXPECT_EQ(said.rfind("zodiora --chart: line 1: zone \"Europe/\\x1B]2;x\\x07\": ", 0), 0u) << said;
  EXPECT_EQ(said.find("zodiora --chart: line 2: longitude \"\\x1B[2J000W10\": ", second), second)
      << said;
  for (char c : said) EXPECT_TRUE(c == '\n' || static_cast<unsigned char>(c) >= 0x20) << said;
  std::fclose(in);
  std::fclose(out);
  std::fclose(err);
}

TEST(ChartCli, ManyLinesKeepTheirOrder) {
  // Enough lines for the block to be shared among threads; one bad line in the middle.
  std::FILE* in = std::tmpfile();
  std::FILE* out = std::tmpfile();
  std::FILE* err = std::tmpfile();
  const int kLines = 9000, kBad = 8500;  // past the first block of 8192
  for (int i = 1; i <= kLines; ++i) {
    // Consecutive days from 1 January 1990: the JD grows by one per line.
    const int day = (i - 1) % 28 + 1, month = (i - 1) / 28 % 12 + 1, year = 1990 + (i - 1) / 336;
    std::fprintf(in, "%02d/%02d/%04d 12:00 %s 000W10\n", day, month, year,
                 i == kBad ? "99N00" : "51N30");
  }
  std::rewind(in);
  char arg0[] = "zodiora", arg1[] = "--chart", arg2[] = "-";
  char* argv[] = {arg0, arg1, arg2};
  EXPECT_EQ(RunChartCli(3, argv, in, out, err), 2);
  const std::string printed = ReadAll(out);
  const std::string errors = ReadAll(err);
  EXPECT_EQ(errors,
            "zodiora --chart: line 8500: latitude \"99N00\": expected ddXmm with X N or S "
            "(51N30, 51N30'15\") or signed decimal degrees (51.5, north positive), less than "
            "90 degrees, minutes 0 to 59\n");
  size_t pos = 0;
  int count = 0;
  double last = 0;
  while (pos < printed.size()) {
    const size_t nl = printed.find('\n', pos);
    ASSERT_NE(nl, std::string::npos);
    const double jd = NumberAfter(printed.substr(pos, nl - pos), "JD");
    EXPECT_GT(jd, last);
    last = jd;
    ++count;
    pos = nl + 1;
  }
  EXPECT_EQ(count, kLines - 1);
  std::fclose(in);
  std::fclose(out);
  std::fclose(err);
}

// Standard input of the given bytes through RunChartCli: the status, what went to standard
// output and what to standard error.
struct CliRun {
  int status;
  std::string out, err;
};
CliRun RunOnInput(const std::string& input) {
  std::FILE* in = std::tmpfile();
  std::FILE* out = std::tmpfile();
  std::FILE* err = std::tmpfile();
  std::fwrite(input.data(), 1, input.size(), in);
  std::rewind(in);
  char arg0[] = "zodiora", arg1[] = "--chart", arg2[] = "-";
  char* argv[] = {arg0, arg1, arg2};
  CliRun r;
  r.status = RunChartCli(3, argv, in, out, err);
  r.out = ReadAll(out);
  r.err = ReadAll(err);
  std::fclose(in);
  std::fclose(out);
  std::fclose(err);
  return r;
}

size_t LineCount(const std::string& s) {
  return static_cast<size_t>(std::count(s.begin(), s.end(), '\n'));
}

const std::string kGoodLine = "01/03/1990 12:00 51N30 000W10";

// A longitude of one or two characters once threw out of the field check and ended the
// whole run; every shape is now checked before the text is taken apart.
TEST(ChartCliBadInput, ShortFieldsAreRefusedAndTheRunGoesOn) {
  for (const char* lon : {"", "E", "W1", "0E", "E00"}) {
    std::string json, error;
    EXPECT_FALSE(ChartJson("01/03/1990", "12:00", "51N30", lon, 9, 0, json, error)) << lon;
    EXPECT_EQ(error.rfind("longitude", 0), 0u) << error;
  }
  for (const char* lat : {"", "N", "5N", "51N3"}) {
    std::string json, error;
    EXPECT_FALSE(ChartJson("01/03/1990", "12:00", lat, "000W10", 9, 0, json, error)) << lat;
    EXPECT_EQ(error.rfind("latitude", 0), 0u) << error;
  }
  const CliRun r = RunOnInput("01/03/1990 12:00 51N30 E\n" + kGoodLine + "\n");
  EXPECT_EQ(r.status, 2);
  EXPECT_EQ(LineCount(r.out), 1u);
  EXPECT_NE(r.err.find("line 1: longitude \"E\""), std::string::npos) << r.err;
}

// Lines are read by length: a NUL no longer cuts its line and joins the next one to it.
TEST(ChartCliBadInput, ANulIsABadCharacterOfItsLine) {
  CliRun r = RunOnInput(std::string("\0\nV\n", 4));
  EXPECT_EQ(r.status, 2);
  EXPECT_EQ(r.err,
            "zodiora --chart: line 1: bad character (NUL) at column 1\n"
            "zodiora --chart: line 2: missing the time\n");
  r = RunOnInput(kGoodLine + std::string("\0", 1) + "junk\n" + kGoodLine + "\n" + kGoodLine +
                 std::string(" \0\n", 3));
  EXPECT_EQ(r.status, 2);
  EXPECT_EQ(LineCount(r.out), 1u);
  EXPECT_EQ(r.err,
            "zodiora --chart: line 1: bad character (NUL) at column 30\n"
            "zodiora --chart: line 3: bad character (NUL) at column 31\n");
}

// A line beyond 4096 characters is refused as it is read; the next line still counts.
TEST(ChartCliBadInput, OverlongLinesAreRefused) {
  const std::string padded = std::string(4096 - kGoodLine.size(), ' ') + kGoodLine;
  ASSERT_EQ(padded.size(), 4096u);
  CliRun r = RunOnInput(std::string(3 << 20, '1') + "\n" + " " + padded + "\n" + padded + "\n" +
                        std::string(5000, 'x'));
  EXPECT_EQ(r.status, 2);
  EXPECT_EQ(LineCount(r.out), 1u);
  EXPECT_EQ(r.err,
            "zodiora --chart: line 1: longer than 4096 characters\n"
            "zodiora --chart: line 2: longer than 4096 characters\n"
            "zodiora --chart: line 4: longer than 4096 characters\n");
}

// 29/02/1900 once gave the JD of 1 March; the command line follows the Gregorian calendar.
TEST(ChartCliBadInput, DaysBeyondTheMonthsLastAreRefused) {
  struct Case {
    const char* date;
    bool accepted;
  } cases[] = {{"29/02/1900", false}, {"29/02/1991", false}, {"29/02/2100", false},
               {"29/02/-500", false}, {"29/02/2000", true},  {"29/02/1992", true},
               {"29/02/-400", true},  {"28/02/1900", true},  {"00/02/1900", true},
               {"31/12/1900", true},  {"31/11/1900", false}, {"30/11/1900", true}};
  for (const Case& c : cases) {
    std::string json, error;
    EXPECT_EQ(ChartJson(c.date, "12:00", "51N30", "000W10", 9, 0, json, error), c.accepted)
        << c.date;
    if (!c.accepted) {
      EXPECT_EQ(error, std::string("date \"") + c.date +
                           "\": no such day (month 1 to 12, day 0 to the month's last day in "
                           "the Gregorian calendar)");
    }
  }
}

// Output and input failures are reported with status 1, where they once exited 0 unheard.
TEST(ChartCliBadInput, StreamFailuresAreReported) {
  char arg0[] = "zodiora", arg1[] = "--chart", arg2[] = "-";
  char* argv[] = {arg0, arg1, arg2};
  {
    std::FILE* in = std::tmpfile();
    std::fputs((kGoodLine + "\n").c_str(), in);
    std::rewind(in);
    std::FILE* full = std::fopen("/dev/full", "w");
    ASSERT_NE(full, nullptr);
    std::FILE* err = std::tmpfile();
    EXPECT_EQ(RunChartCli(3, argv, in, full, err), 1);
    EXPECT_EQ(ReadAll(err), "zodiora --chart: writing the output: No space left on device\n");
    std::fclose(in);
    std::fclose(full);
    std::fclose(err);
  }
  {
    std::FILE* dir = std::fopen("/", "r");
    ASSERT_NE(dir, nullptr);
    std::FILE* out = std::tmpfile();
    std::FILE* err = std::tmpfile();
    EXPECT_EQ(RunChartCli(3, argv, dir, out, err), 1);
    EXPECT_EQ(ReadAll(err), "zodiora --chart: reading the input: Is a directory\n");
    EXPECT_EQ(ReadAll(out), "");
    std::fclose(dir);
    std::fclose(out);
    std::fclose(err);
  }
}

// A reader that closes the pipe ends the run quietly, as the standard tools end: by the
// signal, with nothing on standard error (once "Broken pipe" and status 1).
TEST(ChartCliBadInput, AClosedPipeEndsTheRunQuietly) {
  for (bool stream : {false, true}) {
    int toChild[2], fromChild[2], errs[2];
    ASSERT_EQ(pipe(toChild), 0);
    ASSERT_EQ(pipe(fromChild), 0);
    ASSERT_EQ(pipe(errs), 0);
    // Without a stream nobody reads at all: the read end is gone before the child starts.
    if (!stream) close(fromChild[0]);
    const pid_t pid = fork();
    if (pid == 0) {
      dup2(toChild[0], 0);
      dup2(fromChild[1], 1);
      dup2(errs[1], 2);
      for (int fd : {toChild[0], toChild[1], fromChild[0], fromChild[1], errs[0], errs[1]})
        if (fd > 2) close(fd);
      if (stream)
        execl(ZODIORA_BINARY, "zodiora", "--chart", "-", static_cast<char*>(nullptr));
      else
        execl(ZODIORA_BINARY, "zodiora", "--chart", "01/03/1990", "12:00", "51N30", "000W10",
              static_cast<char*>(nullptr));
      _exit(127);
    }
    close(toChild[0]);
    close(fromChild[1]);
    close(errs[1]);
    if (stream) {
      // As "| head -1": the first record read, then the pipe closed while lines still come.
      const std::string line = kGoodLine + "\n";
      ASSERT_EQ(write(toChild[1], line.data(), line.size()), static_cast<ssize_t>(line.size()));
      char c = 0;
      while (read(fromChild[0], &c, 1) == 1 && c != '\n') {
      }
      close(fromChild[0]);
      std::signal(SIGPIPE, SIG_IGN);  // this side's writes may meet the closed pipe too
      for (int i = 0; i < 2000; ++i)
        if (write(toChild[1], line.data(), line.size()) < 0) break;
    }
    close(toChild[1]);
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    std::string said;
    char buf[256];
    for (ssize_t n; (n = read(errs[0], buf, sizeof buf)) > 0;) said.append(buf, n);
    close(errs[0]);
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGPIPE) << stream << " " << status;
    EXPECT_EQ(said, "") << stream;
  }
}

int RunProgram(const std::string& args, std::string& output) {
  const std::string command = std::string(ZODIORA_BINARY) + " " + args + " 2>&1";
  std::FILE* p = popen(command.c_str(), "r");
  output.clear();
  char buf[4096];
  size_t n;
  while ((n = std::fread(buf, 1, sizeof buf, p)) > 0) output.append(buf, n);
  const int status = pclose(p);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(ChartCli, TheProgramTakesTheModeFromItsCommandLine) {
  std::string output;
  EXPECT_EQ(RunProgram("--chart 01/03/1990 12:00 51N30 000W10 --harmonic 7", output), 0);
  std::string json, error;
  // Not a terminal: JSON, one object a line.
  ASSERT_TRUE(ChartJson("01/03/1990", "12:00", "51N30", "000W10", 7, 0, json, error));
  EXPECT_EQ(output, json + "\n");
  EXPECT_EQ(RunProgram("--chart 31/04/1990 12:00 51N30 000W10", output), 2);
  EXPECT_NE(output.find("date"), std::string::npos);
  EXPECT_EQ(RunProgram("--chart 01/03/1990 12:00 51N30", output), 2);
  EXPECT_EQ(output, "zodiora --chart: missing the longitude\n");
  EXPECT_EQ(RunProgram("--chart 01/03/1990 12:00 51N30 000W10 --harmonic x", output), 2);
  EXPECT_NE(output.find("harmonic"), std::string::npos);
  EXPECT_EQ(RunProgram("--chart 01/03/1990 12:00 51N30 E", output), 2);
  EXPECT_EQ(output,
            "zodiora --chart: longitude \"E\": expected ddXmm or dddXmm with X E or W "
            "(000W10, 000W10'30\") or signed decimal degrees (-0.1667, east positive), at most "
            "180 degrees, minutes 0 to 59\n");
  EXPECT_EQ(RunProgram("--chart - < /", output), 1);
  EXPECT_EQ(output, "zodiora --chart: reading the input: Is a directory\n");
  EXPECT_EQ(RunProgram("--chart 29/02/1900 12:00 51N30 000W10", output), 2);
  EXPECT_NE(output.find("date \"29/02/1900\""), std::string::npos);
}

}  // namespace
}  // namespace zd
