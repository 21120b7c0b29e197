#include "cli/workstation.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "cli/start_dir.h"
#include "shell/interactive.h"

namespace zd {

int RunWorkstationMode(const Invocation& invocation, CliContext& context) {
  const StartDirectory dir = PrepareStartDirectory(
      StartDirectoryInputsOfProcess(std::string(invocation.Value("--dir"))));
  if (!dir.message.empty()) std::fprintf(context.err, "%s\n", dir.message.c_str());
  if (!dir.ok) return dir.refusedChoice ? 2 : 1;
  if (chdir(dir.path.c_str()) != 0) {
    std::fprintf(context.err, "zodiora: %s: %s\n", dir.path.c_str(), std::strerror(errno));
    return 1;
  }
  return RunInteractive(invocation.operands, dir.installData);
}

}  // namespace zd
