// The command line of the program: modes, options, refusals, --help and --version, the
// manual page, and the working directory of the workstation.
#include "cli/command_line.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "cli/help_cli.h"
#include "cli/workstation.h"
#include "files/chartfile.h"
#include "shell/mainscreen.h"
#include "cli/start_dir.h"
#include "tests/support/rig.h"

namespace zd {
namespace {

CommandLine Parse(std::vector<const char*> args) {
  args.insert(args.begin(), "zodiora");
  return ParseCommandLine(static_cast<int>(args.size()), args.data());
}

TEST(CommandLine, ModesOptionsAndWords) {
  struct Case {
    std::vector<const char*> args;
    std::string mode;  // "" the workstation
    std::string dir;
    std::vector<std::string> words;
  };
  const std::vector<Case> cases = {
      {{}, "", "", {}},
      {{"r"}, "", "", {"r"}},
      {{"xyz", "R"}, "", "", {"xyz", "R"}},
      {{"-C", "/tmp", "R"}, "", "/tmp", {"R"}},
      {{"--dir", "a b", "R"}, "", "a b", {"R"}},
      {{"--dir=/x"}, "", "/x", {}},
      {{"R", "--dir=/x"}, "", "/x", {"R"}},
      {{"--", "-r"}, "", "", {"-r"}},
      {{"-"}, "", "", {"-"}},
      {{"--help"}, "--help", "", {}},
      {{"-h", "--nonsense"}, "--help", "", {}},
      {{"--nonsense", "R", "--help"}, "--help", "", {}},
      {{"-C", "/tmp", "--version"}, "--version", "", {}},
      {{"-C", "/tmp", "--chart", "-"}, "--chart", "/tmp", {"-"}},
      {{"--harmonic", "5", "--chart", "-"}, "--chart", "", {"-"}},
      {{"--chart", "01/03/1990", "12:00", "-51.5", "-0.1667"},
       "--chart",
       "",
       {"01/03/1990", "12:00", "-51.5", "-0.1667"}},
      {{"--chart", "--", "-x", "--zone"}, "--chart", "", {"-x", "--zone"}},
      {{"--wheel", "A.DAT", "b.png", "--mode", "9"}, "--wheel", "", {"A.DAT", "b.png"}},
  };
  for (const Case& c : cases) {
    const CommandLine r = Parse(c.args);
    const std::string label = c.args.empty() ? "(none)" : c.args[0];
    ASSERT_TRUE(r.ok) << label << ": " << r.message;
    EXPECT_EQ(r.invocation.mode->name, c.mode) << label;
    EXPECT_EQ(r.invocation.Value("--dir"), c.dir) << label;
    EXPECT_EQ(r.invocation.operands, c.words) << label;
  }
}

TEST(CommandLine, OptionValuesBothWaysAndTheLastOneWins) {
  struct Case {
    std::vector<const char*> args;
    std::string option, value;
  } cases[] = {
      {{"--chart", "-", "--harmonic", "7"}, "--harmonic", "7"},
      {{"--chart", "-", "--harmonic=7"}, "--harmonic", "7"},
      {{"--harmonic", "-5", "--chart", "-"}, "--harmonic", "-5"},
      {{"--chart", "-", "--harmonic=3", "--harmonic", "4"}, "--harmonic", "4"},
      {{"--chart", "-", "--zone", "Europe/Paris"}, "--zone", "Europe/Paris"},
      {{"--wheel", "a", "b", "--sidereal"}, "--zodiac", "sidereal"},
      {{"--wheel", "a", "b", "--zodiac=tropical"}, "--zodiac", "tropical"},
      {{"--chart", "-", "--earlier"}, "--earlier", ""},
  };
  for (const Case& c : cases) {
    const CommandLine r = Parse(c.args);
    ASSERT_TRUE(r.ok) << r.message;
    EXPECT_TRUE(r.invocation.Has(c.option)) << c.option;
    EXPECT_EQ(r.invocation.Value(c.option), c.value) << c.option;
  }
}

TEST(CommandLine, RefusalsNameTheOptionAndPointToHelp) {
  struct Case {
    std::vector<const char*> args;
    std::string message;
  };
  const std::vector<Case> cases = {
      {{"--frob"}, "zodiora: unknown option \"--frob\" (see zodiora --help)"},
      {{"R", "-x"}, "zodiora: unknown option \"-x\" (see zodiora --help)"},
      {{"-C"}, "zodiora: -C needs a directory (see zodiora --help)"},
      {{"--dir"}, "zodiora: --dir needs a directory (see zodiora --help)"},
      {{"--dir", ""}, "zodiora: --dir needs a directory (see zodiora --help)"},
      {{"--dir="}, "zodiora: --dir needs a directory (see zodiora --help)"},
      {{"R", "--chart", "-"},
       "zodiora --chart: \"R\" before --chart is not an option (see zodiora --help)"},
      {{"--chart", "-", "--bogus"},
       "zodiora --chart: unknown option \"--bogus\" (see zodiora --help)"},
      {{"--chart", "-", "--harmonic"},
       "zodiora --chart: --harmonic needs a number (see zodiora --help)"},
      {{"--chart", "-", "--harmonic", "1000"},
       "zodiora --chart: --harmonic \"1000\": expected a whole number from -99 to 999 (see "
       "zodiora --help)"},
      {{"--chart", "-", "--earlier=x"},
       "zodiora --chart: --earlier takes no value (see zodiora --help)"},
      {{"--chart", "-", "--wheel"},
       "zodiora --chart: --chart and --wheel exclude each other (see zodiora --help)"},
      {{"--chart", "-", "--mode", "9"},
       "zodiora --chart: --mode does not apply to --chart (see zodiora --help)"},
      {{"--harmonic", "9"},
       "zodiora: --harmonic does not apply to the workstation (see zodiora --help)"},
      {{"--zones"}, "zodiora --zones: needs a pattern (see zodiora --help)"},
      {{"--wheel", "a", "b", "c"}, "zodiora --wheel: unexpected \"c\" (see zodiora --help)"},
  };
  for (const Case& c : cases) {
    const CommandLine r = Parse(c.args);
    EXPECT_FALSE(r.ok) << c.message;
    EXPECT_EQ(r.message, c.message);
  }
}

// Every mode and option of the tables is in --help, and every option is taken by a mode.
TEST(CommandLine, TheTablesAreWhole) {
  const std::string help = HelpText();
  for (const OptionSpec& o : Options()) {
    EXPECT_NE(help.find(std::string(o.name)), std::string::npos) << o.name;
    bool taken = IsGlobalOption(o.name) || !o.setsOption.empty();
    for (const ModeSpec& m : Modes()) {
      taken = taken || m.name == o.name;
      for (std::string_view t : m.options) taken = taken || t == o.name;
    }
    EXPECT_TRUE(taken) << o.name << " is taken by no mode";
  }
  for (const ModeSpec& m : Modes()) {
    EXPECT_NE(m.run, nullptr) << m.name;
    for (std::string_view t : m.options) EXPECT_NE(OptionNamed(t), nullptr) << t;
  }
}

struct BuiltRun {
  int status = -1;
  std::string out, err;
};

// Runs the built program with the arguments (a shell word list), standard input empty.
BuiltRun RunBuilt(const std::string& args, const std::string& env = "") {
  test::TempDir scratch;
  const std::string outFile = scratch.Path() + "/out", errFile = scratch.Path() + "/err";
  const std::string command =
      env + " " + ZODIORA_BINARY + " " + args + " </dev/null >" + outFile + " 2>" + errFile;
  BuiltRun r;
  const int status = std::system(command.c_str());
  r.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  r.out = scratch.ReadFile("out");
  r.err = scratch.ReadFile("err");
  return r;
}

// The options named in a text: every "--word" and the short "-C" and "-h".
std::set<std::string> OptionsIn(const std::string& text) {
  std::set<std::string> found;
  static const std::regex option(R"((^|[^\w-])(--[a-z][a-z-]*|-[Ch])\b)");
  for (std::sregex_iterator i(text.begin(), text.end(), option), end; i != end; ++i)
    found.insert((*i)[2]);
  return found;
}

std::string ReadSource(const std::string& relative) {
  std::ifstream in(std::string(ZODIORA_SOURCE_DIR) + "/" + relative, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

TEST(CommandLine, TheBuiltProgramAnswersHelpVersionAndRefusals) {
  BuiltRun help = RunBuilt("--help");
  EXPECT_EQ(help.status, 0);
  EXPECT_EQ(help.err, "");
  EXPECT_EQ(help.out, HelpText());
  // Three examples first, then the usage of every mode.
  EXPECT_EQ(help.out.rfind("Examples:\n  zodiora --chart 01/03/1990 12:00 51N30 000W10\n  zodiora "
                           "--chart - ",
                           0),
            0u)
      << help.out;
  EXPECT_EQ(std::count(help.out.begin(), help.out.begin() + help.out.find("\n\n"), '\n'), 3);
  for (const char* usage :
       {"\nUsage: zodiora [-C DIR] [--mode-letter L] [FILE.DAT] [MODE-LETTER]\n",
        "\n       zodiora --chart DATE TIME LATITUDE LONGITUDE [OPTIONS]\n",
        "\n       zodiora --chart - [OPTIONS] < FILE\n", "\n       zodiora --report KIND FILE.DAT\n",
        "\n       zodiora --help | --version\n"})
    EXPECT_NE(help.out.find(usage), std::string::npos) << usage;
  for (size_t at = 0, end; at < help.out.size(); at = end + 1) {
    end = help.out.find('\n', at);
    EXPECT_LE(end - at, 79u) << help.out.substr(at, end - at);
  }

  // Output that cannot be written is not success.
  for (const char* args : {"--help", "--version", "--zones london"}) {
    const std::string command =
        std::string(ZODIORA_BINARY) + " " + args + " >/dev/full 2>/dev/null";
    const int status = std::system(command.c_str());
    EXPECT_EQ(WIFEXITED(status) ? WEXITSTATUS(status) : -1, 1) << args;
  }

  BuiltRun version = RunBuilt("--version");
  EXPECT_EQ(version.status, 0);
  EXPECT_TRUE(std::regex_search(version.out, std::regex("^zodiora [0-9]+\\.[0-9]+\\.[0-9]+\n")))
      << version.out;
  EXPECT_NE(version.out.find("\nCopyright (C) "), std::string::npos) << version.out;
  EXPECT_NE(version.out.find("\nLicence: AGPL-3.0-or-later\n"), std::string::npos) << version.out;

  struct Refusal {
    std::string args, message;
  };
  const std::vector<Refusal> refusals = {
      {"--frob", "zodiora: unknown option \"--frob\" (see zodiora --help)\n"},
      {"-C", "zodiora: -C needs a directory (see zodiora --help)\n"},
      {"--dir /no/such/folder",
       "zodiora: --dir \"/no/such/folder\" is not a directory (see zodiora --help)\n"},
      {"--chart 01/03/1990 12:00 51N30 000W10 --frob",
       "zodiora --chart: unknown option \"--frob\" (see zodiora --help)\n"},
  };
  for (const Refusal& r : refusals) {
    const BuiltRun run = RunBuilt(r.args);
    EXPECT_EQ(run.status, 2) << r.args;
    EXPECT_EQ(run.out, "") << r.args;
    EXPECT_EQ(run.err, r.message) << r.args;
  }
}

// A typed text echoed in a message shows its control bytes as \xNN: an escape sequence in an
// argument or an input line never reaches the terminal. The bytes are made by printf.
TEST(CommandLine, EchoedTextsShowControlBytesAsHex) {
  struct Case {
    std::string args, head;  // the message begins with head; the reason may follow
  };
  const std::vector<Case> cases = {
      {"--chart \"$(printf '01/01/2000\\033]0;PWNED\\007')\" 12:00 51N30 000W10",
       "zodiora --chart: date \"01/01/2000\\x1B]0;PWNED\\x07\": "},
      {"--chart 01/01/2000 12:00 51N30 000W10 --zone \"$(printf 'Europe/\\033[2J')\"",
       "zodiora --chart: zone \"Europe/\\x1B[2J\": "},
      {"--chart 01/01/2000 12:00 51N30 000W10 --harmonic \"$(printf '9\\033c')\"",
       "zodiora --chart: --harmonic \"9\\x1Bc\": "},
      {"\"$(printf -- '--x\\033c')\"", "zodiora: unknown option \"--x\\x1Bc\" "},
      {"--dir \"$(printf '/no/such\\233')\"", "zodiora: --dir \"/no/such\\x9B\" "},
      {"--wheel \"$(printf -- '--\\007')\"", "zodiora --wheel: unknown option \"--\\x07\" "},
      {"--chart 01/01/2000 12:00 51N30 000W10 \"$(printf 'x\\027')\"",
       "zodiora --chart: unexpected \"x\\x17\" after the longitude"},
  };
  for (const Case& c : cases) {
    const BuiltRun run = RunBuilt(c.args);
    EXPECT_EQ(run.status, 2) << c.args;
    EXPECT_EQ(run.err.rfind(c.head, 0), 0u) << c.args << "\n" << run.err;
    for (size_t i = 0; i + 1 < run.err.size(); ++i)
      EXPECT_GE(static_cast<unsigned char>(run.err[i]), 0x20) << c.args << " at " << i;
  }
}

// --help, the manual page's OPTIONS and the tables of modes and options name the same.
TEST(CommandLine, HelpAndManualPageNameTheSameOptions) {
  const std::set<std::string> help = OptionsIn(HelpText());
  // The page's text with its font changes removed and its minus signs as hyphens.
  const std::string page = std::regex_replace(
      std::regex_replace(ReadSource("man/zodiora.1"), std::regex(R"(\\f[BIRP])"), ""),
      std::regex(R"(\\-)"), "-");
  const size_t options = page.find(".SH OPTIONS");
  ASSERT_NE(options, std::string::npos);
  const std::string section = page.substr(options, page.find(".SH ", options + 1) - options);
  const std::set<std::string> manual = OptionsIn(section);
  std::set<std::string> tables;
  for (const OptionSpec& o : Options()) {
    tables.insert(std::string(o.name));
    if (!o.shortName.empty()) tables.insert(std::string(o.shortName));
  }
  for (const std::string& o : tables) {
    EXPECT_TRUE(manual.count(o)) << o << " is not in the manual's OPTIONS";
    EXPECT_TRUE(help.count(o)) << o << " is not in --help";
  }
  for (const std::string& o : help) EXPECT_TRUE(tables.count(o)) << o << " is in --help only";
  for (const std::string& o : OptionsIn(page))
    EXPECT_TRUE(tables.count(o)) << o << " is in the manual only";
}

TEST(ManualPage, FormatsWithoutWarnings) {
  if (std::system("command -v groff >/dev/null 2>&1") != 0)
    GTEST_SKIP() << "groff is not installed";
  test::TempDir scratch;
  const std::string command = std::string("groff -man -ww -z -Tutf8 ") + ZODIORA_SOURCE_DIR +
                              "/man/zodiora.1 2>" + scratch.Path() + "/warnings";
  EXPECT_EQ(std::system(command.c_str()), 0);
  EXPECT_EQ(scratch.ReadFile("warnings"), "");
  const std::string page = ReadSource("man/zodiora.1");
  for (const char* section :
       {".SH NAME", ".SH SYNOPSIS", ".SH DESCRIPTION", ".SH OPTIONS", ".SH KEYS", ".SH FILES",
        ".SH ENVIRONMENT", ".SH \"EXIT STATUS\"", ".SH EXAMPLES"})
    EXPECT_NE(page.find(section), std::string::npos) << section;
}

// A scratch installation folder with the three files the workstation needs.
std::string MakeInstallData(const test::TempDir& root) {
  const std::string data = root.Path() + "/share/zodiora";
  std::filesystem::create_directories(data);
  std::ofstream(data + "/zd.ini") << "installed settings";
  std::ofstream(data + "/zd2.arr") << "installed names";
  std::ofstream(data + "/towns2.nec") << "installed towns";
  return data;
}

std::string Content(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

TEST(StartDirectory, TheCurrentDirectoryWhenItHoldsAFileOfTheProgramsOwn) {
  struct Case {
    const char* file;  // the one file in the current directory, or none
    bool working;
  } cases[] = {{"ZD2.ARR", true}, {"zd.ini", true}, {"Zodiora.Conf", true},
               {"towns2.NEC", true}, {"ANNA.DAT", false}, {nullptr, false}};
  for (const auto& c : cases) {
    test::TempDir root;
    StartDirectoryInputs in;
    in.current = root.Path() + "/here";
    std::filesystem::create_directories(in.current);
    if (c.file) std::ofstream(in.current + "/" + c.file) << "mine";
    in.home = root.Path() + "/home";
    in.dataDirs = {MakeInstallData(root)};
    const StartDirectory r = PrepareStartDirectory(in);
    ASSERT_TRUE(r.ok) << r.message;
    const std::string folder = in.home + "/.local/share/zodiora";
    EXPECT_EQ(r.path, c.working ? in.current : folder) << (c.file ? c.file : "none");
    EXPECT_EQ(r.message, c.working ? "" : "zodiora: working in " + folder);
    EXPECT_EQ(r.installData, in.dataDirs[0]);
    // Nothing is ever copied: the current directory keeps just its file.
    int entries = 0;
    for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(in.current)) ++entries;
    EXPECT_EQ(entries, c.file ? 1 : 0);
    EXPECT_EQ(std::filesystem::exists(in.home), !c.working);
  }
}

TEST(StartDirectory, TheDataFolderIsCreatedEmptyAndTheInstallationDataFound) {
  test::TempDir root;
  StartDirectoryInputs in;
  in.current = root.Path() + "/empty";
  std::filesystem::create_directories(in.current);
  in.home = root.Path() + "/home";
  const std::string missing = root.Path() + "/nowhere";
  in.dataDirs = {missing, MakeInstallData(root)};
  const std::string folder = in.home + "/.local/share/zodiora";

  const StartDirectory first = PrepareStartDirectory(in);
  ASSERT_TRUE(first.ok) << first.message;
  EXPECT_EQ(first.path, folder);
  EXPECT_EQ(first.installData, in.dataDirs[1]);
  EXPECT_EQ(first.message, "zodiora: working in " + folder);
  EXPECT_TRUE(std::filesystem::is_empty(folder));
  struct stat st;
  ASSERT_EQ(stat(folder.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0700u);

  // Once the user has saved settings there, the folder is used as it is.
  std::ofstream(folder + "/zd.ini") << "my settings";
  const StartDirectory second = PrepareStartDirectory(in);
  ASSERT_TRUE(second.ok) << second.message;
  EXPECT_EQ(Content(folder + "/zd.ini"), "my settings");
  EXPECT_EQ(second.message, "zodiora: working in " + folder);
}

TEST(StartDirectory, XdgDataHomeWhenAbsoluteAndTheChosenDirectory) {
  test::TempDir root;
  const std::string data = MakeInstallData(root);
  StartDirectoryInputs in;
  in.current = root.Path();
  in.home = root.Path() + "/home";
  in.dataDirs = {data};

  in.xdgDataHome = root.Path() + "/xdg";
  EXPECT_EQ(PrepareStartDirectory(in).path, root.Path() + "/xdg/zodiora");
  in.xdgDataHome = "relative/xdg";  // not absolute: ignored, as the XDG rules say
  EXPECT_EQ(PrepareStartDirectory(in).path, in.home + "/.local/share/zodiora");
  EXPECT_FALSE(std::filesystem::exists(root.Path() + "/relative"));

  // -C DIR: used as it is, empty or not, and nothing goes into it; nothing is said.
  in.chosen = root.Path() + "/mine";
  std::filesystem::create_directories(in.chosen);
  const StartDirectory chosen = PrepareStartDirectory(in);
  ASSERT_TRUE(chosen.ok) << chosen.message;
  EXPECT_EQ(chosen.path, in.chosen);
  EXPECT_EQ(chosen.installData, data);
  EXPECT_TRUE(std::filesystem::is_empty(in.chosen));
  EXPECT_EQ(chosen.message, "");

  in.chosen = root.Path() + "/missing";
  StartDirectory refused = PrepareStartDirectory(in);
  EXPECT_FALSE(refused.ok);
  EXPECT_TRUE(refused.refusedChoice);
  EXPECT_FALSE(std::filesystem::exists(in.chosen));
}

TEST(StartDirectory, FailuresSayWhatIsMissing) {
  test::TempDir root;
  StartDirectoryInputs in;
  in.current = root.Path();
  in.home = "";
  StartDirectory noHome = PrepareStartDirectory(in);
  EXPECT_FALSE(noHome.ok);
  EXPECT_FALSE(noHome.refusedChoice);
  EXPECT_NE(noHome.message.find("use --dir DIR"), std::string::npos) << noHome.message;

  in.home = root.Path() + "/home";
  in.dataDirs = {root.Path() + "/no-data"};
  StartDirectory noData = PrepareStartDirectory(in);
  EXPECT_FALSE(noData.ok);
  EXPECT_EQ(noData.message, "zodiora: " + in.home + "/.local/share/zodiora holds no zd2.arr " +
                                "and no installation data was found (looked in " + root.Path() +
                                "/no-data)");
}

}  // namespace
}  // namespace zd

namespace zd {
namespace {

const std::string kAnnaFile =
    "280.5,100.25,270,300,10,20,30,40,50,60,15.5,290.75,5.5,2447952.52,1.5,2,-100.5,"
    "\"Anna\",\"00:30\",\"01/03/1990\",\"51N30\",\"000W10\",\"LONDON\"\r\n";

// `zodiora FILE.DAT` starts with the chart loaded as Files > Load would load it: the same
// report of it, the same current file.
TEST(StartChart, TheWorkstationStartsWithTheChartLoaded) {
  const std::string report = "{Alt-C}{Enter}{Space}";
  const std::string quit = "{Esc}{Home}{Up}{Enter}y";
  test::Rig loaded;
  loaded.dir.WriteFile("ANNA.DAT", kAnnaFile);
  ASSERT_EQ(test::RunKeys(loaded, "{F2}{Enter}" + report + quit), 0);
  test::Rig started;
  started.dir.WriteFile("ANNA.DAT", kAnnaFile);
  StartChart chart;
  std::string error;
  ASSERT_TRUE(ParseChartFile(kAnnaFile, chart.data, error)) << error;
  chart.path = loaded.program.files.currentFile;
  started.keyboard.Add(report + quit);
  ASSERT_EQ(RunProgram(started.program, {}, &chart), 0);
  const int a = test::SeenIndex(loaded, "Birth Details");
  const int b = test::SeenIndex(started, "Birth Details");
  ASSERT_NE(a, -1);
  ASSERT_NE(b, -1);
  for (int r = 2; r <= 23; ++r)
    EXPECT_EQ(test::Rig::RowOf(started.SeenAt(b), r), test::Rig::RowOf(loaded.SeenAt(a), r)) << r;
  EXPECT_EQ(started.program.files.currentFile, chart.path);
  EXPECT_EQ(started.program.chart.record.nameNotes, "Anna");
}

// A .DAT word that names no chart file is refused before anything starts; once its first
// letter silently became the mode letter.
TEST(StartChart, ADatWordThatNamesNoChartFileIsRefused) {
  test::TempDir dir;
  dir.WriteFile("BAD.DAT", "1,2,3\r\n");
  struct Case {
    std::string args, message;
  } cases[] = {
      {"Rita.DAT", "zodiora: Rita.DAT: no such chart file (see zodiora --help)\n"},
      {"R rita.dat", "zodiora: rita.dat: no such chart file (see zodiora --help)\n"},
      {"--mode-letter R x.Dat", "zodiora: x.Dat: no such chart file (see zodiora --help)\n"},
      {dir.Path() + "/BAD.DAT", "zodiora: " + dir.Path() + "/BAD.DAT: "},
  };
  for (const Case& c : cases) {
    const BuiltRun r = RunBuilt(c.args);
    EXPECT_EQ(r.status, 2) << c.args;
    EXPECT_EQ(r.out, "") << c.args;
    EXPECT_EQ(r.err.rfind(c.message, 0), 0u) << r.err;
  }
  EXPECT_TRUE(IsChartFileWord("a.DAT"));
  EXPECT_TRUE(IsChartFileWord("B.dAt"));
  EXPECT_FALSE(IsChartFileWord(".DA"));
  EXPECT_FALSE(IsChartFileWord("DAT"));
  EXPECT_FALSE(IsChartFileWord("R"));
}

}  // namespace
}  // namespace zd
