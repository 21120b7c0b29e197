#include "shell/zodiora.h"

#include <cstring>

#include "shell/chart_cli.h"

namespace zd {
int Main(int argc, char** argv) {
  if (argc > 1 && std::strcmp(argv[1], "--chart") == 0) return RunChartCli(argc, argv);
  return 0;
}
}  // namespace zd
