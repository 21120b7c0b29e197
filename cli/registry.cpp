// The modes and options of the command line, in one place. A new mode is one row of
// Modes() (its name, synopsis, help paragraph, the options it takes, the formats it
// writes, its operand count and its handler, written in a file of its own) plus its name
// in Options(); a new option is one row of Options() plus its name in the rows of the
// modes that take it. The parser, --help, the refusals and the tests all read these tables.
#include <charconv>
#include <cstdint>

#include "cli/chart_cli.h"
#include "cli/command_line.h"
#include "cli/events_cli.h"
#include "cli/convert_cli.h"
#include "cli/draw_cli.h"
#include "cli/help_cli.h"
#include "cli/report_cli.h"
#include "cli/wheel_cli.h"
#include "cli/workstation.h"
#include "cli/zones_cli.h"
#include "precise/precise.h"

namespace zd {

namespace {

bool WholeNumber(std::string_view v, int low, int high, int& n) {
  auto res = std::from_chars(v.data(), v.data() + v.size(), n);
  return res.ec == std::errc() && res.ptr == v.data() + v.size() && n >= low && n <= high;
}

bool HarmonicValue(std::string_view v, std::string& why) {
  int n = 0;
  if (WholeNumber(v, -99, 999, n)) return true;
  why = "expected a whole number from -99 to 999";
  return false;
}

bool ScreenModeValue(std::string_view v, std::string& why) {
  if (v == "2" || v == "9" || v == "12") return true;
  why = "expected 2, 9 or 12";
  return false;
}

bool ZodiacValue(std::string_view v, std::string& why) {
  if (v == "tropical" || v == "sidereal") return true;
  why = "expected tropical or sidereal";
  return false;
}

bool EphemerisValue(std::string_view v, std::string& why) {
  if (v == "classic" || v == "precise") return true;
  why = "expected classic or precise";
  return false;
}

bool NodeValue(std::string_view v, std::string& why) {
  NodeKind kind;
  if (NodeKindFromName(v, kind)) return true;
  why = "expected mean or true";
  return false;
}

bool AyanamsaValue(std::string_view v, std::string& why) {
  Ayanamsa a;
  if (AyanamsaFromName(v, a)) return true;
  why = "expected svp, lahiri, fagan-bradley, raman or krishnamurti";
  return false;
}

// Every format a mode may write; each mode says which of them it does.
bool FormatValue(std::string_view v, std::string& why) {
  for (std::string_view f : {"text", "json", "csv", "ics", "png", "svg", "pdf", "sixel"})
    if (v == f) return true;
  why = "expected text, json, csv, ics, png, svg, pdf or sixel";
  return false;
}

bool HousesValue(std::string_view v, std::string& why) {
  size_t at = 0;
  while (at <= v.size()) {
    size_t comma = v.find(',', at);
    if (comma == std::string_view::npos) comma = v.size();
    const std::string_view item = v.substr(at, comma - at);
    bool known = item == "all";
    for (std::string_view s :
         {"placidus", "regiomontanus", "campanus", "porphyry", "morinus", "equal"})
      known = known || item == s;
    if (!known) {
      why = "expected placidus, regiomontanus, campanus, porphyry, morinus, equal or all, "
            "separated by commas";
      return false;
    }
    at = comma + 1;
  }
  return true;
}

bool ThemeValue(std::string_view v, std::string& why) {
  if (v == "light" || v == "dark" || v == "mono") return true;
  why = "expected light, dark or mono";
  return false;
}

bool SizeValue(std::string_view v, std::string& why) {
  int n = 0;
  if (WholeNumber(v, 100, 10000, n)) return true;
  why = "expected a whole number from 100 to 10000";
  return false;
}

constexpr size_t kAny = SIZE_MAX;

}  // namespace

bool IsGlobalOption(std::string_view name) {
  return name == "--dir";
}

const std::vector<std::string_view>& Examples() {
  static const std::vector<std::string_view> examples = {
      "zodiora --chart 01/03/1990 12:00 51N30 000W10",
      "zodiora --chart - --zone Europe/London --format csv < births.txt > charts.csv",
      "zodiora --report tropical ANNA.DAT",
  };
  return examples;
}

const std::vector<OptionSpec>& Options() {
  static const std::vector<OptionSpec> options = {
      // The modes' own names: what each does is said under its mode.
      {"--chart", "", "", "", ""},
      {"--report", "", "", "", ""},
      {"--convert", "", "", "", ""},
      {"--wheel", "", "", "", ""},
      {"--draw", "", "", "", ""},
      {"--events", "", "", "", ""},
      {"--zones", "", "", "", ""},
      {"--help", "-h", "", "", "show this text"},
      {"--version", "", "", "", "show the version, the copyright and the licence"},
      // The options.
      {"--dir", "-C", "DIR", "a directory",
       "work in DIR; the files it lacks are read from the installation data. By default the "
       "current directory when it holds zd.ini, zd2.arr, zodiora.conf or towns2.nec, else "
       "${XDG_DATA_HOME:-~/.local/share}/zodiora"},
      {"--mode-letter", "", "L", "a letter",
       "as MODE-LETTER: R computes every chart with the year-based synetic vernal point"},
      {"--format", "", "F", "a format",
       "what is written: text (the default on a terminal), json (the default otherwise) or "
       "csv for charts; png or sixel for the classic wheel, svg, pdf or png for the modern "
       "wheel (by default the picture file's extension: .six is sixel); text (the default), "
       "json, csv or ics (an iCalendar file, one VEVENT an event, its start in UTC) for "
       "events",
       FormatValue},
      {"--square", "", "", "",
       "the classic wheel resampled to 640 x 480 square pixels (a PNG carries its pixel "
       "aspect; many viewers ignore it)"},
      {"--theme", "", "T", "a theme", "light (the default), dark or mono (for printing)",
       ThemeValue},
      {"--size", "", "PIXELS", "a number",
       "the side of the modern wheel's square for SVG and PNG, 100 to 10000 (default 800)",
       SizeValue},
      {"--with", "", "OTHER.DAT", "a chart file", "a second chart on the outer ring (synastry)"},
      {"--zodiac", "", "Z",
       "tropical or sidereal",
       "tropical (the default) or sidereal: the sidereal column of the text, the sidereal "
       "wheel with the harmonic ring",
       ZodiacValue},
      {"--sidereal", "", "", "", "the same as --zodiac sidereal", nullptr, "--zodiac",
       "sidereal"},
      {"--harmonic", "", "N", "a number",
       "the harmonic number, -99 to 999 (default 9); the text shows the harmonic column",
       HarmonicValue},
      {"--houses", "", "LIST", "house systems",
       "the house systems whose cusps the text shows: placidus (the default), regiomontanus, "
       "campanus, porphyry, morinus, equal or all, separated by commas",
       HousesValue},
      {"--zone", "", "ZONE", "a zone name",
       "the time is local civil time in ZONE, a name of the time-zone database in any letter "
       "case (Europe/London), turned into UT by the database's history; a field after the "
       "longitude of a line of \"-\" names that line's zone"},
      {"--earlier", "", "", "",
       "a local time that the clocks skipped or showed twice is refused with its two "
       "readings; this takes the earlier UT moment of the two"},
      {"--later", "", "", "", "the same, taking the later UT moment"},
      {"--ephemeris", "", "E", "classic or precise",
       "classic (the default: the program's own theory) or precise (the Swiss Ephemeris: "
       "apparent positions of the true equinox of date, its analytical theory outside "
       "1800-2399 or without its data files, the classic theory beyond about 3000); each "
       "record then names the ephemeris that computed it, and a chart file is recomputed "
       "from its stored JD",
       EphemerisValue},
      {"--node", "", "N", "mean or true",
       "with --ephemeris precise: the Moon's mean node (the default) or its true "
       "(osculating) node",
       NodeValue},
      {"--ayanamsa", "", "NAME", "an ayanamsa",
       "with --ephemeris precise: the sidereal zero point, svp (the synetic vernal point, "
       "the default), lahiri, fagan-bradley, raman or krishnamurti",
       AyanamsaValue},
      {"--mode", "", "M", "2, 9 or 12",
       "the screen mode of a picture: 2 (640 x 200, 2 colours), 9 (640 x 350, 16) or 12 "
       "(640 x 480, 16); default: the mode of zd.ini, else 12",
       ScreenModeValue},
      {"--from", "", "DATE", "a date",
       "the first day of the events, YYYY-MM-DD or DD/MM/YYYY, from 0h UT"},
      {"--to", "", "DATE", "a date", "the last day of the events, to its end (UT)"},
      {"--kinds", "", "L", "a list of kinds",
       "the events wanted, separated by commas: transits, moon (the Moon's transits and "
       "ingresses), ingresses, stations, returns, lunations, or all; default: all but moon"},
  };
  return options;
}

const std::vector<ModeSpec>& Modes() {
  static const std::vector<ModeSpec> modes = {
      // The workstation comes first: it is the mode of a command line that names none.
      {"",
       {"[-C DIR] [--mode-letter L] [FILE.DAT] [MODE-LETTER]"},
       "Without a mode, starts the astrology workstation on the terminal (80 by 25), with "
       "the chart of FILE.DAT loaded when one is named (a .DAT word that names no chart file "
       "is refused). Of MODE-LETTER only its first character counts.",
       {"--mode-letter"},
       {},
       0,
       kAny,
       "",
       RunWorkstationMode},
      {"--chart",
       {"--chart DATE TIME LATITUDE LONGITUDE [OPTIONS]", "--chart - [OPTIONS] < FILE"},
       "computes charts without the workstation. DATE is DD/MM/YYYY, D/M/YYYY or YYYY-MM-DD; "
       "TIME HH:MM, H:MM or HH:MM:SS in UT (or local time with --zone); an ISO "
       "YYYY-MM-DDTHH:MM[:SS] is both in one word. LATITUDE is ddXmm with X N or S (51N30), "
       "with seconds ddXmm'ss\" (51N30'15\"), or signed decimal degrees, north positive "
       "(51.5); LONGITUDE ddXmm or dddXmm with X E or W (000W10) or decimal degrees, east "
       "positive (-0.1667). With \"-\" each line of standard input holds one chart and "
       "optionally its zone; blank lines and lines starting with # are skipped, and every "
       "message names its line. Years before 1000 or after 3000 compute with a warning.",
       {"--format", "--zodiac", "--harmonic", "--houses", "--mode-letter", "--zone",
        "--earlier", "--later", "--ephemeris", "--node", "--ayanamsa"},
       {"text", "json", "csv"},
       0,
       kAny,
       "",
       RunChartMode},
      {"--report",
       {"--report KIND FILE.DAT"},
       "prints a report of a chart file as text, the lines the workstation shows: KIND is "
       "tropical, sidereal, houses, aspects, harmonic-aspects or document (the three reports "
       "of the ASCII document).",
       {"--ephemeris", "--node", "--ayanamsa"},
       {"text"},
       2,
       2,
       "needs a kind and a chart file",
       RunReportMode},
      {"--convert",
       {"--convert FILE.DAT|FILE.BCH [--format json|csv]"},
       "writes a chart file (its chart as Files > Load takes it) or a batch file (each line "
       "computed) as chart records in JSON or CSV.",
       {"--format", "--harmonic", "--ephemeris", "--node", "--ayanamsa"},
       {"json", "csv"},
       1,
       1,
       "needs a chart file or a batch file",
       RunConvertMode},
      {"--wheel",
       {"--wheel FILE.DAT OUT.png|OUT.six|- [--sidereal] [--mode 2|9|12]",
        "--wheel FILE.DAT OUT.png|- [--square] [--format png|sixel]"},
       "draws the chart wheel of a chart file as a PNG picture (- : on standard output) at "
       "the resolution of a screen mode, with its colours and its pixel aspect, or as a "
       "sixel picture of 640 x 480 with one colour register per colour used; the glyph "
       "sets, zd2.arr and zd.ini come from the current directory, else from the "
       "installation data.",
       {"--format", "--zodiac", "--mode", "--square", "--ephemeris", "--node", "--ayanamsa"},
       {"png", "sixel"},
       2,
       2,
       "needs a chart file and a picture file",
       RunWheelMode},
      {"--draw",
       {"--draw FILE.DAT OUT.svg|OUT.pdf|OUT.png [--theme T] [--size N]",
        "--draw FILE.DAT - --format svg|pdf|png [--zodiac Z] [--with F]"},
       "draws the modern wheel of a chart file: SVG (bodies, aspects and cusps as groups "
       "with a class and data- attributes), PNG, or PDF (one A4 page with the wheel, the "
       "position table and the aspect grid). The sidereal wheel has the harmonic ring "
       "outside; the orbs come from zd.ini.",
       {"--theme", "--size", "--zodiac", "--with", "--format", "--ephemeris", "--node",
        "--ayanamsa"},
       {"svg", "pdf", "png"},
       2,
       2,
       "needs a chart file and a picture file",
       RunDrawMode},
      {"--events",
       {"--events FILE.DAT --from DATE --to DATE [--kinds L] [--format F]"},
       "lists the events of a span for the chart of a chart file, as Predict > Predict does "
       "for a year: the transits of the Sun and Mercury to Pluto over the radix points at "
       "every aspect angle (exact, and the orb entered and left, with the orbs of zd.ini), "
       "sign ingresses, stations, sidereal solar and lunar returns, new and full moons, each "
       "in UT to the minute.",
       {"--from", "--to", "--kinds", "--format", "--mode-letter", "--ephemeris", "--node",
        "--ayanamsa"},
       {"text", "json", "csv", "ics"},
       1,
       1,
       "needs a chart file",
       RunEventsMode},
      {"--zones",
       {"--zones PATTERN"},
       "lists the time-zone names that contain PATTERN (letter case ignored).",
       {},
       {},
       1,
       1,
       "needs a pattern",
       RunZonesMode},
      {"--help", {"--help | --version"}, "", {}, {}, 0, kAny, "", RunHelpMode},
      {"--version", {}, "", {}, {}, 0, kAny, "", RunVersionMode},
  };
  return modes;
}

}  // namespace zd
