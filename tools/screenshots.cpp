// Writes the pictures of docs/ from the program's own screen and font: the whole program is
// driven by a key script on its virtual screen, as the tests drive it, and the screen is
// drawn with the 8 x 16 code page 437 font of the graphics screen in the PC colours.
//
//   zodiora_screenshots DATA_DIR OUT_DIR
//
// writes OUT_DIR/screen-report.png (the main screen with a chart's tropical report) and
// OUT_DIR/screen-wheel.png (the chart wheel as the terminal shows it). `make screenshots`
// runs it on data/ and docs/.
#include <png.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "platform/errors.h"
#include "platform/filesystem.h"
#include "platform/graphics.h"
#include "platform/png.h"
#include "platform/screen.h"
#include "platform/windows.h"
#include "core/program.h"
#include "shell/mainscreen.h"
#include "tests/support/doubles.h"

namespace zd {
namespace {

// The PC's sixteen text colours.
constexpr uint32_t kPcColours[16] = {0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA,
                                     0xAA5500, 0xAAAAAA, 0x555555, 0x5555FF, 0x55FF55, 0x55FFFF,
                                     0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF};

// A keyboard that plays a script and, at marked keys, keeps what the screen shows then.
class SnapshotKeyboard : public Keyboard {
 public:
  SnapshotKeyboard(const TextScreen& text, const GraphicsScreen& graphics)
      : text_(text), graphics_(graphics) {}
  void Add(const std::string& script) {
    script_.Add(script);
    added_ += ParseKeyScript(script).size();
  }
  // The screen is kept when the next key of the script is asked for.
  void Snap(const std::string& name) { marks_[added_] = name; }
  std::optional<Key> Next(int timeoutMs) override {
    if (auto m = marks_.find(added_ - script_.Remaining()); m != marks_.end()) {
      if (graphics_.Active())
        pictures[m->second] = graphics_;
      else
        screens[m->second] = text_;
      marks_.erase(m);
    }
    return script_.Next(timeoutMs);
  }
  std::map<std::string, TextScreen> screens;
  std::map<std::string, GraphicsScreen> pictures;

 private:
  const TextScreen& text_;
  const GraphicsScreen& graphics_;
  ScriptedKeyboard script_;
  size_t added_ = 0;
  std::map<size_t, std::string> marks_;
};

// The text screen as an RGB picture, each cell 8 x 16 pixels drawn twice as large (crisp
// on today's displays).
void WriteScreenPng(const std::string& path, const TextScreen& screen) {
  constexpr int kScale = 2;
  const int width = TextScreen::kCols * 8 * kScale, height = screen.Rows() * 16 * kScale;
  const uint8_t* font = FontRows(16);
  std::vector<uint8_t> rgb(static_cast<size_t>(width) * height * 3);
  for (int r = 1; r <= screen.Rows(); ++r)
    for (int c = 1; c <= TextScreen::kCols; ++c) {
      const Cell& cell = screen.At(r, c);
      const uint32_t fg = kPcColours[cell.attr & 15], bg = kPcColours[(cell.attr >> 4) & 7];
      for (int y = 0; y < 16 * kScale; ++y) {
        const uint8_t bits = font[cell.ch * 16 + y / kScale];
        for (int x = 0; x < 8 * kScale; ++x) {
          const uint32_t colour = (bits & (0x80 >> (x / kScale))) ? fg : bg;
          const size_t at = ((static_cast<size_t>(r - 1) * 16 * kScale + y) * width +
                             (c - 1) * 8 * kScale + x) *
                            3;
          rgb[at] = static_cast<uint8_t>(colour >> 16);
          rgb[at + 1] = static_cast<uint8_t>(colour >> 8);
          rgb[at + 2] = static_cast<uint8_t>(colour);
        }
      }
    }
  FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) throw RunError(ErrorKind::kFileWrite, "cannot write " + path);
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    std::fclose(f);
    throw RunError(ErrorKind::kFileWrite, "cannot write " + path);
  }
  png_init_io(png, f);
  png_set_IHDR(png, info, width, height, 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  for (int y = 0; y < height; ++y) png_write_row(png, &rgb[static_cast<size_t>(y) * width * 3]);
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  if (std::fclose(f) != 0) throw RunError(ErrorKind::kFileWrite, "cannot write " + path);
}

int Run(const std::string& dataDir, const std::string& outDir) {
  char pattern[] = "/tmp/zd-shots-XXXXXX";
  if (!mkdtemp(pattern)) return 1;
  const std::string work = pattern;
  std::filesystem::current_path(work);

  TextScreen screen;
  WindowManager windows(screen);
  GraphicsScreen graphics;
  SnapshotKeyboard keyboard(screen, graphics);
  RecordingSound sound;
  FileSystem fs;
  fs.UseInstallData(dataDir, {});
  RecordingInterpreter interpreter;
  RecordingPrinter printer;
  Program program(Services{screen, windows, keyboard, sound, fs, graphics, interpreter, printer});

  // A chart entered at a town of the gazetteer, its tropical report on the screen, then
  // its wheel in the VGA mode.
  keyboard.Add("{Alt-D}{Enter}Example chart{Enter}13:30{Enter}12/05/1955{Enter}Amsterdam{Enter}y");
  keyboard.Add("{Alt-C}{Enter}{Space}");
  keyboard.Snap("report");
  keyboard.Add("{Esc}{F10}");
  keyboard.Snap("wheel");
  keyboard.Add("{Esc}{Home}{Up}{Enter}y");
  try {
    RunProgram(program, {});
  } catch (const ScriptEnded&) {
  }
  std::filesystem::current_path("/");
  std::filesystem::remove_all(work);
  if (!keyboard.screens.count("report") || !keyboard.pictures.count("wheel")) {
    std::fprintf(stderr, "zodiora_screenshots: the script did not reach both pictures\n");
    return 1;
  }
  WriteScreenPng(outDir + "/screen-report.png", keyboard.screens.at("report"));
  WritePng(outDir + "/screen-wheel.png", keyboard.pictures.at("wheel"));
  return 0;
}

}  // namespace
}  // namespace zd

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: zodiora_screenshots DATA_DIR OUT_DIR\n");
    return 2;
  }
  try {
    return zd::Run(std::filesystem::absolute(argv[1]).string(),
                   std::filesystem::absolute(argv[2]).string());
  } catch (const zd::RunError& e) {
    std::fprintf(stderr, "zodiora_screenshots: %s\n", e.what());
    return 1;
  }
}
