// The precise ephemeris on the command line: --ephemeris, --node and --ayanamsa of the
// chart mode, the JSON's "Ephemeris" and the refusals. Expected positions: swetest.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "precise/precise.h"
#include "tests/precise_rig.h"

namespace zd {
namespace {

using precise_rig::Difference;

struct CliRun {
  int status = -1;
  std::string out;  // standard output and error together
};

CliRun Zodiora(const std::string& args, const std::string& input = "",
              const std::string& prefix = "") {
  std::string command = prefix + std::string(ZODIORA_BINARY) + " " + args + " 2>&1";
  if (!input.empty()) command = "printf '" + input + "' | " + command;
  CliRun run;
  std::FILE* p = popen(command.c_str(), "r");
  if (!p) return run;
  char buf[4096];
  size_t n;
  while ((n = std::fread(buf, 1, sizeof buf, p)) > 0) run.out.append(buf, n);
  const int status = pclose(p);
  run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return run;
}

// The first number of a JSON array or the value of a key.
double FirstOf(const std::string& json, const std::string& key) {
  const size_t at = json.find("\"" + key + "\":");
  if (at == std::string::npos) return NAN;
  size_t from = at + key.size() + 3;
  if (json[from] == '[') ++from;
  return std::strtod(json.c_str() + from, nullptr);
}

TEST(PreciseCli, TheChartModeNamesItsEphemeris) {
  struct Case {
    std::string args;
    std::string ending;  // how the JSON line ends
  };
  const Case cases[] = {
      {"--chart 01/03/1990 12:00 51N30 000W10", "}}}\n"},
      {"--chart 01/03/1990 12:00 51N30 000W10 --ephemeris classic", ",\"Ephemeris\":\"classic\"}\n"},
      {"--chart 01/03/1990 12:00 51N30 000W10 --ephemeris precise", ",\"Ephemeris\":\"precise\"}\n"},
      {"--chart 01/03/2500 12:00 51N30 000W10 --ephemeris precise --node true",
       ",\"Ephemeris\":\"precise (analytical)\"}\n"},
      {"--chart 01/03/3500 12:00 51N30 000W10 --ephemeris precise",
       ",\"Ephemeris\":\"classic (beyond the precise range)\"}\n"},
  };
  for (const Case& c : cases) {
    const CliRun run = Zodiora(c.args);
    EXPECT_EQ(run.status, 0) << c.args << "\n" << run.out;
    ASSERT_GE(run.out.size(), c.ending.size()) << c.args;
    EXPECT_EQ(run.out.substr(run.out.size() - c.ending.size()), c.ending) << c.args << "\n" << run.out;
  }
}

TEST(PreciseCli, CsvAndTextNameTheEphemerisToo) {
  const CliRun csv =
      Zodiora("--chart 01/03/2500 12:00 51N30 000W10 --ephemeris precise --format csv");
  EXPECT_EQ(csv.status, 0) << csv.out;
  const size_t headerEnd = csv.out.find("\r\n");
  ASSERT_NE(headerEnd, std::string::npos) << csv.out;
  EXPECT_EQ(csv.out.substr(headerEnd - 10, 12), ",Ephemeris\r\n");
  const std::string rowEnd = ",precise (analytical)\r\n";
  EXPECT_EQ(csv.out.substr(csv.out.size() - rowEnd.size()), rowEnd) << csv.out;
  const CliRun classicCsv = Zodiora("--chart 01/03/1990 12:00 51N30 000W10 --format csv");
  EXPECT_EQ(classicCsv.out.find("Ephemeris"), std::string::npos);
  const CliRun text =
      Zodiora("--chart 01/03/1990 12:00 51N30 000W10 --ephemeris classic --format text");
  EXPECT_NE(text.out.find("\nEphemeris  classic\n"), std::string::npos) << text.out;
}

TEST(PreciseCli, PositionsNodeAndAyanamsaAreTheLibrarys) {
  if (!precise_rig::HaveSwetest()) GTEST_SKIP() << "swetest is not installed";
  const precise_rig::Moment m{1, 3, 1990, 12, 0};
  const std::string edir = " -eswe -edir" + std::string(InstalledDataFolder());
  const CliRun plain = Zodiora("--chart 01/03/1990 12:00 51N30 000W10 --ephemeris precise");
  const CliRun trueNode =
      Zodiora("--chart 01/03/1990 12:00 51N30 000W10 --ephemeris precise --node true");
  const CliRun lahiri =
      Zodiora("--chart 01/03/1990 12:00 51N30 000W10 --ephemeris precise --ayanamsa lahiri");
  const auto sw = precise_rig::Swetest(m, "-p0mt" + edir);
  const auto sid = precise_rig::Swetest(m, "-p0 -sid1" + edir);
  EXPECT_LT(std::abs(Difference(FirstOf(plain.out, "Positions"), sw.at("Sun"))), 0.01 / 3600);
  EXPECT_LT(std::abs(Difference(FirstOf(plain.out, "Node"), sw.at("mean Node"))), 0.01 / 3600);
  EXPECT_LT(std::abs(Difference(FirstOf(trueNode.out, "Node"), sw.at("true Node"))), 0.01 / 3600);
  // The sidereal table is single precision.
  EXPECT_LT(std::abs(Difference(FirstOf(lahiri.out, "SiderealPositions"), sid.at("Sun"))),
            0.1 / 3600);
}

TEST(PreciseCli, StreamedChartsNameTheirEphemerisEachAndRefusalsAreClear) {
  const CliRun stream = Zodiora("--chart - --ephemeris precise",
                             "01/03/1990 12:00 51N30 000W10\\n01/03/1700 12:00 51N30 000W10\\n"
                             "01/01/9000 00:00 33S52 151E13\\n");
  EXPECT_EQ(stream.status, 0) << stream.out;
  const size_t a = stream.out.find("\"Ephemeris\":\"precise\"}\n");
  const size_t b = stream.out.find("\"Ephemeris\":\"precise (analytical)\"}\n");
  const size_t c = stream.out.find("\"Ephemeris\":\"classic (beyond the precise range)\"}\n");
  EXPECT_TRUE(a < b && b < c) << stream.out;

  struct Refusal {
    std::string args, message;
  };
  const Refusal refusals[] = {
      {"--chart 01/03/1990 12:00 51N30 000W10 --node true", "--node and --ayanamsa need --ephemeris precise"},
      {"--chart 01/03/1990 12:00 51N30 000W10 --ayanamsa lahiri", "--node and --ayanamsa need --ephemeris precise"},
      {"--chart 01/03/1990 12:00 51N30 000W10 --ephemeris exact", "expected classic or precise"},
      {"--chart 01/03/1990 12:00 51N30 000W10 --ephemeris precise --node osculating", "expected mean or true"},
      {"--chart 01/03/1990 12:00 51N30 000W10 --ephemeris precise --ayanamsa yukteshwar",
       "expected svp, lahiri, fagan-bradley, raman or krishnamurti"},
  };
  for (const Refusal& r : refusals) {
    const CliRun run = Zodiora(r.args);
    EXPECT_EQ(run.status, 2) << r.args;
    EXPECT_NE(run.out.find(r.message), std::string::npos) << r.args << "\n" << run.out;
  }
}

// The wheel of a chart file whose stored positions are not its moment's: precise mode
// recomputes it first, so the picture changes; the classic one draws what the file holds.
TEST(PreciseCli, TheWheelOfAChartFileIsRecomputedInPreciseMode) {
  const std::string dir = std::filesystem::temp_directory_path() /
                          ("zd_precise_wheel_" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  std::ofstream(dir + "/A.DAT")
      << "280.5,100.25,270,300,10,20,30,40,50,60,15.5,290.75,5.5,2447951.5208333335,1.5,2,"
         "-100.5,\"Anna\",\"00:30\",\"01/03/1990\",\"51N30\",\"000W10\",\"LONDON         \"\r\n";
  const std::string env = "cd " + dir + " && ZODIORA_DATA=" ZODIORA_SOURCE_DIR "/data ";
  const CliRun classic = Zodiora("--wheel A.DAT classic.png", "", env);
  const CliRun precise = Zodiora("--wheel A.DAT precise.png --ephemeris precise", "", env);
  EXPECT_EQ(classic.status, 0) << classic.out;
  EXPECT_EQ(precise.status, 0) << precise.out;
  auto read = [&](const std::string& name) {
    std::ifstream in(dir + "/" + name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  };
  EXPECT_FALSE(read("classic.png").empty());
  EXPECT_FALSE(read("precise.png").empty());
  EXPECT_NE(read("classic.png"), read("precise.png"));
  const CliRun refused = Zodiora("--wheel A.DAT x.png --node true", "", env);
  EXPECT_EQ(refused.status, 2);

  // The events search with the precise bodies: Mars enters Capricorn on 2024 January 4,
  // between 14:57 and 14:59 UT by swetest (269.99943 and 270.00046 degrees); the classic
  // theory, some minutes of arc off, finds it at another minute.
  const CliRun events = Zodiora(
      "--events A.DAT --from 2024-01-01 --to 2024-01-10 --kinds ingresses --format json "
      "--ephemeris precise",
      "", env);
  EXPECT_EQ(events.status, 0) << events.out;
  EXPECT_NE(events.out.find("\"time\": \"2024-01-04T14:58Z\""), std::string::npos) << events.out;
  EXPECT_NE(events.out.find("Mars enters Capricorn"), std::string::npos) << events.out;
  const CliRun classicEvents = Zodiora(
      "--events A.DAT --from 2024-01-01 --to 2024-01-10 --kinds ingresses --format json", "",
      env);
  EXPECT_NE(classicEvents.out.find("Mars enters Capricorn"), std::string::npos);
  EXPECT_EQ(classicEvents.out.find("\"time\": \"2024-01-04T14:58Z\""), std::string::npos)
      << classicEvents.out;

  // The report and the conversion of the same file recompute it too, and say so.
  const CliRun report = Zodiora("--report tropical A.DAT --ephemeris precise", "", env);
  EXPECT_EQ(report.status, 0) << report.out;
  EXPECT_NE(report.out.find("Ephemeris: precise, recomputed from the stored JD"),
            std::string::npos)
      << report.out;
  const CliRun plainReport = Zodiora("--report tropical A.DAT", "", env);
  EXPECT_EQ(plainReport.out.find("Ephemeris"), std::string::npos) << plainReport.out;
  const CliRun convert = Zodiora("--convert A.DAT --ephemeris precise", "", env);
  EXPECT_EQ(convert.status, 0) << convert.out;
  EXPECT_NE(convert.out.find(",\"Ephemeris\":\"precise\"}\n"), std::string::npos) << convert.out;
  // The stored Sun is 280.5; the recomputed one is that of 1990 March 1 (10 Pisces).
  EXPECT_NEAR(FirstOf(convert.out, "Positions"), 340.1, 0.1) << convert.out;
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace zd
