#include "cli/ephemeris_options.h"

namespace zd {

bool ReadEphemerisChoice(const Invocation& inv, EphemerisChoice& choice, std::string& error) {
  choice.named = inv.Has("--ephemeris");
  choice.precise = inv.Value("--ephemeris", "classic") == "precise";
  NodeKindFromName(inv.Value("--node", "mean"), choice.options.node);
  AyanamsaFromName(inv.Value("--ayanamsa", "svp"), choice.options.ayanamsa);
  if (!choice.precise && (inv.Has("--node") || inv.Has("--ayanamsa"))) {
    error = "--node and --ayanamsa need --ephemeris precise";
    return false;
  }
  return true;
}

}  // namespace zd
