// The DOS path adapter against a model: a name that passes the program's base-name rule,
// typed or derived from any text, resolves to a file of the directory it is joined to and
// nowhere else; a save under it changes that file only; a rename to it never replaces a
// file that exists in any letter case. Any text at all may be resolved without harm.
#include <filesystem>
#include <map>
#include <string>

#include "core/text.h"
#include "files/chartfile.h"
#include "fuzz/harness.h"
#include "platform/errors.h"

namespace {

namespace fs = std::filesystem;

std::string Lower(std::string s) {
  for (char& c : s)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return s;
}

// The files of SUB with their contents, and the names of the scratch directory's entries.
std::map<std::string, std::string> Files() {
  std::map<std::string, std::string> all;
  for (const auto& e : fs::directory_iterator(zd::fuzz::ScratchDir())) {
    all[e.path().filename().string()] = "";
  }
  for (const auto& e : fs::directory_iterator(zd::fuzz::ScratchDir() + "/SUB")) {
    const std::string rel = "SUB/" + e.path().filename().string();
    all[rel] = e.is_regular_file() ? zd::fuzz::ReadFile(rel) : "(not a file)";
  }
  return all;
}

void CheckName(const zd::FileSystem& fsys, const std::string& base) {
  using namespace zd;
  ZD_FUZZ_CHECK(LegalBaseName(base));
  const std::string dos = JoinPath("SUB", base + ".DAT");
  const std::string host = fsys.HostPath(dos);
  // SUB/<one component>, the name itself in some letter case.
  ZD_FUZZ_CHECK(host.rfind("SUB/", 0) == 0);
  const std::string leaf = host.substr(4);
  ZD_FUZZ_CHECK(leaf.find('/') == std::string::npos && leaf != "." && leaf != "..");
  ZD_FUZZ_CHECK(Lower(leaf) == Lower(base + ".DAT"));

  // A save changes that one file and adds nothing elsewhere.
  const auto before = Files();
  fsys.WriteText(dos, "saved\r\n", false);
  const auto after = Files();
  for (const auto& [name, content] : before) {
    if (name == host) continue;
    ZD_FUZZ_CHECK(after.count(name) && after.at(name) == content);
  }
  ZD_FUZZ_CHECK(after.size() <= before.size() + 1);
  ZD_FUZZ_CHECK(after.count(host) && after.at(host) == "saved\r\n");

  // A rename onto a name that exists (any case) is refused; the files stay.
  fsys.WriteText("SUB\\X.TXT", "x\r\n", false);
  const auto beforeRename = Files();
  bool refused = false;
  try {
    fsys.Rename("SUB\\X.TXT", dos);
  } catch (const RunError& e) {
    ZD_FUZZ_CHECK(e.kind() == ErrorKind::kSameName);
    refused = true;
  }
  ZD_FUZZ_CHECK(refused);
  ZD_FUZZ_CHECK(Files() == beforeRename);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace zd;
  const std::string text(zd::fuzz::Text(data, size));
  fuzz::ClearUserFiles();
  fs::create_directory(fuzz::ScratchDir() + "/SUB");
  fuzz::WriteFile("SUB/Taken.DAT", "taken\r\n");
  FileSystem fsys;
  // Any text resolves or is refused with a run-time error.
  try {
    (void)fsys.HostPath(text);
    (void)fsys.Exists(text);
  } catch (const RunError&) {
  }
  CheckName(fsys, DerivedBaseName(text));
  if (LegalBaseName(text)) CheckName(fsys, text);
  return 0;
}
