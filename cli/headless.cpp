#include "cli/headless.h"

#include <fstream>
#include <sstream>

#include "core/settings.h"
#include "platform/errors.h"
#include "platform/sha256.h"

namespace zd {

std::vector<std::string> ScreenRows(const TextScreen& screen) {
  std::vector<std::string> rows;
  for (int r = 1; r <= screen.Rows(); ++r) {
    std::string row;
    for (int c = 1; c <= 80; ++c) row += static_cast<char>(screen.At(r, c).ch);
    rows.push_back(row);
  }
  return rows;
}

bool ReadWholeFile(const std::string& path, std::string& text) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  std::ostringstream s;
  s << in.rdbuf();
  text = s.str();
  return !in.bad();
}

namespace {

// The file of the working directory, else of the first data folder that holds it.
bool FindAndRead(Headless& h, const std::string& name, const std::vector<std::string>& dataDirs,
                 std::string& text) {
  if (h.fs.Exists(name) && ReadWholeFile(name, text)) return true;
  for (const std::string& d : dataDirs)
    if (ReadWholeFile(d + "/" + name, text)) return true;
  return false;
}

}  // namespace

void UseInstallData(Headless& h, const std::vector<std::string>& dataDirs) {
  for (const std::string& d : dataDirs) {
    if (!FileSystem().Exists(d + "/zd2.arr")) continue;
    std::set<std::string> shipped;
    try {
      shipped = ParseShippedHashes(h.fs.ReadText(d + "/shipped.sha256"));
    } catch (const RunError&) {
    }
    h.fs.UseInstallData(d, std::move(shipped));
    return;
  }
}

void LoadHeadlessSettings(Headless& h, const std::vector<std::string>& dataDirs) {
  h.p.settings = ShippedSettings();
  std::string text;
  if (FindAndRead(h, "zd.ini", dataDirs, text)) ParseSettings(text, h.p.settings);
}

bool LoadHeadlessNames(Headless& h, const std::vector<std::string>& dataDirs, std::string& error) {
  std::string text;
  NameTables names;
  if (!FindAndRead(h, "zd2.arr", dataDirs, text) || !ParseNameTables(text, names)) {
    error = "zd2.arr cannot be read whole here or in the installation data";
    return false;
  }
  h.p.names = names;
  return true;
}

bool ReadChartFileAt(const std::string& path, ChartFileData& data, std::string& error) {
  std::string text;
  if (!ReadWholeFile(path, text)) {
    error = "cannot be read";
    return false;
  }
  return ParseChartFile(text, data, error);
}

}  // namespace zd
