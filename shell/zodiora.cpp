#include "shell/zodiora.h"

namespace zd {
int Main(int, char**) { return 0; }
}  // namespace zd
