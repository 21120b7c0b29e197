#include "cli/workstation.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

#include "cli/headless.h"
#include "cli/start_dir.h"
#include "core/text.h"
#include "shell/interactive.h"

namespace zd {

bool IsChartFileWord(std::string_view word) {
  if (word.size() < 4) return false;
  const std::string_view end = word.substr(word.size() - 4);
  return end[0] == '.' && (end[1] | 0x20) == 'd' && (end[2] | 0x20) == 'a' &&
         (end[3] | 0x20) == 't';
}

int RunWorkstationMode(const Invocation& inv, CliContext& context) {
  // A word ending in .DAT names the chart to start with; the others give the mode letter.
  std::vector<std::string> words;
  std::optional<StartChart> chart;
  if (inv.Has("--mode-letter")) words.emplace_back(inv.Value("--mode-letter"));
  for (const std::string& w : inv.operands) {
    if (!IsChartFileWord(w)) {
      words.push_back(w);
      continue;
    }
    if (chart) {
      std::fprintf(context.err, "zodiora: one chart file only (\"%s\" and \"%s\")\n",
                   Printable(chart->path).c_str(), Printable(w).c_str());
      return 2;
    }
    chart.emplace();
    std::string error;
    if (!ReadChartFileAt(w, chart->data, error)) {
      if (error == "cannot be read")
        error = std::filesystem::exists(w) ? "cannot be read" : "no such chart file";
      std::fprintf(context.err, "zodiora: %s: %s (see zodiora --help)\n", Printable(w).c_str(),
                   Printable(error).c_str());
      return 2;
    }
    // The working directory may be another one: the file keeps its place.
    std::error_code ec;
    const std::filesystem::path absolute = std::filesystem::absolute(w, ec);
    chart->path = ec ? w : absolute.lexically_normal().string();
  }
  const StartDirectory dir =
      PrepareStartDirectory(StartDirectoryInputsOfProcess(std::string(inv.Value("--dir"))));
  if (!dir.message.empty()) std::fprintf(context.err, "%s\n", Printable(dir.message).c_str());
  if (!dir.ok) return dir.refusedChoice ? 2 : 1;
  if (chdir(dir.path.c_str()) != 0) {
    std::fprintf(context.err, "zodiora: %s: %s\n", Printable(dir.path).c_str(),
                 std::strerror(errno));
    return 1;
  }
  return RunInteractive(words, dir.installData, chart ? &*chart : nullptr);
}

}  // namespace zd
