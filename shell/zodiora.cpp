#include "shell/zodiora.h"

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "platform/timezones.h"
#include "shell/chart_cli.h"
#include "shell/command_line.h"
#include "shell/interactive.h"
#include "shell/start_dir.h"
#include "shell/draw_cli.h"
#include "shell/wheel_cli.h"

namespace zd {

namespace {

// 0 when everything written to standard output reached it, else 1 with a message (a full
// disk or a closed pipe is not success).
int Printed() {
  if (std::fflush(stdout) == 0 && !std::ferror(stdout)) return 0;
  std::fprintf(stderr, "zodiora: cannot write the output: %s\n", std::strerror(errno));
  return 1;
}

// --zones PATTERN: one name a line; status 1 when none matches.
int ListZones(const std::string& pattern) {
  std::vector<std::string> names;
  std::string error;
  if (!ZoneNamesContaining(pattern, names, error)) {
    std::fprintf(stderr, "zodiora: the time-zone database cannot be read (%s; install tzdata)\n",
                 error.c_str());
    return 1;
  }
  for (const std::string& n : names) std::printf("%s\n", n.c_str());
  if (names.empty()) {
    std::fprintf(stderr, "zodiora: no time-zone name contains \"%s\"\n", pattern.c_str());
    return 1;
  }
  return Printed();
}

}  // namespace

int Main(int argc, char** argv) {
  const CommandLine c = ParseCommandLine(argc, argv);
  switch (c.mode) {
    case CommandMode::kHelp:
      std::fputs(HelpText(), stdout);
      return Printed();
    case CommandMode::kVersion:
      std::fputs(VersionText().c_str(), stdout);
      return Printed();
    case CommandMode::kRefused:
      std::fprintf(stderr, "%s\n", c.message.c_str());
      return 2;
    case CommandMode::kChart:
      // The chart mode reads its arguments from argv[1] on, "--chart" first.
      return RunChartCli(argc - c.chartIndex + 1, argv + c.chartIndex - 1);
    case CommandMode::kZones:
      return ListZones(c.zonesPattern);
    case CommandMode::kWheel:
    case CommandMode::kDraw: {
      std::vector<std::string> dataDirs = StartDirectoryInputsOfProcess("").dataDirs;
      dataDirs.push_back(ZODIORA_SOURCE_DATA_DIR);  // a build that was never installed
      return c.mode == CommandMode::kWheel ? RunWheelCli(c.wheelArgs, dataDirs, stderr)
                                           : RunDrawCli(c.wheelArgs, dataDirs, stderr);
    }
    case CommandMode::kWorkstation:
      break;
  }
  const StartDirectory dir = PrepareStartDirectory(StartDirectoryInputsOfProcess(c.dir));
  if (!dir.message.empty()) std::fprintf(stderr, "%s\n", dir.message.c_str());
  if (!dir.ok) return dir.refusedChoice ? 2 : 1;
  if (chdir(dir.path.c_str()) != 0) {
    std::fprintf(stderr, "zodiora: %s: %s\n", dir.path.c_str(), std::strerror(errno));
    return 1;
  }
  return RunInteractive(c.words);
}

}  // namespace zd
