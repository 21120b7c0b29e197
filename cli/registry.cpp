// The modes and options of the command line, in one place. A new mode is one row of
// Modes() (its name, synopsis, help paragraph, the options it takes, its operand count and
// its handler, written in a file of its own); a new option is one row of Options() plus
// its name in the rows of the modes that take it. The parser, --help, the refusals and the
// tests all read these two tables.
#include <charconv>
#include <cstdint>

#include "cli/chart_cli.h"
#include "cli/command_line.h"
#include "cli/draw_cli.h"
#include "cli/help_cli.h"
#include "cli/wheel_cli.h"
#include "cli/workstation.h"
#include "cli/zones_cli.h"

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

bool FormatValue(std::string_view v, std::string& why) {
  if (v == "svg" || v == "pdf" || v == "png" || v == "sixel") return true;
  why = "expected svg, pdf, png or sixel";
  return false;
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

const std::vector<OptionSpec>& Options() {
  static const std::vector<OptionSpec> options = {
      // The modes' own names: what each does is said under its mode.
      {"--chart", "", "", "", ""},
      {"--zones", "", "", "", ""},
      {"--wheel", "", "", "", ""},
      {"--draw", "", "", "", ""},
      {"--help", "-h", "", "", "show this text"},
      {"--version", "", "", "", "show the version"},
      // The options.
      {"--dir", "-C", "DIR", "a directory",
       "work in DIR and copy into it the installation files it lacks; by default the current "
       "directory when it holds zd2.arr, else ${XDG_DATA_HOME:-~/.local/share}/zodiora"},
      {"--harmonic", "", "N", "a number", "the harmonic number, -99 to 999 (default 9)",
       HarmonicValue},
      {"--mode-letter", "", "L", "a letter",
       "as MODE-LETTER: R computes every chart with the year-based synetic vernal point"},
      {"--zone", "", "ZONE", "a zone name",
       "the time is local civil time in ZONE, a name of the time-zone database "
       "(Europe/London), turned into UT by the database's history; a fifth field of a line "
       "of \"-\" names that line's zone. The JSON then begins with \"UT\", \"Zone\" and "
       "\"Offset\" (hours)"},
      {"--earlier", "", "", "",
       "a local time that the clocks skipped or showed twice is refused with its two "
       "readings; this takes the earlier UT moment of the two"},
      {"--later", "", "", "", "the same, taking the later UT moment"},
      {"--zodiac", "", "Z", "tropical or sidereal",
       "tropical (the default) or sidereal: the wheel with the harmonic ring", ZodiacValue},
      {"--sidereal", "", "", "", "the same as --zodiac sidereal", nullptr, "--zodiac",
       "sidereal"},
      {"--mode", "", "M", "2, 9 or 12",
       "the screen mode of a picture: 2 (640 x 200, 2 colours), 9 (640 x 350, 16) or 12 "
       "(640 x 480, 16); default: the mode of zd.ini, else 12",
       ScreenModeValue},
      {"--square", "", "", "",
       "the picture resampled to 640 x 480 square pixels (a PNG carries its pixel aspect; "
       "many viewers ignore it)"},
      {"--format", "", "F", "a format",
       "svg, pdf or png (--draw), png or sixel (--wheel); default: by the picture file's "
       "extension (.six is sixel); needed for \"-\", standard output",
       FormatValue},
      {"--theme", "", "T", "a theme", "light (the default), dark or mono (for printing)",
       ThemeValue},
      {"--size", "", "PIXELS", "a number",
       "the side of the wheel's square for SVG and PNG, 100 to 10000 (default 800)",
       SizeValue},
      {"--with", "", "OTHER.DAT", "a chart file", "a second chart on the outer ring (synastry)"},
  };
  return options;
}

const std::vector<ModeSpec>& Modes() {
  static const std::vector<ModeSpec> modes = {
      // The workstation comes first: it is the mode of a command line that names none.
      {"",
       {"[-C DIR] [MODE-LETTER]"},
       "Without a mode, starts the astrology workstation on the terminal (80 by 25). Of "
       "MODE-LETTER only its first character counts.",
       {},
       0,
       kAny,
       "",
       RunWorkstationMode},
      {"--chart",
       {"--chart DD/MM/YYYY HH:MM LATITUDE LONGITUDE [CHART-OPTIONS]",
        "--chart - [CHART-OPTIONS] < FILE"},
       "computes charts without the workstation and prints one JSON object per chart. The "
       "date is DD/MM/YYYY, the time HH:MM in UT, LATITUDE ddXmm with X N or S (51N30), "
       "LONGITUDE ddXmm or dddXmm with X E or W (000W10). With \"-\" each line of standard "
       "input holds one chart: date time latitude longitude.",
       {"--harmonic", "--mode-letter", "--zone", "--earlier", "--later"},
       0,
       kAny,
       "",
       RunChartMode},
      {"--wheel",
       {"--wheel FILE.DAT OUT.png|OUT.six [--sidereal] [--mode 2|9|12]",
        "--wheel FILE.DAT - --format png|sixel [--square] [--mode M]"},
       "draws the chart wheel of a chart file as a PNG picture at the resolution of a "
       "screen mode, with its colours and its pixel aspect, or as a sixel picture of 640 x "
       "480 with one colour register per colour used; the glyph sets, zd2.arr and zd.ini "
       "come from the current directory, else from the installation data.",
       {"--zodiac", "--mode", "--square", "--format"},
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
       {"--theme", "--size", "--zodiac", "--with", "--format"},
       2,
       2,
       "needs a chart file and a picture file",
       RunDrawMode},
      {"--zones",
       {"--zones PATTERN"},
       "lists the time-zone names that contain PATTERN (letter case ignored).",
       {},
       1,
       1,
       "needs a pattern",
       RunZonesMode},
      {"--help", {"--help | --version"}, "", {}, 0, kAny, "", RunHelpMode},
      {"--version", {}, "", {}, 0, kAny, "", RunVersionMode},
  };
  return modes;
}

}  // namespace zd
