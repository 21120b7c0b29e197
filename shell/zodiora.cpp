#include "shell/zodiora.h"

#include <string>
#include <vector>

#include "shell/interactive.h"

namespace zd {

int Main(int argc, char** argv) {
  std::vector<std::string> words(argv + 1, argv + argc);
  return RunInteractive(words);
}

}  // namespace zd
