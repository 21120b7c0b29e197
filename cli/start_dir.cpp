#include "cli/start_dir.h"

#include <cstdlib>
#include <filesystem>

#include "platform/workdir.h"

namespace zd {

namespace {

constexpr const char* kMarker = "zd2.arr";

std::string FirstDataDir(const std::vector<std::string>& dirs) {
  for (const std::string& d : dirs)
    if (HasEntryIgnoringCase(d, kMarker)) return d;
  return "";
}

std::string Joined(const std::vector<std::string>& items) {
  std::string out;
  for (const std::string& s : items) {
    if (!out.empty()) out += ", ";
    out += s;
  }
  return out;
}

}  // namespace

StartDirectory PrepareStartDirectory(const StartDirectoryInputs& in) {
  StartDirectory r;
  if (in.chosen.empty() && HasEntryIgnoringCase(in.current, kMarker)) {
    r.ok = true;
    r.path = in.current;
    return r;
  }
  if (!in.chosen.empty()) {
    if (!IsDirectory(in.chosen)) {
      r.message = "zodiora: --dir \"" + in.chosen + "\" is not a directory (see zodiora --help)";
      r.refusedChoice = true;
      return r;
    }
    r.path = in.chosen;
  } else {
    // The XDG base-directory rule: a relative XDG_DATA_HOME is ignored.
    std::string base;
    if (!in.xdgDataHome.empty() && in.xdgDataHome[0] == '/') {
      base = in.xdgDataHome;
    } else if (!in.home.empty() && in.home[0] == '/') {
      base = in.home + "/.local/share";
    } else {
      r.message =
          "zodiora: no zd2.arr in the current directory, and neither XDG_DATA_HOME "
          "nor HOME names a folder for the data; use --dir DIR";
      return r;
    }
    r.path = base + "/zodiora";
    std::string error;
    if (!MakeDirectories(r.path, error)) {
      r.message = "zodiora: cannot create the working directory " + error;
      return r;
    }
  }
  r.installData = FirstDataDir(in.dataDirs);
  if (!r.installData.empty()) {
    std::string error;
    if (!SeedMissingFiles(r.installData, r.path, r.copied, error)) {
      r.message = "zodiora: cannot copy the installation data: " + error;
      return r;
    }
  }
  if (!HasEntryIgnoringCase(r.path, kMarker)) {
    r.message = "zodiora: " + r.path + " holds no " + kMarker +
                " and no installation data was found (looked in " + Joined(in.dataDirs) + ")";
    return r;
  }
  r.ok = true;
  if (in.chosen.empty() || !r.copied.empty()) {
    r.message = "zodiora: working in " + r.path;
    if (!r.copied.empty())
      r.message += " (" + std::to_string(r.copied.size()) + " installation files copied in)";
  }
  return r;
}

StartDirectoryInputs StartDirectoryInputsOfProcess(const std::string& chosen) {
  StartDirectoryInputs in;
  in.chosen = chosen;
  if (const char* v = std::getenv("XDG_DATA_HOME")) in.xdgDataHome = v;
  if (const char* v = std::getenv("HOME")) in.home = v;
  const std::string bin = ExecutableFolder();
  if (!bin.empty())
    in.dataDirs.push_back(
        (std::filesystem::path(bin) / ZODIORA_DATA_FROM_BIN).lexically_normal().string());
  if (in.dataDirs.empty() || in.dataDirs.front() != ZODIORA_DATA_DIR)
    in.dataDirs.push_back(ZODIORA_DATA_DIR);
  return in;
}

}  // namespace zd
