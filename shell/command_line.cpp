#include "shell/command_line.h"

#include <string_view>

namespace zd {

namespace {

CommandLine Refused(std::string message) {
  CommandLine c;
  c.mode = CommandMode::kRefused;
  c.message = "zodiora: " + message + " (see zodiora --help)";
  return c;
}

}  // namespace

CommandLine ParseCommandLine(int argc, const char* const* argv) {
  CommandLine c;
  bool optionsEnded = false;
  for (int i = 1; i < argc; ++i) {
    const std::string_view a = argv[i];
    if (optionsEnded || a.empty() || a[0] != '-' || a == "-") {
      c.words.emplace_back(a);
      continue;
    }
    if (a == "--") {
      optionsEnded = true;
    } else if (a == "--help" || a == "-h") {
      c.mode = CommandMode::kHelp;
      return c;
    } else if (a == "--version") {
      c.mode = CommandMode::kVersion;
      return c;
    } else if (a == "-C" || a == "--dir") {
      if (i + 1 >= argc || argv[i + 1][0] == '\0')
        return Refused(std::string(a) + " needs a directory");
      c.dir = argv[++i];
    } else if (a.substr(0, 6) == "--dir=") {
      if (a.size() == 6) return Refused("--dir needs a directory");
      c.dir = a.substr(6);
    } else if (a == "--chart") {
      if (!c.words.empty())
        return Refused("\"" + c.words.front() + "\" before --chart is not an option");
      c.mode = CommandMode::kChart;
      c.chartIndex = i;
      return c;
    } else if (a == "--wheel" || a == "--draw") {
      if (!c.words.empty())
        return Refused("\"" + c.words.front() + "\" before " + std::string(a) +
                       " is not an option");
      c.mode = a == "--wheel" ? CommandMode::kWheel : CommandMode::kDraw;
      c.wheelArgs.assign(argv + i + 1, argv + argc);
      return c;
    } else if (a == "--zones") {
      if (i + 1 >= argc) return Refused("--zones needs a pattern");
      c.mode = CommandMode::kZones;
      c.zonesPattern = argv[++i];
      if (i + 1 < argc)
        return Refused("unexpected \"" + std::string(argv[i + 1]) + "\" after --zones " +
                       c.zonesPattern);
      if (!c.words.empty())
        return Refused("\"" + c.words.front() + "\" before --zones is not an option");
      return c;
    } else {
      return Refused("unknown option \"" + std::string(a) + "\"");
    }
  }
  return c;
}

const char* HelpText() {
  return "Usage: zodiora [-C DIR] [MODE-LETTER]\n"
         "       zodiora --chart DD/MM/YYYY HH:MM LATITUDE LONGITUDE [CHART-OPTIONS]\n"
         "       zodiora --chart - [CHART-OPTIONS] < FILE\n"
         "       zodiora --zones PATTERN\n"
         "       zodiora --wheel FILE.DAT OUT.png|OUT.six|- [--sidereal] [--mode 2|9|12]\n"
         "                       [--square] [--format png|sixel]\n"
         "       zodiora --draw FILE.DAT OUT.svg|OUT.pdf|OUT.png|- [--theme T]\n"
         "                      [--size PIXELS] [--zodiac Z] [--with OTHER.DAT]\n"
         "                      [--format svg|pdf|png]\n"
         "       zodiora --help | --version\n"
         "\n"
         "Without a mode, starts the astrology workstation on the terminal (80 by 25).\n"
         "  MODE-LETTER        only its first character counts; R computes every chart\n"
         "                     with the year-based synetic vernal point\n"
         "  -C DIR, --dir DIR  work in DIR and copy into it the installation files it\n"
         "                     lacks; by default the current directory when it holds\n"
         "                     zd2.arr, else ${XDG_DATA_HOME:-~/.local/share}/zodiora\n"
         "\n"
         "--chart computes charts without the workstation and prints one JSON object\n"
         "per chart. The date is DD/MM/YYYY, the time HH:MM in UT, LATITUDE ddXmm with\n"
         "X N or S (51N30), LONGITUDE ddXmm or dddXmm with X E or W (000W10). With \"-\"\n"
         "each line of standard input holds one chart: date time latitude longitude.\n"
         "  --harmonic N       the harmonic number, -99 to 999 (default 9)\n"
         "  --mode-letter L    as MODE-LETTER above\n"
         "  --zone ZONE        the time is local civil time in ZONE, a name of the\n"
         "                     time-zone database (Europe/London), turned into UT by\n"
         "                     the database's history; a fifth field of a line of\n"
         "                     \"-\" names that line's zone. The JSON then begins with\n"
         "                     \"UT\", \"Zone\" and \"Offset\" (hours)\n"
         "  --earlier, --later a local time that the clocks skipped or showed twice\n"
         "                     is refused with its two readings; these take the\n"
         "                     earlier or the later UT moment of the two\n"
         "\n"
         "--wheel draws the chart wheel of a chart file as a PNG picture at the\n"
         "resolution of a screen mode, with its colours; the glyph sets, zd2.arr and\n"
         "zd.ini come from the current directory, else from the installation data.\n"
         "  --sidereal         the sidereal wheel with the harmonic ring (default: the\n"
         "                     tropical wheel)\n"
         "  --mode M           2 (640 x 200, 2 colours), 9 (640 x 350, 16) or 12\n"
         "                     (640 x 480, 16); default: the mode of zd.ini, else 12\n"
         "  --square           resampled to 640 x 480 square pixels (a PNG carries its\n"
         "                     pixel aspect; many viewers ignore it)\n"
         "  --format F         png or sixel (default: by the extension, .six is sixel);\n"
         "                     needed for \"-\", standard output\n"
         "\n"
         "--draw draws the modern wheel of a chart file: SVG (bodies, aspects and cusps\n"
         "as groups with class and data- attributes), PNG, or PDF (one A4 page with the\n"
         "wheel, the position table and the aspect grid).\n"
         "  --theme T          light (default), dark or mono\n"
         "  --size PIXELS      the wheel's square for SVG and PNG, 100 to 10000 (800)\n"
         "  --zodiac Z         tropical (default) or sidereal (--sidereal for short);\n"
         "                     the sidereal wheel has the harmonic ring outside\n"
         "  --with OTHER.DAT   a second chart on the outer ring (synastry)\n"
         "  --format F         svg, pdf or png (default: by the extension); needed\n"
         "                     for \"-\", standard output\n"
         "\n"
         "  --zones PATTERN    list the time-zone names that contain PATTERN (letter\n"
         "                     case ignored)\n"
         "  --help             show this text\n"
         "  --version          show the version\n"
         "\n"
         "Exit status: 0 done, 1 the program could not start or run (or --zones\n"
         "found no name), 2 a refused command line or chart input. The manual: man\n"
         "zodiora.\n";
}

std::string VersionText() {
  return std::string("zodiora ") + ZODIORA_VERSION + "\n";
}

}  // namespace zd
