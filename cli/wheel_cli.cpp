#include "cli/wheel_cli.h"

#include <cctype>
#include <fstream>
#include <optional>
#include <sstream>

#include "core/program.h"
#include "core/settings.h"
#include "files/chartfile.h"
#include "graphics/glyphs.h"
#include "graphics/wheel.h"
#include "platform/errors.h"
#include "platform/filesystem.h"
#include "platform/graphics.h"
#include "platform/png.h"
#include "platform/printer.h"
#include "platform/screen.h"
#include "platform/sixel.h"
#include "platform/windows.h"

namespace zd {

namespace {

// Services the picture mode never uses for real: nothing is typed, heard, printed or run.
struct NoKeyboard : Keyboard {
  std::optional<Key> Next(int) override { return Key::Char(keys::kEsc); }
};
struct NoSound : Sound {
  void Note(double, int) override {}
  void PlainBeep() override {}
};
struct NoPrinter : Printer {
  void PrintJob(const std::vector<std::string>&, bool = true) override {}
};
struct NoInterpreter : CommandInterpreter {
  void Run(const std::string&) override {}
};

bool ReadWhole(const std::string& path, std::string& text) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  std::ostringstream s;
  s << in.rdbuf();
  text = s.str();
  return !in.bad();
}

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

// A refusal of the mode itself (the parser refuses the rest), as the parser words them.
int Refused(std::FILE* err, const std::string& message) {
  std::fprintf(err, "zodiora --wheel: %s (see zodiora --help)\n", message.c_str());
  return 2;
}

}  // namespace

int RunWheelMode(const Invocation& inv, CliContext& context) {
  std::FILE* err = context.err;
  const std::vector<std::string>& dataDirs = context.dataDirs;
  const bool sidereal = inv.Value("--zodiac") == "sidereal";
  int mode = 0;  // 0: the settings' mode when it can draw, else 12
  if (inv.Has("--mode")) mode = std::stoi(std::string(inv.Value("--mode")));  // 2, 9 or 12
  const std::vector<std::string>& files = inv.operands;
  const std::string& chartPath = files[0];
  const std::string& picturePath = files[1];
  const bool square = inv.Has("--square");
  std::string format(inv.Value("--format"));  // empty: by the picture file's extension
  const bool toStdout = picturePath == "-";
  if (!format.empty() && format != "png" && format != "sixel")
    return Refused(err, "--format \"" + format + "\": expected png or sixel");
  if (toStdout && format.empty()) return Refused(err, "\"-\" needs --format png or sixel");
  if (format.empty()) {
    const size_t dot = picturePath.rfind('.');
    std::string ext = dot == std::string::npos ? "" : picturePath.substr(dot + 1);
    for (char& c : ext) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    format = ext == "six" || ext == "sixel" ? "sixel" : "png";
  }

  std::string text;
  if (!ReadWhole(chartPath, text)) {
    std::fprintf(err, "zodiora --wheel: %s: cannot be read\n", chartPath.c_str());
    return 1;
  }
  ChartFileData data;
  std::string error;
  if (!ParseChartFile(text, data, error)) {
    std::fprintf(err, "zodiora --wheel: %s: %s\n", chartPath.c_str(), error.c_str());
    return 1;
  }

  TextScreen screen;
  WindowManager windows(screen);
  NoKeyboard keyboard;
  NoSound sound;
  FileSystem fs;
  GraphicsScreen graphics;
  NoInterpreter interpreter;
  NoPrinter printer;
  Program p(Services{screen, windows, keyboard, sound, fs, graphics, interpreter, printer});
  try {
    // The settings of the working directory, else those of the installation.
    p.settings = ShippedSettings();
    std::string settingsText;
    if (fs.Exists("zd.ini")) {
      settingsText = fs.ReadText("zd.ini");
    } else {
      for (const std::string& d : dataDirs)
        if (ReadWhole(d + "/zd.ini", settingsText)) break;
    }
    if (!settingsText.empty()) ParseSettings(settingsText, p.settings);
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
    if (!ParseNameTables(fs.ReadText(dir.empty() ? "zd2.arr" : JoinPath(dir, "zd2.arr")), names)) {
      std::fprintf(err, "zodiora --wheel: zd2.arr does not hold all the name tables\n");
      return 1;
    }
    p.names = names;
    p.settings.screenMode = mode;
    LoadGlyphSet(p, dir);
    ApplyLoadedChart(p, data);
    p.chart.state.zodiac = sidereal ? Zodiac::kSidereal : Zodiac::kTropical;
    DrawChartWheel(p);
    if (format == "sixel") {
      // Square pixels at 4:3, as a sixel terminal shows them.
      const std::string sixel = WriteSixel(graphics, 640, 480);
      if (toStdout) {
        if (std::fwrite(sixel.data(), 1, sixel.size(), context.out) != sixel.size() ||
            std::fflush(context.out) != 0)
          throw RunError(ErrorKind::kFileWrite, "standard output: cannot write");
      } else {
        fs.WriteText(picturePath, sixel);
      }
    } else if (toStdout) {
      if (!WritePngTo(context.out, graphics, square))
        throw RunError(ErrorKind::kFileWrite, "standard output: cannot write");
    } else {
      WritePng(picturePath, graphics, square);
    }
  } catch (const RunError& e) {
    std::fprintf(err, "zodiora --wheel: %s\n", e.what());
    return 1;
  }
  return 0;
}

}  // namespace zd

namespace zd {

int RunWheelCli(const std::vector<std::string>& args, const std::vector<std::string>& dataDirs,
                std::FILE* err) {
  std::vector<const char*> argv = {"zodiora", "--wheel"};
  for (const std::string& a : args) argv.push_back(a.c_str());
  const CommandLine c = ParseCommandLine(static_cast<int>(argv.size()), argv.data());
  if (!c.ok) {
    std::fprintf(err, "%s\n", c.message.c_str());
    return 2;
  }
  CliContext context;
  context.err = err;
  context.dataDirs = dataDirs;
  return c.invocation.mode->run(c.invocation, context);
}

}  // namespace zd
