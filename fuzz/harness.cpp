#include "fuzz/harness.h"

#include <stdlib.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>

#include "platform/errors.h"
#include "shell/dispatch.h"
#include "shell/mainscreen.h"

namespace zd::fuzz {

namespace fs = std::filesystem;

namespace {

std::set<std::string>& DataFiles() {
  static std::set<std::string> names;
  return names;
}

// Installation files a harness wrote over, put back by ClearUserFiles.
std::set<std::string>& Replaced() {
  static std::set<std::string> names;
  return names;
}

struct Scratch {
  Scratch() {
    // In $TMPDIR (tools/run-fuzzers points it into the build folder, where a run that
    // ends on a finding leaves its scratch directory).
    const char* tmp = std::getenv("TMPDIR");
    std::string templ = std::string(tmp && *tmp ? tmp : "/tmp") + "/zdfuzzXXXXXX";
    const char* made = mkdtemp(templ.data());
    if (!made) Fail("no scratch directory");
    path = made;
    for (const auto& entry : fs::directory_iterator(fs::path(ZODIORA_SOURCE_DIR) / "data")) {
      const std::string name = entry.path().filename().string();
      // The gazetteer harness brings its own towns2.nec; the others need none.
      if (name == "README" || name == "towns2.nec") continue;
      fs::copy_file(entry.path(), path + "/" + name);
      DataFiles().insert(name);
    }
    fs::current_path(path);
  }
  ~Scratch() {
    std::error_code ec;
    fs::current_path("/", ec);
    fs::remove_all(path, ec);
  }
  std::string path;
};

}  // namespace

const std::string& ScratchDir() {
  static Scratch scratch;
  return scratch.path;
}

void WriteFile(const std::string& name, std::string_view content) {
  if (DataFiles().count(name)) Replaced().insert(name);
  std::ofstream(ScratchDir() + "/" + name, std::ios::binary)
      .write(content.data(), static_cast<std::streamsize>(content.size()));
}

std::string ReadFile(const std::string& name) {
  std::ifstream in(ScratchDir() + "/" + name, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

void ClearUserFiles() {
  std::error_code ec;
  for (const auto& entry : fs::directory_iterator(ScratchDir(), ec)) {
    const std::string name = entry.path().filename().string();
    if (!DataFiles().count(name)) fs::remove_all(entry.path(), ec);
  }
  // An installation file a harness wrote over is put back, and the settings file, which
  // the program itself rewrites (the error trap's start-up branch).
  Replaced().insert("zd.ini");
  for (const std::string& name : Replaced()) {
    fs::copy_file(fs::path(ZODIORA_SOURCE_DIR) / "data" / name, fs::path(ScratchDir()) / name,
                  fs::copy_options::overwrite_existing, ec);
  }
  Replaced().clear();
}

Desk::Desk(bool start) {
  ScratchDir();
  if (!start) return;
  // As the program starts: a start-up failure goes through the error trap, whose
  // start-up branch writes the settings and starts again; a fatal one ends the run.
  keyboard.Add("{Esc}{Esc}");
  try {
    StartUp(program, {});
    DrawFreshMainScreen(program);
    started = true;
  } catch (const RunError& e) {
    if (e.kind() == ErrorKind::kFatal) return;
    try {
      ErrorTrap(program, e);
      started = true;
    } catch (const RunError&) {
    } catch (const ScriptEnded&) {
    }
  } catch (const ScriptEnded&) {
  }
}

void Command(Desk& d, int number, std::string_view keys) {
  while (d.keyboard.Remaining() > 0) d.keyboard.Next(0);
  d.keyboard.Add(keys);
  d.keyboard.Add("{Esc}{Esc}{Esc}");
  try {
    RunCommand(d.program, number);
  } catch (const ScriptEnded&) {
  } catch (const RunError& e) {
    try {
      ErrorTrap(d.program, e);
    } catch (const ScriptEnded&) {
    } catch (const RunError&) {
    }
  }
  while (d.keyboard.Remaining() > 0) d.keyboard.Next(0);
}

void Fail(const char* what) {
  std::fprintf(stderr, "harness check failed: %s\n", what);
  std::fflush(stderr);
  abort();
}

}  // namespace zd::fuzz
