#include "precise/precise.h"

#include <dlfcn.h>
#include <swephexp.h>

#include <array>
#include <mutex>

#include "engine/calendar.h"
#include "engine/positions.h"
#include "engine/sunmoon.h"

#ifndef ZODIORA_SWE_LIBRARY
#define ZODIORA_SWE_LIBRARY "libswe.so.2.0"
#endif

#ifndef ZODIORA_SWE_VERSION
#define ZODIORA_SWE_VERSION "unknown"
#endif

#ifndef ZODIORA_SWE_DATA_DIR
#define ZODIORA_SWE_DATA_DIR "/usr/share/libswe/ephe"
#endif

namespace zd {

namespace {

// Apparent positions of the true equinox of date: the library's default frame.
constexpr int32 kFlags = SEFLG_SWIEPH;

// The years of the basic data files, 1800 January 1 to 2400 January 1 (a day's margin at
// each end): the analytical theory serving a moment inside them means the files are
// missing.
constexpr double kFilesFirstJd = 2378496.5 + 1;
constexpr double kFilesLastJd = 2597641.5 - 1;

constexpr std::string_view kNotice = "Ephemeris files not found: analytical mode (Moshier)";

struct NamedNode {
  std::string_view name;
  NodeKind kind;
};
constexpr std::array<NamedNode, 2> kNodeNames = {{{"mean", NodeKind::kMean},
                                                  {"true", NodeKind::kTrue}}};

struct NamedAyanamsa {
  std::string_view name;
  Ayanamsa ayanamsa;
  int32 sidMode;  // the library's sidereal mode; -1 for the synetic vernal point
};
constexpr std::array<NamedAyanamsa, 5> kAyanamsaNames = {{
    {"svp", Ayanamsa::kSvp, -1},
    {"lahiri", Ayanamsa::kLahiri, SE_SIDM_LAHIRI},
    {"fagan-bradley", Ayanamsa::kFaganBradley, SE_SIDM_FAGAN_BRADLEY},
    {"raman", Ayanamsa::kRaman, SE_SIDM_RAMAN},
    {"krishnamurti", Ayanamsa::kKrishnamurti, SE_SIDM_KRISHNAMURTI},
}};

// The library is loaded at its first use, not when the program starts: the modes that
// never compute a precise chart (--version, the classic --chart) start without it. When
// it cannot be loaded, every moment is one it cannot compute, so the classic series
// serve, as for a moment outside its files and theory.
struct Library {
  decltype(&swe_set_ephe_path) setEphePath = nullptr;
  decltype(&swe_calc_ut) calcUt = nullptr;
  decltype(&swe_sidtime) sidTime = nullptr;
  decltype(&swe_set_sid_mode) setSidMode = nullptr;
  decltype(&swe_get_ayanamsa_ex_ut) ayanamsaExUt = nullptr;
  bool loaded = false;
  std::string why;  // the loader's reason when not loaded
};

template <typename F>
bool Find(void* handle, const char* name, F& f) {
  f = reinterpret_cast<F>(dlsym(handle, name));
  return f != nullptr;
}

const Library& Swe() {
  static const Library lib = [] {
    Library l;
    void* h = dlopen(ZODIORA_SWE_LIBRARY, RTLD_NOW | RTLD_LOCAL);
    l.loaded = h && Find(h, "swe_set_ephe_path", l.setEphePath) &&
               Find(h, "swe_calc_ut", l.calcUt) &&
               Find(h, "swe_sidtime", l.sidTime) && Find(h, "swe_set_sid_mode", l.setSidMode) &&
               Find(h, "swe_get_ayanamsa_ex_ut", l.ayanamsaExUt);
    if (!l.loaded) {
      const char* e = dlerror();
      l.why = e ? e : "cannot be loaded";
    }
    return l;
  }();
  return lib;
}

bool SameName(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    char x = a[i], y = b[i];
    if (x >= 'A' && x <= 'Z') x = static_cast<char>(x - 'A' + 'a');
    if (y >= 'A' && y <= 'Z') y = static_cast<char>(y - 'A' + 'a');
    if (x != y) return false;
  }
  return true;
}

// One lock for the library's global state, and the data folder it was last given.
std::mutex& LibraryLock() {
  static std::mutex lock;
  return lock;
}

// The folder the library was last given ("" before the first). Giving the library its
// folder, even the same one again, clears the state its earlier computations left.
std::string& CurrentFolder() {
  static std::string current;
  return current;
}

// Whether, since its state was last cleared, the library computed anything but from its
// files: the analytical theory served, or a moment it could not compute.
bool& OtherThanFiles() {
  static bool served = false;
  return served;
}

void GiveFolder(const std::string& folder) {
  CurrentFolder() = folder;
  Swe().setEphePath(folder.c_str());
  OtherThanFiles() = false;
}

void UseFolder(const std::string& folder) {
  const std::string& wanted = folder.empty() ? std::string(ZODIORA_SWE_DATA_DIR) : folder;
  if (wanted != CurrentFolder()) GiveFolder(wanted);
}

// One body or point; false when the library cannot compute it. `analytical` is set when
// the analytical theory served in place of the files.
bool Longitude(double jdUt, int32 body, double& longitude, double* distance, bool& analytical) {
  double x[6] = {};
  char error[AS_MAXCH] = "";
  const int32 used = Swe().calcUt(jdUt, body, kFlags, x, error);
  if (used < 0) {
    OtherThanFiles() = true;
    return false;
  }
  if (body != SE_MEAN_NODE && !(used & SEFLG_SWIEPH)) analytical = OtherThanFiles() = true;
  longitude = x[0];
  if (distance) *distance = x[2];
  return true;
}

}  // namespace

bool NodeKindFromName(std::string_view name, NodeKind& kind) {
  for (const NamedNode& n : kNodeNames) {
    if (SameName(n.name, name)) {
      kind = n.kind;
      return true;
    }
  }
  return false;
}

bool AyanamsaFromName(std::string_view name, Ayanamsa& ayanamsa) {
  for (const NamedAyanamsa& n : kAyanamsaNames) {
    if (SameName(n.name, name)) {
      ayanamsa = n.ayanamsa;
      return true;
    }
  }
  return false;
}

std::string_view NodeKindName(NodeKind kind) {
  for (const NamedNode& n : kNodeNames)
    if (n.kind == kind) return n.name;
  return "mean";
}

std::string_view AyanamsaName(Ayanamsa ayanamsa) {
  for (const NamedAyanamsa& n : kAyanamsaNames)
    if (n.ayanamsa == ayanamsa) return n.name;
  return "svp";
}

std::string_view InstalledDataFolder() {
  return ZODIORA_SWE_DATA_DIR;
}

std::string LibraryVersion() {
  return ZODIORA_SWE_VERSION;
}

PreciseSource::PreciseSource(PreciseOptions options) : options_(std::move(options)) {}

void PreciseSource::SetOptions(const PreciseOptions& options) {
  options_ = options;
}

bool PreciseSource::Computable(double jdUt) {
  if (!Swe().loaded) return false;
  UseFolder(options_.dataFolder);
  // What the library computes, and whether its files serve a moment near their ends,
  // depends on what it computed before: the state its files and other moments leave
  // behind. So a chart would differ from the same chart alone, and a stream would depend
  // on the order its workers take. Every call starts from a cleared state after the
  // library computed other than from its files, and every call for a moment that the
  // analytical theory serves does. (Charts that the files serve, one after another, need
  // no clearing: their values do not depend on what came before.)
  if (!probed_ || probedJd_ != jdUt) {
    if (OtherThanFiles()) GiveFolder(CurrentFolder());
    double lon = 0;
    bool analytical = false;
    probedOk_ = Longitude(jdUt, SE_SUN, lon, nullptr, analytical) &&
                Longitude(jdUt, SE_MOON, lon, nullptr, analytical);
    probedAnalytical_ = analytical;
    probedJd_ = jdUt;
    probed_ = true;
  }
  if (OtherThanFiles() || (probedOk_ && probedAnalytical_)) GiveFolder(CurrentFolder());
  return probedOk_;
}

void PreciseSource::NoteAnalytical(double jdUt) {
  if (noticeGiven_ || !notice_.empty()) return;
  if (jdUt >= kFilesFirstJd && jdUt <= kFilesLastJd) notice_ = kNotice;
}

std::string PreciseSource::TakeNotice() {
  std::lock_guard<std::mutex> hold(LibraryLock());
  if (notice_.empty()) return "";
  noticeGiven_ = true;
  std::string text;
  text.swap(notice_);
  return text;
}

MomentSky PreciseSource::Sky(double jdUt) {
  std::lock_guard<std::mutex> hold(LibraryLock());
  if (!Computable(jdUt)) return {};
  double x[6] = {};
  char error[AS_MAXCH] = "";
  if (Swe().calcUt(jdUt, SE_ECL_NUT, kFlags, x, error) < 0) return {};
  MomentSky sky;
  sky.given = true;
  sky.gst = Swe().sidTime(jdUt);
  sky.obliquity = x[0];
  return sky;
}

PositionSource::VernalPoint PreciseSource::VernalPointAndNode(double T0, double jdUt) {
  VernalPoint v{SyneticVernalPoint(T0), false};
  std::lock_guard<std::mutex> hold(LibraryLock());
  if (!Computable(jdUt)) return v;
  double node = 0;
  bool analytical = false;
  const int32 body = options_.node == NodeKind::kTrue ? SE_TRUE_NODE : SE_MEAN_NODE;
  if (Longitude(jdUt, body, node, nullptr, analytical)) v.svpNode.Node = node;
  for (const NamedAyanamsa& n : kAyanamsaNames) {
    if (n.ayanamsa != options_.ayanamsa || n.sidMode < 0) continue;
    Swe().setSidMode(n.sidMode, 0, 0);
    double ayanamsa = 0;
    char error[AS_MAXCH] = "";
    // With nutation: the zero point of the true equinox, as the positions are.
    if (Swe().ayanamsaExUt(jdUt, kFlags, &ayanamsa, error) >= 0) {
      v.svpNode.SVP = 30 - ayanamsa;
      v.svpFromSource = true;
    }
  }
  return v;
}

EphemerisUsed PreciseSource::Bodies(Chart& chart) {
  // The classic driver leaves the chart's time values (the moment's JD, T, T2, T3) and
  // the Sun's scalar values; the precise longitudes then replace Positions 1..10.
  ComputePositions(chart);
  const double jdUt = chart.times.JD;
  std::lock_guard<std::mutex> hold(LibraryLock());
  if (!Computable(jdUt)) return EphemerisUsed::kClassicFallback;
  double lon[kPluto + 1] = {};
  double distance = 0;
  bool analytical = false;
  for (int body = kSun; body <= kPluto; ++body) {
    // The library numbers the Sun 0, the Moon 1, Mercury to Pluto 2 to 9.
    if (!Longitude(jdUt, body - kSun, lon[body], body == kSun ? &distance : nullptr, analytical))
      return EphemerisUsed::kClassicFallback;
  }
  for (int body = kSun; body <= kPluto; ++body) chart.tables.Positions[body] = lon[body];
  chart.times.sunLongitude = lon[kSun];
  chart.times.sunR = distance;
  if (analytical) {
    NoteAnalytical(jdUt);
    return EphemerisUsed::kPreciseAnalytical;
  }
  return EphemerisUsed::kPrecise;
}

double PreciseSource::SunLongitude(double jdUt) {
  {
    std::lock_guard<std::mutex> hold(LibraryLock());
    double lon = 0;
    bool analytical = false;
    if (Computable(jdUt) && Longitude(jdUt, SE_SUN, lon, nullptr, analytical)) {
      if (analytical) NoteAnalytical(jdUt);
      return lon;
    }
  }
  return SunPosition(jdUt).Longitude;
}

}  // namespace zd
