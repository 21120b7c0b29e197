// The events of a span of time against a radix: transits of the bodies over the radix
// points at each aspect angle (the exact passes and the moments the orb is entered and
// left), sign ingresses, stations, the sidereal solar and lunar returns, new and full
// moons. Every moment is a root of the engine's own positions, found by bracketing on a
// grid fine enough for the Moon and refined to well under a minute.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "core/nametables.h"
#include "engine/chart.h"
#include "engine/source.h"

namespace zd {

// The tropical longitudes of the Sun to Pluto (entries 1 to 10) at a Julian day (UT), and
// the synetic vernal point that makes them sidereal.
class LongitudeSource {
 public:
  virtual ~LongitudeSource() = default;
  virtual void At(double jd, double (&longitudes)[kPluto + 1]) = 0;
  // The sidereal longitude of a tropical one at jd: + the vernal point - 30, [0, 360).
  // With yearBasedSvp (mode letter R) the vernal point of the year, unless the source has
  // a zero point of its own.
  virtual double Sidereal(double tropical, double jd, bool yearBasedSvp);
  long calls = 0;  // moments computed so far
};

// The classic series of the engine (ComputePositions), one chart moment per call.
class ClassicLongitudes : public LongitudeSource {
 public:
  void At(double jd, double (&longitudes)[kPluto + 1]) override;

 private:
  Chart scratch_;
};

// The bodies and vernal point of a PositionSource (the ephemeris in force).
class SourceLongitudes : public LongitudeSource {
 public:
  explicit SourceLongitudes(PositionSource& source) : source_(source) {}
  void At(double jd, double (&longitudes)[kPluto + 1]) override;
  double Sidereal(double tropical, double jd, bool yearBasedSvp) override;

 private:
  PositionSource& source_;
  Chart scratch_;
};

// Which groups of events are wanted.
struct EventKinds {
  bool transits = true;   // Sun, Mercury to Pluto over the radix points
  bool moon = false;      // the Moon's transits and sign ingresses
  bool ingresses = true;  // sign ingresses of the Sun, Mercury to Pluto
  bool stations = true;   // stations of Mercury to Pluto
  bool returns = true;    // the sidereal solar return opening the span, lunar returns
  bool lunations = true;  // new and full moons
  bool operator==(const EventKinds&) const = default;
};

// A comma-separated list of kind names (transits, moon, ingresses, stations, returns,
// lunations; "all" for every one). False with a reason for an unknown or empty name.
bool ParseEventKinds(std::string_view list, EventKinds& kinds, std::string& error);

enum class EventType : unsigned char {
  kExact,       // an aspect is exact
  kOrbEnter,    // the separation comes within the aspect's orb
  kOrbLeave,    // and leaves it
  kIngress,     // a body enters a sign
  kRetrograde,  // a body stations retrograde
  kDirect,      // and direct
  kSolarReturn,
  kLunarReturn,
  kNewMoon,
  kFullMoon
};

struct Event {
  double jd = 0;  // Julian day, UT
  EventType type = EventType::kExact;
  int body = 0;      // the moving body 1..10 (the Moon for lunations and lunar returns)
  int natal = 0;     // the radix point 1..12 of a transit
  int aspect = 0;    // the aspect angle 0, 45, 60, 90, 120, 135, 150, 180 of a transit
  int sign = 0;      // the sign 0..11 a body enters, or where it stands
  double longitude = 0;  // the body's tropical longitude [0, 360)
  bool retrograde = false;
};

// The aspect angles of the transits in the order of the folded separation, with the orb
// (major or minor) the aspect takes.
struct AspectAngle {
  int angle;
  bool major;
  const char* name;
};
inline constexpr AspectAngle kAspectAngles[] = {
    {0, true, "conjunction"},    {45, false, "semi-square"}, {60, false, "sextile"},
    {90, true, "square"},        {120, true, "trine"},       {135, false, "sesquiquadrate"},
    {150, false, "quincunx"},    {180, true, "opposition"}};

struct EventQuery {
  double from = 0, to = 0;        // Julian days, UT: events at from <= jd < to
  double natal[kBodies + 1] = {};  // the radix's tropical Positions 1..12
  double siderealSun = 0;          // the radix's sidereal Sun and Moon (the returns' targets)
  double siderealMoon = 0;
  bool yearBasedSvp = false;  // mode letter R: the vernal point of the year
  int majorOrb = 7, minorOrb = 2;
  EventKinds kinds;
};

// Every wanted event, in time order (equal moments keep a fixed order of kind and body).
std::vector<Event> FindEvents(const EventQuery& query, LongitudeSource& source);

// The span of a prediction: from the solar return of `year` to the next (each half a
// minute early, so that the opening return is in the span and the next is not).
struct PredictionSpan {
  double from = 0, to = 0;
};
// The returns are those of Predict > Solar (FindSolarReturn, converged) with the source.
PredictionSpan PredictionYear(const Chart& radix, int year, bool yearBasedSvp,
                              PositionSource& source);

// An EventQuery for the radix chart (Positions, the sidereal Sun and Moon) and span.
EventQuery QueryOfChart(const Chart& radix, double from, double to, int majorOrb, int minorOrb,
                        bool yearBasedSvp);

// The kind name of an event ("transits", "moon", "ingresses", "stations", "returns",
// "lunations") and of its type ("exact", "orb-enter", "orb-leave", "ingress", "retrograde",
// "direct", "solar-return", "lunar-return", "new-moon", "full-moon").
std::string_view EventKindName(const Event& e);
std::string_view EventTypeName(EventType t);

// "Mars square natal Sun", "Mars square natal Sun (enters orb)", "Mars enters Taurus",
// "Mars stations retrograde", "Solar return", "New moon" ...
std::string EventSummary(const Event& e);

// A moment as UTC, rounded to the minute.
struct Minute {
  int year = 0, month = 0, day = 0, hour = 0, minute = 0;
};
Minute MinuteOf(double jd);

// The output forms of a list of events. `signs` names the signs in the position column
// (the two-letter abbreviations of the name tables).
// Text: a heading, then one line an event: "dd/mm/yyyy hh:mm", the summary, "enters" or
// "leaves" for the orb's edges, the position and "R" when retrograde; 74 characters at most.
// `clock`, when given, turns each moment into the minute shown first (a local clock time),
// `clockName` heading its column (at most five characters), and the UT time follows.
using EventClock = std::function<Minute(double jd)>;
std::string EventsText(const std::vector<Event>& events, const std::string (&signs)[12],
                       const EventClock& clock = {}, std::string_view clockName = "UT");
std::string EventsJson(const std::vector<Event>& events);
std::string EventsCsv(const std::vector<Event>& events);
// An iCalendar file (RFC 5545): one VEVENT an event, DTSTART in UTC, the summary, a UID
// made of the chart's key, the event and its minute. `stamp` is the DTSTAMP
// ("yyyymmddThhmmssZ"); `chartKey` tells charts apart.
std::string EventsIcs(const std::vector<Event>& events, std::string_view chartKey,
                      std::string_view stamp);

// A key of the radix for the UIDs: a hash of its name and positions, 16 hex digits.
std::string ChartKey(std::string_view name, const double (&natal)[kBodies + 1]);

// Reads a date "yyyy-mm-dd" or "dd/mm/yyyy" as the Julian day of its 0h UT. False when it
// is not such a date (day 1..31 fitting the month, month 1..12, year -4000..9999).
bool ReadEventDate(std::string_view text, double& jd);

}  // namespace zd
