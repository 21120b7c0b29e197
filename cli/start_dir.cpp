#include "cli/start_dir.h"

#include <cstdlib>
#include <filesystem>

#include "platform/workdir.h"

namespace zd {

namespace {

constexpr const char* kNames = "zd2.arr";
// A folder holding one of these is a working directory of the program's.
constexpr const char* kWorkingFiles[] = {"zd.ini", "zd2.arr", "zodiora.conf", "towns2.nec"};

std::string FirstDataDir(const std::vector<std::string>& dirs) {
  for (const std::string& d : dirs)
    if (HasEntryIgnoringCase(d, kNames)) return d;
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

bool IsWorkingDirectory(const std::string& dir) {
  for (const char* name : kWorkingFiles)
    if (HasEntryIgnoringCase(dir, name)) return true;
  return false;
}

}  // namespace

StartDirectory PrepareStartDirectory(const StartDirectoryInputs& in) {
  StartDirectory r;
  bool dataFolder = false;
  if (!in.chosen.empty()) {
    if (!IsDirectory(in.chosen)) {
      r.message = "zodiora: --dir \"" + in.chosen + "\" is not a directory (see zodiora --help)";
      r.refusedChoice = true;
      return r;
    }
    r.path = in.chosen;
  } else if (IsWorkingDirectory(in.current)) {
    r.path = in.current;
  } else {
    // The XDG base-directory rule: a relative XDG_DATA_HOME is ignored.
    std::string base;
    if (!in.xdgDataHome.empty() && in.xdgDataHome[0] == '/') {
      base = in.xdgDataHome;
    } else if (!in.home.empty() && in.home[0] == '/') {
      base = in.home + "/.local/share";
    } else {
      r.message =
          "zodiora: the current directory holds none of the program's files, and neither "
          "XDG_DATA_HOME nor HOME names a folder for the data; use --dir DIR";
      return r;
    }
    r.path = base + "/zodiora";
    dataFolder = true;
    std::string error;
    if (!MakeDirectories(r.path, error)) {
      r.message = "zodiora: cannot create the working directory " + error;
      return r;
    }
  }
  r.installData = FirstDataDir(in.dataDirs);
  if (r.installData.empty() && !HasEntryIgnoringCase(r.path, kNames)) {
    r.message = "zodiora: " + r.path + " holds no " + kNames +
                " and no installation data was found (looked in " + Joined(in.dataDirs) + ")";
    return r;
  }
  r.ok = true;
  if (dataFolder) r.message = "zodiora: working in " + r.path;
  return r;
}

StartDirectoryInputs StartDirectoryInputsOfProcess(const std::string& chosen) {
  StartDirectoryInputs in;
  in.chosen = chosen;
  // ZODIORA_DATA names the installation data of a build that is not installed (make run).
  if (const char* v = std::getenv("ZODIORA_DATA"); v != nullptr && v[0] != '\0')
    in.dataDirs.push_back(std::filesystem::absolute(v).lexically_normal().string());
  if (const char* v = std::getenv("XDG_DATA_HOME")) in.xdgDataHome = v;
  if (const char* v = std::getenv("HOME")) in.home = v;
  const std::string bin = ExecutableFolder();
  if (!bin.empty())
    in.dataDirs.push_back(
        (std::filesystem::path(bin) / ZODIORA_DATA_FROM_BIN).lexically_normal().string());
  if (in.dataDirs.empty() || in.dataDirs.back() != ZODIORA_DATA_DIR)
    in.dataDirs.push_back(ZODIORA_DATA_DIR);
  return in;
}

}  // namespace zd
