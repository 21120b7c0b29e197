// The precise ephemeris: the Swiss Ephemeris behind the engine's PositionSource. Positions
// are apparent geocentric ecliptic longitudes referred to the true equinox of date (what
// the standard programs show); the houses take the apparent sidereal time and the true
// obliquity of the same moment. The library's data files serve their years; outside
// them, or without them, its analytical theory (Moshier) serves; beyond what the library
// computes at all, the classic series of the engine computes the chart. Each chart says
// which (chart.times.ephemeris).
//
// The library keeps global state and is not reentrant: every call into it is serialised
// here, so sources may be used from several threads.
#pragma once

#include <string>
#include <string_view>

#include "engine/source.h"

namespace zd {

enum class NodeKind : unsigned char { kMean, kTrue };

// The sidereal zero point: the classic synetic vernal point, or one of the library's.
enum class Ayanamsa : unsigned char { kSvp, kLahiri, kFaganBradley, kRaman, kKrishnamurti };

// The names as preferences and options write them ("mean", "true"; "svp", "lahiri",
// "fagan-bradley", "raman", "krishnamurti"); false for any other name.
bool NodeKindFromName(std::string_view name, NodeKind& kind);
bool AyanamsaFromName(std::string_view name, Ayanamsa& ayanamsa);
std::string_view NodeKindName(NodeKind kind);
std::string_view AyanamsaName(Ayanamsa ayanamsa);

struct PreciseOptions {
  NodeKind node = NodeKind::kMean;
  Ayanamsa ayanamsa = Ayanamsa::kSvp;
  std::string dataFolder;  // where the data files are; "" for the installed ones
};

// The folder of the installed data files (the swe-basic-data package).
std::string_view InstalledDataFolder();

// The library's version text ("2.10.03-deb1"), as the build found it: naming it loads
// nothing.
std::string LibraryVersion();

class PreciseSource final : public PositionSource {
 public:
  explicit PreciseSource(PreciseOptions options = {});
  void SetOptions(const PreciseOptions& options);
  const PreciseOptions& Options() const { return options_; }

  MomentSky Sky(double jdUt) override;
  VernalPoint VernalPointAndNode(double T0, double jdUt) override;
  EphemerisUsed Bodies(Chart& chart) override;
  double SunLongitude(double jdUt) override;

  // The one message of this source's life: set the first time the analytical theory
  // serves a moment inside the data files' years (the files are missing or unreadable).
  // Returns it once, then "".
  std::string TakeNotice();

 private:
  bool Computable(double jdUt);
  void NoteAnalytical(double jdUt);

  PreciseOptions options_;
  double probedJd_ = 0;
  bool probedOk_ = false, probed_ = false, probedAnalytical_ = false;
  std::string notice_;
  bool noticeGiven_ = false;
};

}  // namespace zd
