#include "shell/chart_cli.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <csignal>
#include <cstring>
#include <thread>
#include <vector>

#include "core/text.h"
#include "engine/chart.h"
#include "engine/houses.h"
#include "engine/sequence.h"
#include "entry/moment_checks.h"
#include "platform/timezones.h"

namespace zd {

namespace {

bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}

bool DigitsAt(std::string_view text, std::initializer_list<size_t> positions) {
  for (size_t p : positions) {
    if (p >= text.size() || !IsDigit(text[p])) return false;
  }
  return true;
}

// The shapes the command line takes. The entry dialogs read any text by the number rule
// (letters read as 0); here a misplaced character is refused so that a typing slip in a
// script is reported, not silently computed as 0.
bool DateShape(std::string_view t) {
  if (t.size() != 10 || t[2] != '/' || t[5] != '/' || !DigitsAt(t, {0, 1, 3, 4})) return false;
  std::string_view year = t.substr(6);
  size_t i = (year[0] == '-' || year[0] == '+') ? 1 : 0;
  for (; i < year.size(); ++i) {
    if (!IsDigit(year[i])) return false;
  }
  return IsDigit(year[3]);
}

bool TimeShape(std::string_view t) {
  return t.size() == 5 && t[2] == ':' && DigitsAt(t, {0, 1, 3, 4});
}

bool LatitudeShape(std::string_view t) {
  return t.size() == 5 && DigitsAt(t, {0, 1, 3, 4});
}

bool LongitudeShape(std::string_view t) {
  if (t.size() == 5) return DigitsAt(t, {0, 1, 3, 4});
  if (t.size() == 6) return DigitsAt(t, {0, 1, 2, 4, 5});
  return false;
}

// The last day of a month in the Gregorian calendar (years counted astronomically, so
// that year 0 and -400 are leap years as 2000 is).
int LastDayOfMonth(int month, int year) {
  static constexpr int kDays[13] = {0, 31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  const bool leap = year % 4 == 0 && (year % 100 != 0 || year % 400 == 0);
  return month == 2 && leap ? 29 : kDays[month];
}

void Quoted(std::string& out, std::string_view field, std::string_view text,
            std::string_view reason) {
  out.assign(field);
  out += " \"";
  out += Printable(text);
  out += "\": ";
  out += reason;
}

// The JSON line is written into a fixed buffer: a chart line is under 3,000 characters,
// and every number goes through to_chars in its shortest round-trip form.
class JsonWriter {
 public:
  void Raw(std::string_view s) {
    if (static_cast<size_t>(end_ - p_) < s.size()) return;
    std::memcpy(p_, s.data(), s.size());
    p_ += s.size();
  }
  template <typename Number>
  void Num(Number v) {
    if (!std::isfinite(v)) {
      Raw("null");
      return;
    }
    auto res = std::to_chars(p_, end_, v);
    if (res.ec == std::errc()) p_ = res.ptr;
  }
  template <typename Number>
  void Table(std::string_view key, const Number* table) {
    Raw(key);
    for (int k = kSun; k <= kMC; ++k) {
      if (k > kSun) Raw(",");
      Num(table[k]);
    }
    Raw("]");
  }
  std::string_view Text() const { return {buf_, static_cast<size_t>(p_ - buf_)}; }

 private:
  char buf_[8192];
  char* p_ = buf_;
  char* end_ = buf_ + sizeof buf_;
};

// "DD/MM/YYYY HH:MM", with ":SS" when the seconds are not 0.
std::string MomentText(const CivilTime& t) {
  char buf[48];
  int n = std::snprintf(buf, sizeof buf, "%02d/%02d/%04d %02d:%02d", t.day, t.month, t.year, t.hour,
                        t.minute);
  if (t.second != 0) n += std::snprintf(buf + n, sizeof buf - n, ":%02d", t.second);
  return std::string(buf, static_cast<size_t>(n));
}

// "UT+1", "UT-4", "UT+5:30", "UT+0:19:32".
std::string OffsetText(long seconds) {
  const long a = seconds < 0 ? -seconds : seconds;
  std::string out = seconds < 0 ? "UT-" : "UT+";
  out += std::to_string(a / 3600);
  char buf[16];
  if (a % 3600 != 0) {
    std::snprintf(buf, sizeof buf, ":%02ld", a / 60 % 60);
    out += buf;
  }
  if (a % 60 != 0) {
    std::snprintf(buf, sizeof buf, ":%02ld", a % 60);
    out += buf;
  }
  return out;
}

// The typed local date and time in the zone as one UT reading, or false with *error.
bool LocalToUt(const LocalZone& zone, const DateReading& d, const TimeReading& t,
               std::string_view date, std::string_view time, ZoneReading& reading,
               std::string& error) {
  CivilTime local;
  local.year = static_cast<int>(d.year);
  local.month = static_cast<int>(d.month);
  local.day = static_cast<int>(d.day);
  local.hour = static_cast<int>(t.hour);
  local.minute = static_cast<int>(t.minute);
  const LocalTimeConversion c = LocalToUniversal(zone.name, local);
  switch (c.kind) {
    case LocalTimeKind::kNoDatabase:
      error = "zone: the time-zone database cannot be read (" + c.reason + "; install tzdata)";
      return false;
    case LocalTimeKind::kUnknownZone:
      Quoted(error, "zone", zone.name,
             "no such time zone (zodiora --zones PATTERN lists the names)");
      return false;
    case LocalTimeKind::kUnique:
      reading = c.earlier;
      return true;
    case LocalTimeKind::kNonexistent:
    case LocalTimeKind::kAmbiguous:
      break;
  }
  if (zone.choice != ZoneChoice::kNeither) {
    reading = zone.choice == ZoneChoice::kEarlier ? c.earlier : c.later;
    return true;
  }
  std::string reason(date);
  reason += ' ';
  reason += time;
  reason += c.kind == LocalTimeKind::kNonexistent
                ? " did not exist in " + std::string(zone.name) + " (the clocks skipped it)"
                : " happened twice in " + std::string(zone.name) + " (the clocks went back)";
  reason += ": --earlier reads it as " + MomentText(c.earlier.ut) + " UT (" +
            OffsetText(c.earlier.offsetSeconds) + "), --later as " + MomentText(c.later.ut) +
            " UT (" + OffsetText(c.later.offsetSeconds) + ")";
  Quoted(error, "time", time, reason);
  return false;
}

}  // namespace

bool ChartJson(std::string_view date, std::string_view time, std::string_view latitude,
               std::string_view longitude, int harmonic, char modeLetter, std::string& json,
               std::string& error) {
  return ChartJson(date, time, latitude, longitude, LocalZone{}, harmonic, modeLetter, json, error);
}

bool ChartJson(std::string_view date, std::string_view time, std::string_view latitude,
               std::string_view longitude, const LocalZone& zone, int harmonic, char modeLetter,
               std::string& json, std::string& error) {
  // One record reused for every line: no allocation once the texts have their capacity.
  static thread_local Chart chart;
  chart = Chart{};
  BirthRecord& rec = chart.record;

  rec.dateText.assign(date);
  if (!DateShape(date)) {
    Quoted(error, "date", date, "expected DD/MM/YYYY");
    return false;
  }
  // The dialogs accept 29 February of any year; a script gets the calendar's rule, since
  // the JD of 29/02/1900 would silently be that of 1 March.
  const DateReading d = CheckDateText(rec.dateText);
  if (!d.accepted || d.day > LastDayOfMonth(static_cast<int>(d.month), static_cast<int>(d.year))) {
    Quoted(error, "date", date,
           "no such day (month 1 to 12, day 0 to the month's last day in the Gregorian "
           "calendar)");
    return false;
  }
  rec.timeText.assign(time);
  if (!TimeShape(time)) {
    Quoted(error, "time", time, "expected HH:MM (UT)");
    return false;
  }
  const TimeReading t = CheckTimeText(rec.timeText);
  if (!t.accepted) {
    Quoted(error, "time", time, "hour must be 0 to 23 and minute 0 to 59");
    return false;
  }
  // Each shape is checked before the text is taken apart.
  if (!LatitudeShape(latitude) || !CheckLatitudeText(latitude).accepted) {
    Quoted(error, "latitude", latitude,
           "expected ddXmm with X N or S, degrees 0 to 89, minutes 0 to 59 (like 51N30)");
    return false;
  }
  const bool lonShape = LongitudeShape(longitude);
  const LongitudeReading lon = CheckLongitudeText(longitude, 0, ' ');
  if (!lonShape || !lon.accepted || ReadNumber(longitude.substr(longitude.size() - 2)) > 59 ||
      lon.longitude > 180) {
    Quoted(error, "longitude", longitude,
           "expected ddXmm or dddXmm with X E or W, at most 180 degrees, minutes 0 to 59 "
           "(like 000W10)");
    return false;
  }

  rec.latText.assign(latitude);
  rec.lonText.assign(longitude);
  SetMomentNumbers(rec, t, d);
  ZoneReading reading;
  const bool zoned = !zone.name.empty();
  if (zoned) {
    if (!LocalToUt(zone, d, t, date, time, reading, error)) return false;
    // The record holds the moment in UT, as the entry dialogs would have it typed.
    const CivilTime& u = reading.ut;
    const std::string text = MomentText(u);
    rec.dateText.assign(text, 0, 10);
    rec.timeText.assign(text, 11, 5);
    rec.hour = static_cast<float>(u.hour);
    rec.minute = static_cast<float>(u.minute);
    rec.ut = rec.houseUt = u.hour + u.minute / 60.0 + u.second / 3600.0;
    rec.day = static_cast<float>(u.day);
    rec.month = rec.monthCopy = static_cast<float>(u.month);
    rec.year = rec.yearCopy = static_cast<float>(u.year);
  }
  chart.state.kind = ChartKind::kBirth;
  chart.state.entryMode = EntryMode::kPlain;
  chart.state.zodiac = Zodiac::kTropical;
  chart.state.townFound = TownFound::kNotFound;

  RecordQuestions questions;
  SequenceOptions options;
  options.harmonic = harmonic;
  options.modeLetter = modeLetter;
  if (RunCalculationSequence(chart, questions, options) != SequenceResult::kComputed) {
    error = "chart: the calculation did not complete";
    return false;
  }

  // The cusps as the house-table command computes them: T of the computed chart moment,
  // the angles already in the position table.
  const HouseSystems houses =
      ComputeHouseSystems(HouseInputOf(chart, chart.times.T, rec.houseUt),
                          chart.tables.Positions[kAscendant], chart.tables.Positions[kMC]);

  JsonWriter w;
  const ChartTimes& times = chart.times;
  w.Raw("{");
  if (zoned) {
    w.Raw("\"UT\":\"");
    w.Raw(MomentText(reading.ut));
    w.Raw("\",\"Zone\":\"");
    w.Raw(zone.name);  // a name the database knows: letters, digits, "/", "_", "+", "-"
    w.Raw("\",\"Offset\":");
    w.Num(static_cast<double>(reading.offsetSeconds) / 3600);
    w.Raw(",");
  }
  w.Raw("\"JD\":");
  w.Num(times.JD);
  w.Raw(",\"T\":");
  w.Num(times.T);
  w.Raw(",\"GST\":");
  w.Num(times.GST);
  w.Raw(",\"LST\":");
  w.Num(times.LST);
  w.Raw(",\"SVP\":");
  w.Num(times.SVP);
  w.Raw(",\"Node\":");
  w.Num(times.Node);
  w.Table(",\"Positions\":[", chart.tables.Positions);
  w.Table(",\"SiderealPositions\":[", chart.tables.SiderealPositions);
  w.Table(",\"HarmonicPositions\":[", chart.tables.HarmonicPositions);
  static constexpr std::string_view kNames[kHouseSystems] = {
      "\"Placidus\":[", "\"Regiomontanus\":[", "\"Campanus\":[",
      "\"Porphyry\":[", "\"Morinus\":[",       "\"Equal\":["};
  w.Raw(",\"Houses\":{");
  for (int s = 0; s < kHouseSystems; ++s) {
    if (s > 0) w.Raw(",");
    w.Raw(kNames[s]);
    for (int k = 1; k <= 12; ++k) {
      if (k > 1) w.Raw(",");
      if (s == kPlacidus && !houses.placidusValid[k]) {
        w.Raw("null");
      } else {
        w.Num(houses.cusp[s][k]);
      }
    }
    w.Raw("]");
  }
  w.Raw("}}");
  json.assign(w.Text());
  return true;
}

namespace {

void Usage(std::FILE* err) {
  std::fputs(
      "usage: zodiora --chart DD/MM/YYYY HH:MM LATITUDE LONGITUDE [--harmonic N] "
      "[--mode-letter R] [--zone ZONE [--earlier | --later]]\n"
      "       zodiora --chart - [options]   (one chart per line on standard input, an "
      "optional fifth field its zone)\n"
      "(see zodiora --help)\n",
      err);
}

// Splits a line at blanks and tabs into at most five fields; returns the count found.
int SplitFields(std::string_view line, std::string_view* fields, int max) {
  int n = 0;
  size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && (line[i] == ' ' || line[i] == '\t' || line[i] == '\r')) ++i;
    if (i >= line.size()) break;
    size_t j = i;
    while (j < line.size() && line[j] != ' ' && line[j] != '\t' && line[j] != '\r') ++j;
    if (n < max) fields[n] = line.substr(i, j - i);
    ++n;
    i = j;
  }
  return n;
}

// The longest line the input may hold: a chart line is under 40 characters, so 4 KiB leaves
// room for any blanks around its fields and a longer line is refused without storing it.
constexpr size_t kMaxLine = 4096;

// One input line as read: its text, or why it was not kept.
struct InputLine {
  std::string text;
  bool tooLong = false;
};

// Reads lines by length (a NUL is kept as a character of its line), at most kMaxLine
// characters each; the last line may lack its line end.
class LineReader {
 public:
  explicit LineReader(std::FILE* in) : in_(in) {}

  // The next line into `line`, or false at the end of the input or on a read error.
  bool Next(InputLine& line) {
    line.text.clear();
    line.tooLong = false;
    bool any = false;
    for (;;) {
      if (pos_ == end_ && !Fill()) return any;
      any = true;
      const char* start = buf_ + pos_;
      const void* nl = std::memchr(start, '\n', end_ - pos_);
      const size_t len = nl ? static_cast<const char*>(nl) - start : end_ - pos_;
      if (!line.tooLong) {
        if (line.text.size() + len > kMaxLine) {
          line.tooLong = true;
          line.text.clear();
        } else {
          line.text.append(start, len);
        }
      }
      pos_ += len;
      if (nl) {
        ++pos_;
        return true;
      }
    }
  }

  // The reason of a read error, or empty.
  const std::string& Error() const { return error_; }

 private:
  bool Fill() {
    if (eof_) return false;
    pos_ = 0;
    end_ = std::fread(buf_, 1, sizeof buf_, in_);
    if (end_ > 0) return true;
    eof_ = true;
    if (std::ferror(in_)) error_ = std::strerror(errno);
    return false;
  }

  std::FILE* in_;
  char buf_[65536];
  size_t pos_ = 0, end_ = 0;
  bool eof_ = false;
  std::string error_;
};

// Computes one input line: its JSON line (with line end) goes to out, or its message to err.
// Returns false for a refused line; empty lines give nothing.
// A fifth field names the zone of the line's time (else the --zone of the command line).
bool ChartLine(const InputLine& input, long lineNo, const LocalZone& zone, int harmonic,
               char modeLetter, std::string& json, std::string& error, std::string& out,
               std::string& err) {
  const std::string_view line = input.text;
  char prefix[64];
  std::snprintf(prefix, sizeof prefix, "zodiora --chart: line %ld: ", lineNo);
  if (input.tooLong) {
    err += prefix;
    err += "longer than " + std::to_string(kMaxLine) + " characters\n";
    return false;
  }
  const size_t nul = line.find('\0');
  if (nul != std::string_view::npos) {
    err += prefix;
    err += "bad character (NUL) at column " + std::to_string(nul + 1) + "\n";
    return false;
  }
  std::string_view f[5];
  const int n = SplitFields(line, f, 5);
  if (n == 0) return true;
  if (n != 4 && n != 5) {
    err += prefix;
    err +=
        "expected four fields DD/MM/YYYY HH:MM LATITUDE LONGITUDE and an optional zone, "
        "found ";
    err += std::to_string(n);
    err += '\n';
    return false;
  }
  LocalZone lineZone = zone;
  if (n == 5) lineZone.name = f[4];
  if (!ChartJson(f[0], f[1], f[2], f[3], lineZone, harmonic, modeLetter, json, error)) {
    err += prefix;
    err += error;
    err += '\n';
    return false;
  }
  out += json;
  out += '\n';
  return true;
}

// Reads up to count lines; returns how many were read.
size_t ReadLines(LineReader& reader, std::vector<InputLine>& lines, size_t count) {
  size_t n = 0;
  while (n < count && reader.Next(lines[n])) ++n;
  return n;
}

// Writes text to a stream; false (with the reason) when the stream refused any of it.
bool WriteOut(std::FILE* f, std::string_view text, std::string& why) {
  if (!text.empty() && std::fwrite(text.data(), 1, text.size(), f) != text.size()) {
    why = std::strerror(errno);
    return false;
  }
  return true;
}

bool FlushOut(std::FILE* f, std::string& why) {
  if (std::fflush(f) != 0 || std::ferror(f)) {
    why = std::strerror(errno);
    return false;
  }
  return true;
}

// The status of an input or output failure: reported, and the run ends.
int StreamFailure(std::FILE* err, const char* what, const std::string& why) {
  std::fprintf(err, "zodiora --chart: %s: %s\n", what, why.c_str());
  std::fflush(err);
  return 1;
}

// The many-charts mode. Lines are taken in blocks; the charts of a block are computed by
// a few threads at once, each on its own contiguous share with its own chart record (the
// engine keeps no shared state), and their output is written in input order.
int RunChartLines(std::FILE* in, std::FILE* out, std::FILE* err, const LocalZone& zone,
                  int harmonic, char modeLetter) {
  constexpr size_t kBlock = 8192;
  const unsigned hardware = std::thread::hardware_concurrency();
  const size_t workers = std::clamp<size_t>(hardware == 0 ? 1 : hardware, 1, 8);
  LineReader reader(in);
  std::vector<InputLine> lines(kBlock);
  struct Share {
    std::string out, err, json, error;
    bool failed = false;
  };
  std::vector<Share> shares(workers);
  int status = 0;
  long firstLine = 1;
  std::string why;
  for (;;) {
    const size_t n = ReadLines(reader, lines, kBlock);
    if (n == 0) break;
    const size_t used = n < 256 ? 1 : workers;  // a few lines are not worth a thread
    const size_t per = (n + used - 1) / used;
    auto work = [&](size_t w) {
      Share& share = shares[w];
      share.out.clear();
      share.err.clear();
      share.failed = false;
      const size_t end = std::min(n, (w + 1) * per);
      for (size_t i = w * per; i < end; ++i) {
        if (!ChartLine(lines[i], firstLine + static_cast<long>(i), zone, harmonic, modeLetter,
                       share.json, share.error, share.out, share.err)) {
          share.failed = true;
        }
      }
    };
    if (used == 1) {
      work(0);
    } else {
      std::vector<std::thread> threads;
      threads.reserve(used - 1);
      for (size_t w = 1; w < used; ++w) threads.emplace_back(work, w);
      work(0);
      for (std::thread& t : threads) t.join();
    }
    for (size_t w = 0; w < used; ++w) {
      if (!WriteOut(out, shares[w].out, why)) return StreamFailure(err, "writing the output", why);
      std::fwrite(shares[w].err.data(), 1, shares[w].err.size(), err);
      if (shares[w].failed) status = 2;
    }
    firstLine += static_cast<long>(n);
    if (n < kBlock) break;
  }
  if (!FlushOut(out, why)) return StreamFailure(err, "writing the output", why);
  if (!reader.Error().empty()) return StreamFailure(err, "reading the input", reader.Error());
  std::fflush(err);
  return status;
}

}  // namespace

int RunChartCli(int argc, char** argv, std::FILE* in, std::FILE* out, std::FILE* err) {
  int harmonic = 9;  // the shipped settings' harmonic number
  char modeLetter = 0;
  LocalZone zone;
  std::string_view positional[5];
  int npos = 0;
  for (int i = 2; i < argc; ++i) {
    std::string_view a = argv[i];
    if (a == "--harmonic") {
      if (i + 1 >= argc) {
        std::fputs("zodiora --chart: harmonic: a number must follow --harmonic\n", err);
        return 2;
      }
      std::string_view v = argv[++i];
      int h = 0;
      auto res = std::from_chars(v.data(), v.data() + v.size(), h);
      if (res.ec != std::errc() || res.ptr != v.data() + v.size() || h < -99 || h > 999) {
        std::fprintf(err,
                     "zodiora --chart: harmonic \"%s\": expected a whole number from "
                     "-99 to 999\n",
                     Printable(v).c_str());
        return 2;
      }
      harmonic = h;
    } else if (a == "--mode-letter") {
      if (i + 1 >= argc) {
        std::fputs("zodiora --chart: mode-letter: a letter must follow --mode-letter\n", err);
        return 2;
      }
      // As on the workstation's command line: the first non-blank character, upper case.
      std::string_view v = argv[++i];
      const size_t p = v.find_first_not_of(' ');
      modeLetter = p == std::string_view::npos ? 0 : v[p];
      if (modeLetter >= 'a' && modeLetter <= 'z') modeLetter = static_cast<char>(modeLetter - 32);
    } else if (a == "--zone") {
      if (i + 1 >= argc || argv[i + 1][0] == '\0') {
        std::fputs("zodiora --chart: zone: a zone name must follow --zone (see zodiora --help)\n",
                   err);
        return 2;
      }
      zone.name = argv[++i];
    } else if (a == "--earlier" || a == "--later") {
      const ZoneChoice choice = a == "--earlier" ? ZoneChoice::kEarlier : ZoneChoice::kLater;
      if (zone.choice != ZoneChoice::kNeither && zone.choice != choice) {
        std::fputs("zodiora --chart: --earlier and --later exclude each other\n", err);
        return 2;
      }
      zone.choice = choice;
    } else if (a.size() > 1 && a[0] == '-' && !(a[1] >= '0' && a[1] <= '9')) {
      std::fprintf(err, "zodiora --chart: unknown option \"%s\" (see zodiora --help)\n",
                   Printable(a).c_str());
      return 2;
    } else if (npos < 5) {
      positional[npos++] = a;
    } else {
      ++npos;
    }
  }

  std::string json, error;
  json.reserve(1024);
  if (npos == 1 && positional[0] == "-")
    return RunChartLines(in, out, err, zone, harmonic, modeLetter);
  if (npos != 4) {
    Usage(err);
    return 2;
  }
  if (zone.name.empty() && zone.choice != ZoneChoice::kNeither) {
    std::fputs("zodiora --chart: --earlier and --later need --zone (see zodiora --help)\n", err);
    return 2;
  }
  if (!ChartJson(positional[0], positional[1], positional[2], positional[3], zone, harmonic,
                 modeLetter, json, error)) {
    std::fprintf(err, "zodiora --chart: %s\n", error.c_str());
    return 2;
  }
  json += '\n';
  std::string why;
  if (!WriteOut(out, json, why) || !FlushOut(out, why))
    return StreamFailure(err, "writing the output", why);
  return 0;
}

int RunChartCli(int argc, char** argv) {
  // A reader that closes the pipe early gets its message: the write fails with EPIPE
  // instead of the signal ending the program unheard.
  std::signal(SIGPIPE, SIG_IGN);
  return RunChartCli(argc, argv, stdin, stdout, stderr);
}

}  // namespace zd
