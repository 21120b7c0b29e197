#include "cli/headless.h"

#include <fstream>
#include <sstream>

#include "core/settings.h"

namespace zd {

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
