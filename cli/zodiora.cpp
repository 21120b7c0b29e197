#include "cli/zodiora.h"

#include <csignal>
#include <cstdio>

#include "cli/command_line.h"
#include "cli/start_dir.h"
#include "core/text.h"

namespace zd {

int Main(int argc, char** argv) {
  const CommandLine c = ParseCommandLine(argc, argv);
  if (!c.ok) {
    std::fprintf(stderr, "%s\n", Printable(c.message).c_str());
    return 2;
  }
  // A reader that closes the pipe early ends a command-line mode by a failed write, not
  // by the signal. The workstation keeps the default, which the programs it starts inherit.
  if (!c.invocation.Is("")) std::signal(SIGPIPE, SIG_IGN);
  CliContext context;
  context.dataDirs = StartDirectoryInputsOfProcess("").dataDirs;
  const int status = c.invocation.mode->run(c.invocation, context);
  if (status == kClosedPipe) {
    std::signal(SIGPIPE, SIG_DFL);
    std::raise(SIGPIPE);
  }
  return status;
}

}  // namespace zd
