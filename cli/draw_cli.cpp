#include "cli/draw_cli.h"

#include <cctype>
#include <cerrno>
#include <cstring>

#include "cli/ephemeris_options.h"
#include "cli/headless.h"
#include "files/chartfile.h"
#include "graphics/modern_wheel.h"
#include "platform/cairo_drawing.h"
#include "platform/errors.h"
#include "platform/svg_drawing.h"
#include "shell/modern_chart.h"

namespace zd {

namespace {

int Refused(std::FILE* err, const std::string& message) {
  std::fprintf(err, "zodiora --draw: %s (see zodiora --help)\n", message.c_str());
  return 2;
}

bool LoadChart(const std::string& path, ChartFileData& data, std::FILE* err) {
  std::string error;
  if (ReadChartFileAt(path, data, error)) return true;
  std::fprintf(err, "zodiora --draw: %s: %s\n", path.c_str(), error.c_str());
  return false;
}

}  // namespace

int RunDrawMode(const Invocation& inv, CliContext& context) {
  std::FILE* err = context.err;
  if (EphemerisRefused(inv, "zodiora --draw", err)) return 2;
  EphemerisChoice choice;
  std::string refused;
  ReadEphemerisChoice(inv, choice, refused);
  const std::vector<std::string>& dataDirs = context.dataDirs;
  const std::vector<std::string>& files = inv.operands;
  const WheelTheme theme =
      WheelThemeFromName(inv.Value("--theme", "light")).value_or(WheelTheme::kLight);
  const bool sidereal = inv.Value("--zodiac") == "sidereal";
  const int size = inv.Has("--size") ? std::stoi(std::string(inv.Value("--size"))) : 800;
  const std::string withPath(inv.Value("--with"));
  std::string format(inv.Value("--format"));
  const std::string& picturePath = files[1];
  const bool toStdout = picturePath == "-";
  if (format.empty()) {
    if (toStdout) return Refused(err, "\"-\" needs --format svg, pdf or png");
    const size_t dot = picturePath.rfind('.');
    std::string ext = dot == std::string::npos ? "" : picturePath.substr(dot + 1);
    for (char& c : ext) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (ext != "svg" && ext != "pdf" && ext != "png")
      return Refused(err, "\"" + picturePath + "\" does not end in .svg, .pdf or .png");
    format = ext;
  }

  ChartFileData data, withData;
  if (!LoadChart(files[0], data, err)) return 1;
  if (!withPath.empty() && !LoadChart(withPath, withData, err)) return 1;

  Headless h;
  Program& p = h.p;
  try {
    LoadHeadlessSettings(h, dataDirs);
    // In precise mode the charts are recomputed from their stored JD, as the workstation's
    // load does.
    ChooseEphemeris(p, choice.precise, choice.options);
    const EphemerisNotice notice{p.ephemeris.source.get(), "zodiora --draw", err};
    Chart other;
    if (!withPath.empty()) {
      ApplyLoadedChart(p, withData);
      other = p.chart;
    }
    ApplyLoadedChart(p, data);
    const ModernWheelChart chart = ModernChartOf(p, sidereal, withPath.empty() ? nullptr : &other);

    std::string bytes;
    if (format == "svg") {
      SvgDrawing svg;
      ModernWheelOptions o;
      o.theme = theme;
      o.size = size;
      WriteModernWheel(chart, o, svg);
      bytes = svg.Svg();
    } else {
      CairoDrawing drawing(format == "pdf" ? CairoFormat::kPdf : CairoFormat::kPng);
      if (format == "pdf") {
        WriteChartPage(chart, theme, drawing);
      } else {
        ModernWheelOptions o;
        o.theme = theme;
        o.size = size;
        WriteModernWheel(chart, o, drawing);
      }
      if (drawing.Bytes().empty())
        throw RunError(ErrorKind::kDevice, "the picture libraries failed: " + drawing.Error());
      bytes = drawing.Bytes();
    }
    if (toStdout) {
      const int status = WriteOutput(context.out, bytes, err, "zodiora --draw");
      if (status != 0) return status;
    } else {
      h.fs.WriteText(picturePath, bytes);
    }
  } catch (const RunError& e) {
    std::fprintf(err, "zodiora --draw: %s\n", e.what());
    return 1;
  }
  return 0;
}

int RunDrawCli(const std::vector<std::string>& args, const std::vector<std::string>& dataDirs,
               std::FILE* err, std::FILE* out) {
  std::vector<const char*> argv = {"zodiora", "--draw"};
  for (const std::string& a : args) argv.push_back(a.c_str());
  const CommandLine c = ParseCommandLine(static_cast<int>(argv.size()), argv.data());
  if (!c.ok) {
    std::fprintf(err, "%s\n", c.message.c_str());
    return 2;
  }
  CliContext context;
  context.err = err;
  context.out = out;
  context.dataDirs = dataDirs;
  return c.invocation.mode->run(c.invocation, context);
}

}  // namespace zd
