#include "cli/wheel_cli.h"

#include <cctype>
#include <cerrno>
#include <cstring>

#include "cli/ephemeris_options.h"
#include "cli/headless.h"
#include "core/text.h"
#include "files/chartfile.h"
#include "graphics/glyphs.h"
#include "graphics/wheel.h"
#include "platform/errors.h"
#include "platform/png.h"
#include "platform/sixel.h"

namespace zd {

namespace {

// A directory holds what the wheel reads: the name tables and the glyph set of the mode.
bool HoldsWheelFiles(const std::string& dir, int mode) {
  FileSystem files;
  auto has = [&](const std::string& name) {
    return files.Exists(dir.empty() ? name : JoinPath(dir, name));
  };
  if (!has("zd2.arr")) return false;
  const std::string ext(GlyphExtension(mode));
  for (int k = 1; k <= kGlyphCount; ++k)
    if (!has(std::string(GlyphBaseName(k)) + ext)) return false;
  return true;
}

}  // namespace

int RunWheelMode(const Invocation& inv, CliContext& context) {
  std::FILE* err = context.err;
  if (EphemerisRefused(inv, "zodiora --wheel", err)) return 2;
  EphemerisChoice choice;
  std::string refused;
  ReadEphemerisChoice(inv, choice, refused);
  const std::vector<std::string>& dataDirs = context.dataDirs;
  const bool sidereal = inv.Value("--zodiac") == "sidereal";
  int mode = 0;  // 0: the settings' mode when it can draw, else 12
  if (inv.Has("--mode")) mode = std::stoi(std::string(inv.Value("--mode")));  // 2, 9 or 12
  const std::string& chartPath = inv.operands[0];
  const std::string& picturePath = inv.operands[1];
  const bool square = inv.Has("--square");
  std::string format(inv.Value("--format"));  // empty: by the picture file's extension
  const bool toStdout = picturePath == "-";
  if (format.empty()) {
    const size_t dot = picturePath.rfind('.');
    std::string ext = dot == std::string::npos ? "" : picturePath.substr(dot + 1);
    for (char& c : ext) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    format = ext == "six" || ext == "sixel" ? "sixel" : "png";
  }

  ChartFileData data;
  std::string error;
  if (!ReadChartFileAt(chartPath, data, error)) {
    std::fprintf(err, "zodiora --wheel: %s: %s\n", Printable(chartPath).c_str(),
                 Printable(error).c_str());
    return 1;
  }

  Headless h;
  Program& p = h.p;
  try {
    LoadHeadlessSettings(h, dataDirs);
    if (mode == 0) {
      const int m = p.settings.screenMode;
      mode = m == 2 || m == 9 || m == 12 ? m : 12;
    }
    std::string dir;
    bool found = HoldsWheelFiles("", mode);
    for (size_t i = 0; !found && i < dataDirs.size(); ++i)
      if (HoldsWheelFiles(dataDirs[i], mode)) {
        dir = dataDirs[i];
        found = true;
      }
    if (!found) {
      std::fprintf(err,
                   "zodiora --wheel: no glyph set (%s) and zd2.arr here or in the "
                   "installation data\n",
                   mode == 2 ? "*.gly" : "*.ega");
      return 1;
    }
    NameTables names;
    if (!ParseNameTables(h.fs.ReadText(dir.empty() ? "zd2.arr" : JoinPath(dir, "zd2.arr")),
                         names)) {
      std::fprintf(err, "zodiora --wheel: zd2.arr does not hold all the name tables\n");
      return 1;
    }
    p.names = names;
    p.settings.screenMode = mode;
    LoadGlyphSet(p, dir);
    // In precise mode the chart is recomputed from its stored JD, as the workstation's load.
    ChooseEphemeris(p, choice.precise, choice.options);
    const EphemerisNotice notice{p.ephemeris.source.get(), "zodiora --wheel", err};
    ApplyLoadedChart(p, data);
    p.chart.state.zodiac = sidereal ? Zodiac::kSidereal : Zodiac::kTropical;
    DrawChartWheel(p);
    if (format == "sixel") {
      // Square pixels at 4:3, as a sixel terminal shows them.
      const std::string sixel = WriteSixel(h.graphics, 640, 480);
      if (!toStdout) {
        h.fs.WriteText(picturePath, sixel);
      } else if (const int status = WriteOutput(context.out, sixel, err, "zodiora --wheel");
                 status != 0) {
        return status;
      }
    } else if (toStdout) {
      // The picture on standard output, for a pipe or a redirection.
      if (!WritePngTo(context.out, h.graphics, error, square)) {
        if (errno == EPIPE) return kClosedPipe;
        std::fprintf(err, "zodiora --wheel: writing the output: %s\n",
                     error == "cannot write" ? std::strerror(errno) : error.c_str());
        return 1;
      }
    } else {
      WritePng(picturePath, h.graphics, square);
    }
  } catch (const RunError& e) {
    std::fprintf(err, "zodiora --wheel: %s\n", Printable(e.what()).c_str());
    return 1;
  }
  return 0;
}

int RunWheelCli(const std::vector<std::string>& args, const std::vector<std::string>& dataDirs,
                std::FILE* err) {
  std::vector<const char*> argv = {"zodiora", "--wheel"};
  for (const std::string& a : args) argv.push_back(a.c_str());
  const CommandLine c = ParseCommandLine(static_cast<int>(argv.size()), argv.data());
  if (!c.ok) {
    std::fprintf(err, "%s\n", Printable(c.message).c_str());
    return 2;
  }
  CliContext context;
  context.err = err;
  context.dataDirs = dataDirs;
  return c.invocation.mode->run(c.invocation, context);
}

}  // namespace zd
