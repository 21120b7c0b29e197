#include "cli/ephemeris_options.h"

#include "core/text.h"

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

bool EphemerisRefused(const Invocation& inv, const char* head, std::FILE* err) {
  EphemerisChoice choice;
  std::string error;
  if (ReadEphemerisChoice(inv, choice, error)) return false;
  std::fprintf(err, "%s: %s\n", head, Printable(error).c_str());
  return true;
}

void ChooseEphemeris(Program& p, bool precise, const PreciseOptions& options) {
  SetValue(p.prefs, "ephemeris", precise ? "precise" : "classic");
  SetValue(p.prefs, "node", NodeKindName(options.node));
  SetValue(p.prefs, "ayanamsa", AyanamsaName(options.ayanamsa));
  p.ephemeris.dataFolder = options.dataFolder;
}

}  // namespace zd
