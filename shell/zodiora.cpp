#include "shell/zodiora.h"

#include <cstring>
#include <string>
#include <vector>

#include "shell/chart_cli.h"
#include "shell/interactive.h"

namespace zd {

int Main(int argc, char** argv) {
  if (argc > 1 && std::strcmp(argv[1], "--chart") == 0) return RunChartCli(argc, argv);
  std::vector<std::string> words(argv + 1, argv + argc);
  return RunInteractive(words);
}

}  // namespace zd
