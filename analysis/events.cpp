#include "analysis/events.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <functional>

#include "analysis/derived.h"
#include "engine/angles.h"
#include "engine/calendar.h"
#include "engine/positions.h"

namespace zd {

namespace {

// The grid step in days: the Moon moves at most about 8 degrees in it, the planets far
// less, so between two steps (and stations) each body crosses a longitude at most once.
constexpr double kStep = 0.5;
// A root is refined until it is bracketed within this many days (20 seconds): the
// midpoint is then within 10 seconds of the crossing of the engine's positions.
constexpr double kTolerance = 20.0 / 86400;
// Half the span of the central difference of a station's speed, days: short for the
// fast planets; longer for the slow ones, whose change of position over a short span would
// drown in the rounding of the positions (Pluto's is single precision).
double SpeedHalfSpan(int body) {
  switch (body) {
    case kMercury:
    case kVenus:
    case kMars:
      return 0.05;
    case kJupiter:
    case kSaturn:
      return 0.5;
    case kUranus:
    case kNeptune:
      return 1;
    default:
      return 2;
  }
}

double Turn(double x) {
  x = std::fmod(x, 360.0);
  if (x <= -180) x += 360;
  if (x > 180) x -= 360;
  return x;
}

double Unit(double x) {
  x = std::fmod(x, 360.0);
  if (x < 0) x += 360;
  if (x >= 360) x -= 360;
  return x;
}

// A root of f in (a, b), where fa and fb have opposite signs (fa < 0 <= fb or the
// reverse): the Illinois form of regula falsi, which keeps the bracket and moves both of
// its ends, until the bracket is within the tolerance.
double Refine(const std::function<double(double)>& f, double a, double fa, double b, double fb) {
  int side = 0;
  for (int iter = 0; iter < 100 && b - a > kTolerance; ++iter) {
    double c = (a * fb - b * fa) / (fb - fa);
    if (!(c > a && c < b)) c = (a + b) / 2;
    const double fc = f(c);
    if ((fc < 0) == (fb < 0)) {
      b = c;
      fb = fc;
      if (side == -1) fa /= 2;
      side = -1;
    } else {
      a = c;
      fa = fc;
      if (side == 1) fb /= 2;
      side = 1;
    }
  }
  return (a + b) / 2;
}

// The moving value of a search: its samples in time order and its value at any moment.
struct Track {
  std::vector<double> t, v;  // v in degrees, [0, 360)
  std::function<double(double)> at;
};

// One crossing target of a track, with what an event made from it carries.
struct Target {
  double longitude;  // [0, 360)
  EventType type;
  int natal = 0, aspect = 0, sign = 0;
  double offset = 0;  // the signed separation from the natal point (transits)
  int orb = 0;
};

struct Crossing {
  double jd;
  bool increasing;
  const Target* target;
};

// Where the track crosses X between its samples i and i + 1, from the parabola through
// those two and a neighbour (the line through the two when there is none): no position is
// computed. The samples' values are unwrapped around sample i.
double Guess(const Track& track, size_t i, double X) {
  const double ta = track.t[i], tb = track.t[i + 1];
  const double base = track.v[i];
  const double ua = 0, ub = Turn(track.v[i + 1] - base), x = Turn(X - base);
  const bool after = i + 2 < track.t.size(), before = i > 0;
  double tc = 0, uc = 0;
  const bool quadratic = after || before;
  if (after) {
    tc = track.t[i + 2];
    uc = ub + Turn(track.v[i + 2] - track.v[i + 1]);
  } else if (before) {
    tc = track.t[i - 1];
    uc = Turn(track.v[i - 1] - base);
  }
  auto p = [&](double t) {
    if (!quadratic || tc == ta || tc == tb) return ua + (ub - ua) * (t - ta) / (tb - ta);
    return ua * (t - tb) * (t - tc) / ((ta - tb) * (ta - tc)) +
           ub * (t - ta) * (t - tc) / ((tb - ta) * (tb - tc)) +
           uc * (t - ta) * (t - tb) / ((tc - ta) * (tc - tb));
  };
  // Bisection on the parabola, which changes sign between the samples as the track does.
  double lo = ta, hi = tb;
  const bool rising = ub > ua;
  for (int n = 0; n < 40; ++n) {
    const double mid = (lo + hi) / 2;
    if ((p(mid) < x) == rising)
      lo = mid;
    else
      hi = mid;
  }
  return (lo + hi) / 2;
}

// A root of f in (a, b) (fa and fb of opposite signs) near the guess: when the guess lies
// within a few seconds of it, two positions bracket it at once; otherwise the bracket
// the two leave is refined.
double RefineNear(const std::function<double(double)>& f, double guess, double a, double fa,
                  double b, double fb) {
  const double h = kTolerance / 4;
  if (guess - h > a && guess + h < b) {
    const double lo = guess - h, hi = guess + h;
    const double flo = f(lo);
    if ((flo < 0) == (fa < 0)) {
      const double fhi = f(hi);
      if ((fhi < 0) != (fa < 0)) return guess;  // bracketed within half the tolerance
      return Refine(f, hi, fhi, b, fb);
    }
    return Refine(f, a, fa, lo, flo);
  }
  return Refine(f, a, fa, b, fb);
}

// Every crossing of the targets by the track, the targets sorted by longitude.
void Crossings(const Track& track, std::vector<Target>& targets, std::vector<Crossing>& out) {
  if (targets.empty()) return;
  std::sort(targets.begin(), targets.end(),
            [](const Target& x, const Target& y) { return x.longitude < y.longitude; });
  std::vector<double> keys(targets.size());
  for (size_t i = 0; i < targets.size(); ++i) keys[i] = targets[i].longitude;
  auto visit = [&](size_t k, size_t i) {
    const Target& target = targets[k];
    const double X = target.longitude;
    const double ta = track.t[i], tb = track.t[i + 1];
    const double va = track.v[i], vb = track.v[i + 1];
    auto f = [&](double t) { return Turn(track.at(t) - X); };
    const double fa = Turn(va - X), fb = Turn(vb - X);
    if ((fa < 0) == (fb < 0)) return;  // at an end exactly: found in the neighbour pair
    out.push_back({RefineNear(f, Guess(track, i, X), ta, fa, tb, fb), fa < 0, &target});
  };
  for (size_t i = 0; i + 1 < track.t.size(); ++i) {
    const double va = track.v[i], vb = track.v[i + 1];
    const double delta = Turn(vb - va);
    if (delta == 0) continue;
    // The arc passed: (lo, lo + |delta|], taken mod 360.
    const double lo = delta > 0 ? va : vb;
    const double hi = lo + std::fabs(delta);
    auto range = [&](double from, double to) {  // keys in (from, to]
      auto first = std::upper_bound(keys.begin(), keys.end(), from);
      auto last = std::upper_bound(keys.begin(), keys.end(), to);
      for (auto it = first; it != last; ++it)
        visit(static_cast<size_t>(it - keys.begin()), i);
    };
    if (hi < 360) {
      range(lo, hi);
    } else {
      range(lo, 360);
      range(-1, hi - 360);
    }
  }
}

// The folded separation (0..180) of a signed one.
double Folded(double d) {
  return std::fabs(Turn(d));
}

struct Searcher {
  const EventQuery& q;
  LongitudeSource& source;
  std::vector<double> grid;
  std::vector<std::array<double, kPluto + 1>> lon;  // grid samples, [0, 360)
  std::vector<Event> events;

  double Longitude(int body, double t) {
    double l[kPluto + 1];
    source.At(t, l);
    return Unit(l[body]);
  }

  void Sample() {
    const double start = q.from - kStep;
    const int n = static_cast<int>(std::ceil((q.to + kStep - start) / kStep));
    grid.resize(static_cast<size_t>(n) + 1);
    lon.resize(grid.size());
    for (size_t i = 0; i < grid.size(); ++i) {
      grid[i] = start + static_cast<double>(i) * kStep;
      double l[kPluto + 1];
      source.At(grid[i], l);
      for (int b = kSun; b <= kPluto; ++b) lon[i][b] = Unit(l[b]);
    }
  }

  bool InSpan(double jd) const { return jd >= q.from && jd < q.to; }

  // The body's speed in degrees a day by a central difference.
  double Speed(int body, double t) {
    const double h = SpeedHalfSpan(body);
    return Turn(Longitude(body, t + h) - Longitude(body, t - h)) / (2 * h);
  }

  // The stations of a body (Mercury to Pluto) between the grid's samples.
  std::vector<double> Stations(int body) {
    std::vector<double> found;
    for (size_t i = 1; i + 1 < grid.size(); ++i) {
      const double before = Turn(lon[i][body] - lon[i - 1][body]);
      const double after = Turn(lon[i + 1][body] - lon[i][body]);
      if ((before > 0) == (after > 0)) continue;
      double a = grid[i - 1], b = grid[i + 1];
      double sa = Speed(body, a), sb = Speed(body, b);
      if ((sa < 0) == (sb < 0)) {  // the turn is too close to an end: split at the middle
        const double sm = Speed(body, grid[i]);
        if ((sa < 0) != (sm < 0)) {
          b = grid[i];
          sb = sm;
        } else if ((sm < 0) != (sb < 0)) {
          a = grid[i];
          sa = sm;
        } else {
          continue;
        }
      }
      const double t = Refine([&](double x) { return Speed(body, x); }, a, sa, b, sb);
      // The rounding of a slow body's positions can turn the grid's differences more than
      // once around one station.
      if (!found.empty() && t - found.back() < 4 * SpeedHalfSpan(body) + kStep) continue;
      found.push_back(t);
      if (q.kinds.stations && InSpan(t)) {
        Event e;
        e.jd = t;
        e.type = sa > 0 ? EventType::kRetrograde : EventType::kDirect;
        e.body = body;
        e.longitude = Longitude(body, t);
        e.sign = static_cast<int>(e.longitude / 30) % 12;
        events.push_back(e);
      }
    }
    return found;
  }

  Track BodyTrack(int body, const std::vector<double>& stations) {
    Track tr;
    size_t s = 0;
    for (size_t i = 0; i < grid.size(); ++i) {
      while (s < stations.size() && stations[s] < grid[i]) {
        tr.t.push_back(stations[s]);
        tr.v.push_back(Longitude(body, stations[s]));
        ++s;
      }
      tr.t.push_back(grid[i]);
      tr.v.push_back(lon[i][body]);
    }
    tr.at = [this, body](double t) { return Longitude(body, t); };
    return tr;
  }

  void TransitTargets(std::vector<Target>& targets) {
    for (int n = kSun; n <= kMC; ++n) {
      for (const AspectAngle& a : kAspectAngles) {
        const int orb = a.major ? q.majorOrb : q.minorOrb;
        if (orb <= 0) continue;  // no separation is within a zero orb
        auto add = [&](double offset, EventType type) {
          Target t;
          t.longitude = Unit(q.natal[n] + offset);
          t.type = type;
          t.natal = n;
          t.aspect = a.angle;
          t.offset = offset;
          t.orb = orb;
          targets.push_back(t);
        };
        if (a.angle == 0 || a.angle == 180) {
          add(a.angle, EventType::kExact);
        } else {
          add(a.angle, EventType::kExact);
          add(-a.angle, EventType::kExact);
        }
        for (double edge : {a.angle - static_cast<double>(orb), a.angle + static_cast<double>(orb)}) {
          if (edge <= 0 || edge >= 180) continue;
          add(edge, EventType::kOrbEnter);  // enter or leave: told by the direction
          add(-edge, EventType::kOrbEnter);
        }
      }
    }
  }

  void BodyEvents(int body) {
    const bool moon = body == kMoon;
    const bool transits = moon ? q.kinds.moon : q.kinds.transits;
    const bool ingresses = moon ? q.kinds.moon : q.kinds.ingresses;
    const bool stations = body >= kMercury && q.kinds.stations;
    if (!transits && !ingresses && !stations) return;
    std::vector<double> st;
    if (body >= kMercury) st = Stations(body);
    if (!transits && !ingresses) return;
    const Track track = BodyTrack(body, st);
    std::vector<Target> targets;
    if (transits) TransitTargets(targets);
    if (ingresses) {
      for (int s = 0; s < 12; ++s) {
        Target t;
        t.longitude = 30.0 * s;
        t.type = EventType::kIngress;
        t.sign = s;
        targets.push_back(t);
      }
    }
    std::vector<Crossing> found;
    Crossings(track, targets, found);
    for (const Crossing& c : found) {
      if (!InSpan(c.jd)) continue;
      const Target& t = *c.target;
      Event e;
      e.jd = c.jd;
      e.body = body;
      e.retrograde = !c.increasing;
      e.longitude = t.longitude;
      if (t.type == EventType::kIngress) {
        // Backing over a boundary: the body stands at the end of the sign below it.
        if (!c.increasing) e.longitude = Unit(t.longitude - 1e-9);
        e.type = EventType::kIngress;
        // Backing into a sign enters the one below the boundary.
        e.sign = c.increasing ? t.sign : (t.sign + 11) % 12;
      } else {
        e.natal = t.natal;
        e.aspect = t.aspect;
        e.sign = static_cast<int>(t.longitude / 30) % 12;
        if (t.type == EventType::kExact) {
          e.type = EventType::kExact;
        } else {
          // Inside the orb just after the crossing: it was entered.
          const double after = t.offset + (c.increasing ? 1e-6 : -1e-6);
          const bool inside = std::fabs(Folded(after) - t.aspect) < t.orb;
          e.type = inside ? EventType::kOrbEnter : EventType::kOrbLeave;
        }
      }
      events.push_back(e);
    }
  }

  // Sidereal returns of the Sun and the Moon, new and full moons.
  void ReturnsAndLunations() {
    auto scan = [&](std::function<double(const std::array<double, kPluto + 1>&, double)> value,
                    std::function<double(double)> at, std::vector<Target> targets) {
      Track tr;
      tr.t = grid;
      tr.v.resize(grid.size());
      for (size_t i = 0; i < grid.size(); ++i) tr.v[i] = Unit(value(lon[i], grid[i]));
      tr.at = std::move(at);
      std::vector<Crossing> found;
      Crossings(tr, targets, found);
      for (const Crossing& c : found) {
        if (!InSpan(c.jd)) continue;
        Event e;
        e.jd = c.jd;
        e.type = c.target->type;
        e.body = e.type == EventType::kSolarReturn ? kSun : kMoon;
        e.longitude = Longitude(e.body, c.jd);
        e.sign = static_cast<int>(e.longitude / 30) % 12;
        events.push_back(e);
      }
    };
    const bool r = q.yearBasedSvp;
    if (q.kinds.returns) {
      for (int body : {kSun, kMoon}) {
        Target target;
        target.longitude = Unit(body == kSun ? q.siderealSun : q.siderealMoon);
        target.type = body == kSun ? EventType::kSolarReturn : EventType::kLunarReturn;
        scan([this, body, r](const std::array<double, kPluto + 1>& l,
                             double t) { return source.Sidereal(l[body], t, r); },
             [this, body, r](double t) { return source.Sidereal(Longitude(body, t), t, r); },
             {target});
      }
    }
    if (q.kinds.lunations) {
      Target newMoon, fullMoon;
      newMoon.longitude = 0;
      newMoon.type = EventType::kNewMoon;
      fullMoon.longitude = 180;
      fullMoon.type = EventType::kFullMoon;
      scan([](const std::array<double, kPluto + 1>& l, double) { return l[kMoon] - l[kSun]; },
           [this](double t) {
             double l[kPluto + 1];
             source.At(t, l);
             return l[kMoon] - l[kSun];
           },
           {newMoon, fullMoon});
    }
  }
};

int TypeOrder(EventType t) {
  return static_cast<int>(t);
}

}  // namespace

double LongitudeSource::Sidereal(double tropical, double jd, bool yearBasedSvp) {
  const double svp = yearBasedSvp ? SvpFromYear(static_cast<float>(JulianToDate(jd).year))
                                  : SyneticVernalPoint(JulianCenturies(jd)).SVP;
  return Unit(tropical + svp - 30);
}

namespace {

// A chart moment as the calculation sequence hands it to the bodies.
void SetMoment(Chart& chart, double jd) {
  chart.times.JD = jd;
  chart.times.savedUtOver24 = 0;
  chart.times.DaysSince1980 = static_cast<float>(jd - 2444238.5);
}

}  // namespace

void ClassicLongitudes::At(double jd, double (&longitudes)[kPluto + 1]) {
  ++calls;
  SetMoment(scratch_, jd);
  ComputePositions(scratch_);
  for (int b = 0; b <= kPluto; ++b) longitudes[b] = scratch_.tables.Positions[b];
}

void SourceLongitudes::At(double jd, double (&longitudes)[kPluto + 1]) {
  ++calls;
  SetMoment(scratch_, jd);
  source_.Bodies(scratch_);
  for (int b = 0; b <= kPluto; ++b) longitudes[b] = scratch_.tables.Positions[b];
}

double SourceLongitudes::Sidereal(double tropical, double jd, bool yearBasedSvp) {
  const PositionSource::VernalPoint v = source_.VernalPointAndNode(JulianCenturies(jd), jd);
  const double svp = yearBasedSvp && !v.svpFromSource
                         ? SvpFromYear(static_cast<float>(JulianToDate(jd).year))
                         : v.svpNode.SVP;
  return Unit(tropical + svp - 30);
}

bool ParseEventKinds(std::string_view list, EventKinds& kinds, std::string& error) {
  EventKinds k;
  k.transits = k.moon = k.ingresses = k.stations = k.returns = k.lunations = false;
  size_t pos = 0;
  for (;;) {
    const size_t comma = list.find(',', pos);
    const std::string_view name =
        list.substr(pos, comma == std::string_view::npos ? std::string_view::npos : comma - pos);
    if (name == "transits") {
      k.transits = true;
    } else if (name == "moon") {
      k.moon = true;
    } else if (name == "ingresses") {
      k.ingresses = true;
    } else if (name == "stations") {
      k.stations = true;
    } else if (name == "returns") {
      k.returns = true;
    } else if (name == "lunations") {
      k.lunations = true;
    } else if (name == "all") {
      k.transits = k.moon = k.ingresses = k.stations = k.returns = k.lunations = true;
    } else {
      error = name.empty() ? "an empty kind in \"" + std::string(list) + "\""
                           : "unknown kind \"" + std::string(name) +
                                 "\" (transits, moon, ingresses, stations, returns, lunations, "
                                 "all)";
      return false;
    }
    if (comma == std::string_view::npos) break;
    pos = comma + 1;
  }
  kinds = k;
  return true;
}

PredictionSpan PredictionYear(const Chart& radix, int year, bool yearBasedSvp,
                              PositionSource& source) {
  PredictionSpan s;
  const SolarReturnMoment a = FindSolarReturn(radix, static_cast<float>(year), yearBasedSvp, source);
  const SolarReturnMoment b =
      FindSolarReturn(radix, static_cast<float>(year + 1), yearBasedSvp, source);
  s.from = a.jd1 + a.hours / 24 - 0.5 / 1440;
  s.to = b.jd1 + b.hours / 24 - 0.5 / 1440;
  return s;
}

EventQuery QueryOfChart(const Chart& radix, double from, double to, int majorOrb, int minorOrb,
                        bool yearBasedSvp) {
  EventQuery q;
  q.from = from;
  q.to = to;
  for (int b = kSun; b <= kMC; ++b) q.natal[b] = radix.tables.Positions[b];
  q.siderealSun = radix.tables.SiderealPositions[kSun];
  q.siderealMoon = radix.tables.SiderealPositions[kMoon];
  q.yearBasedSvp = yearBasedSvp;
  q.majorOrb = majorOrb;
  q.minorOrb = minorOrb;
  return q;
}

std::vector<Event> FindEvents(const EventQuery& query, LongitudeSource& source) {
  Searcher s{query, source, {}, {}, {}};
  if (!(query.to > query.from) || query.to - query.from > 366 * 200) return {};
  s.Sample();
  for (int b = kSun; b <= kPluto; ++b) s.BodyEvents(b);
  s.ReturnsAndLunations();
  std::sort(s.events.begin(), s.events.end(), [](const Event& a, const Event& b) {
    if (a.jd != b.jd) return a.jd < b.jd;
    if (a.type != b.type) return TypeOrder(a.type) < TypeOrder(b.type);
    if (a.body != b.body) return a.body < b.body;
    if (a.natal != b.natal) return a.natal < b.natal;
    return a.aspect < b.aspect;
  });
  return s.events;
}

std::string_view EventKindName(const Event& e) {
  switch (e.type) {
    case EventType::kExact:
    case EventType::kOrbEnter:
    case EventType::kOrbLeave:
    case EventType::kIngress:
      if (e.body == kMoon) return "moon";
      return e.type == EventType::kIngress ? "ingresses" : "transits";
    case EventType::kRetrograde:
    case EventType::kDirect:
      return "stations";
    case EventType::kSolarReturn:
    case EventType::kLunarReturn:
      return "returns";
    case EventType::kNewMoon:
    case EventType::kFullMoon:
      break;
  }
  return "lunations";
}

std::string_view EventTypeName(EventType t) {
  switch (t) {
    case EventType::kExact:
      return "exact";
    case EventType::kOrbEnter:
      return "orb-enter";
    case EventType::kOrbLeave:
      return "orb-leave";
    case EventType::kIngress:
      return "ingress";
    case EventType::kRetrograde:
      return "retrograde";
    case EventType::kDirect:
      return "direct";
    case EventType::kSolarReturn:
      return "solar-return";
    case EventType::kLunarReturn:
      return "lunar-return";
    case EventType::kNewMoon:
      return "new-moon";
    case EventType::kFullMoon:
      break;
  }
  return "full-moon";
}

namespace {

std::string_view AspectName(int angle) {
  for (const AspectAngle& a : kAspectAngles)
    if (a.angle == angle) return a.name;
  return "";
}

}  // namespace

std::string EventSummary(const Event& e) {
  const std::string body(BodyName(e.body));
  switch (e.type) {
    case EventType::kExact:
    case EventType::kOrbEnter:
    case EventType::kOrbLeave: {
      std::string s = body + " " + std::string(AspectName(e.aspect)) + " natal " +
                      std::string(BodyName(e.natal));
      if (e.type == EventType::kOrbEnter) s += " (enters orb)";
      if (e.type == EventType::kOrbLeave) s += " (leaves orb)";
      return s;
    }
    case EventType::kIngress:
      return body + " enters " + std::string(SignName(e.sign));
    case EventType::kRetrograde:
      return body + " stations retrograde";
    case EventType::kDirect:
      return body + " stations direct";
    case EventType::kSolarReturn:
      return "Solar return";
    case EventType::kLunarReturn:
      return "Lunar return";
    case EventType::kNewMoon:
      return "New moon";
    case EventType::kFullMoon:
      break;
  }
  return "Full moon";
}

Minute MinuteOf(double jd) {
  // Whole minutes counted from the Julian day's midnight, so a moment half a minute before
  // midnight rounds into the next day.
  const double minutes = std::round((jd - 0.5) * 1440);
  const double dayStart = std::floor(minutes / 1440);
  const int ofDay = static_cast<int>(minutes - dayStart * 1440);
  const CalendarDate d = JulianToDate(dayStart + 0.5);
  Minute m;
  m.year = d.year;
  m.month = d.month;
  m.day = static_cast<int>(std::floor(d.day));
  m.hour = ofDay / 60;
  m.minute = ofDay % 60;
  return m;
}

namespace {

std::string Printf(const char* format, auto... args) {
  char buf[128];
  std::snprintf(buf, sizeof buf, format, args...);
  return buf;
}

std::string DateTimeText(const Minute& m) {
  return Printf("%02d/%02d/%04d %02d:%02d", m.day, m.month, m.year, m.hour, m.minute);
}

std::string IsoMinute(const Minute& m) {
  return Printf("%04d-%02d-%02dT%02d:%02dZ", m.year, m.month, m.day, m.hour, m.minute);
}

// Degrees and minutes of a longitude within its sign: "12 GE 04".
std::string PositionOf(double longitude, const std::string (&signs)[12]) {
  const double x = Unit(longitude);
  int sign = static_cast<int>(x / 30);
  if (sign > 11) sign = 11;
  const double within = x - 30 * sign;
  int deg = static_cast<int>(within);
  int min = static_cast<int>((within - deg) * 60);
  return Printf("%2d %s %02d", deg, signs[sign].c_str(), min);
}

std::string JsonString(std::string_view s) {
  std::string out = "\"";
  for (char c : s) {
    if (c == '"' || c == '\\') out += '\\';
    out += c;
  }
  return out + "\"";
}

// The longitude with six decimals, a point whatever the locale.
std::string LongitudeText(double x) {
  return Printf("%.6f", Unit(x));
}

}  // namespace

std::string EventsText(const std::vector<Event>& events, const std::string (&signs)[12],
                       const EventClock& clock, std::string_view clockName) {
  // 74 characters at most: date and time 16, the summary 36, the orb's edge 6, the position
  // 8 and the retrograde mark. With a clock of its own the UT time follows its time, and
  // the edge is written "in" or "out" to make room.
  std::string name(clockName.substr(0, 5));
  name.resize(6, ' ');
  std::string out = "Date       " + name + (clock ? "UT    " : "") + "Event" +
                    std::string(32, ' ') + "Orb" + std::string(clock ? 1 : 4, ' ') +
                    "Position\n";
  for (const Event& e : events) {
    Event bare = e;
    if (bare.type == EventType::kOrbEnter || bare.type == EventType::kOrbLeave)
      bare.type = EventType::kExact;
    std::string summary = EventSummary(bare);
    if (summary.size() < 36) summary.resize(36, ' ');
    const bool enter = e.type == EventType::kOrbEnter, leave = e.type == EventType::kOrbLeave;
    std::string edge = clock ? (enter ? "in " : leave ? "out" : "   ")
                             : (enter ? "enters" : leave ? "leaves" : "      ");
    std::string when;
    if (clock) {
      const Minute ut = MinuteOf(e.jd);
      when = DateTimeText(clock(e.jd)) + Printf(" %02d:%02d", ut.hour, ut.minute);
    } else {
      when = DateTimeText(MinuteOf(e.jd));
    }
    std::string line = when + " " + summary + " " + edge + " " + PositionOf(e.longitude, signs);
    if (e.retrograde) line += " R";
    out += line + "\n";
  }
  return out;
}

std::string EventsJson(const std::vector<Event>& events) {
  std::string out = "[";
  bool first = true;
  for (const Event& e : events) {
    out += first ? "\n" : ",\n";
    first = false;
    out += "  {\"time\": " + JsonString(IsoMinute(MinuteOf(e.jd))) +
           ", \"jd\": " + Printf("%.6f", e.jd) + ", \"kind\": " + JsonString(EventKindName(e)) +
           ", \"type\": " + JsonString(EventTypeName(e.type)) +
           ", \"summary\": " + JsonString(EventSummary(e)) +
           ", \"body\": " + JsonString(BodyName(e.body));
    if (e.natal != 0) {
      out += ", \"natal\": " + JsonString(BodyName(e.natal)) +
             ", \"aspect\": " + JsonString(AspectName(e.aspect)) +
             ", \"angle\": " + std::to_string(e.aspect);
    }
    out += ", \"longitude\": " + LongitudeText(e.longitude) +
           ", \"sign\": " + JsonString(SignName(e.sign)) +
           ", \"retrograde\": " + (e.retrograde ? "true" : "false") + "}";
  }
  out += first ? "]\n" : "\n]\n";
  return out;
}

std::string EventsCsv(const std::vector<Event>& events) {
  std::string out = "time_utc,jd,kind,type,summary,body,natal,aspect,longitude,sign,retrograde\r\n";
  for (const Event& e : events) {
    out += IsoMinute(MinuteOf(e.jd)) + "," + Printf("%.6f", e.jd) + "," +
           std::string(EventKindName(e)) + "," + std::string(EventTypeName(e.type)) + "," +
           EventSummary(e) + "," + std::string(BodyName(e.body)) + "," +
           std::string(e.natal ? BodyName(e.natal) : "") + "," +
           std::string(e.natal ? AspectName(e.aspect) : "") + "," + LongitudeText(e.longitude) +
           "," + std::string(SignName(e.sign)) + "," + (e.retrograde ? "true" : "false") + "\r\n";
  }
  return out;
}

namespace {

// A content line folded at 75 octets (RFC 5545 3.1), each piece ended by CR LF.
std::string FoldLine(std::string_view line) {
  std::string out;
  size_t width = 75;
  while (line.size() > width) {
    out += std::string(line.substr(0, width)) + "\r\n ";
    line.remove_prefix(width);
    width = 74;  // the blank that starts a continuation counts
  }
  return out + std::string(line) + "\r\n";
}

// TEXT value escapes (RFC 5545 3.3.11).
std::string IcsText(std::string_view s) {
  std::string out;
  for (char c : s) {
    if (c == '\\' || c == ';' || c == ',') out += '\\';
    out += c;
  }
  return out;
}

std::string IcsMinute(const Minute& m) {
  return Printf("%04d%02d%02dT%02d%02d00Z", m.year, m.month, m.day, m.hour, m.minute);
}

std::string Lower(std::string_view s) {
  std::string out;
  for (char c : s) out += (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
  return out;
}

}  // namespace

std::string EventsIcs(const std::vector<Event>& events, std::string_view chartKey,
                      std::string_view stamp) {
  std::string out = "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Zodiora//Events//EN\r\n"
                    "CALSCALE:GREGORIAN\r\n";
  for (const Event& e : events) {
    const std::string start = IcsMinute(MinuteOf(e.jd));
    std::string uid = start + "-" + std::string(EventTypeName(e.type)) + "-" +
                      Lower(BodyName(e.body));
    if (e.natal) uid += "-" + std::string(AspectName(e.aspect)) + "-" + Lower(BodyName(e.natal));
    if (e.type == EventType::kIngress) uid += "-" + Lower(SignName(e.sign));
    uid += "-" + std::string(chartKey) + "@zodiora";
    out += "BEGIN:VEVENT\r\n";
    out += FoldLine("UID:" + uid);
    out += "DTSTAMP:" + std::string(stamp) + "\r\n";
    out += "DTSTART:" + start + "\r\n";
    out += FoldLine("SUMMARY:" + IcsText(EventSummary(e)));
    static const std::string kAbbreviations[12] = {"AR", "TA", "GE", "CA", "LE", "VI",
                                                   "LI", "SC", "SA", "CP", "AQ", "PI"};
    const std::string where = std::string(BodyName(e.body)) + " at " +
                              PositionOf(e.longitude, kAbbreviations) +
                              (e.retrograde ? " retrograde" : "");
    out += FoldLine("DESCRIPTION:" + IcsText(where));
    out += FoldLine("CATEGORIES:" + std::string(EventKindName(e)));
    out += "TRANSP:TRANSPARENT\r\n";
    out += "END:VEVENT\r\n";
  }
  out += "END:VCALENDAR\r\n";
  return out;
}

std::string ChartKey(std::string_view name, const double (&natal)[kBodies + 1]) {
  uint64_t h = 1469598103934665603ull;  // FNV-1a
  auto mix = [&h](std::string_view bytes) {
    for (unsigned char c : bytes) {
      h ^= c;
      h *= 1099511628211ull;
    }
  };
  mix(name);
  for (int b = kSun; b <= kMC; ++b) mix(Printf("|%.6f", natal[b]));
  return Printf("%016llx", static_cast<unsigned long long>(h));
}

bool ReadEventDate(std::string_view text, double& jd) {
  int d = 0, m = 0, y = 0;
  auto digits = [](std::string_view s, int& v) {
    if (s.empty() || s.size() > 4) return false;
    v = 0;
    for (char c : s) {
      if (c < '0' || c > '9') return false;
      v = v * 10 + (c - '0');
    }
    return true;
  };
  bool negative = false;
  std::string_view t = text;
  if (t.size() == 10 && t[4] == '-' && t[7] == '-') {
    if (!digits(t.substr(0, 4), y) || !digits(t.substr(5, 2), m) || !digits(t.substr(8, 2), d))
      return false;
  } else {
    const size_t a = t.find('/'), b = t.rfind('/');
    if (a == std::string_view::npos || a == b) return false;
    std::string_view year = t.substr(b + 1);
    if (!year.empty() && year[0] == '-') {
      negative = true;
      year.remove_prefix(1);
    }
    if (!digits(t.substr(0, a), d) || !digits(t.substr(a + 1, b - a - 1), m) || !digits(year, y))
      return false;
    if (negative) y = -y;
  }
  if (m < 1 || m > 12 || d < 1 || y < -4000 || y > 9999) return false;
  static constexpr int kDays[] = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  const bool leap = (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
  if (d > kDays[m - 1] || (m == 2 && d == 29 && !leap)) return false;
  float fm = static_cast<float>(m), fy = static_cast<float>(y), fd = static_cast<float>(d);
  jd = JulianDay(fm, fy, fd);
  return true;
}

}  // namespace zd
