// Who may use whom: every source of a layer includes only its own folder and the layers
// below it. A forbidden include fails here with the file, the line and the arrow.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

struct Layer {
  std::string folder;
  std::set<std::string> uses;  // folders it may include besides its own
  bool standardOnly;           // angle-bracket includes limited to the standard library
  std::set<std::string> libraries = {};  // ... and these headers of its libraries
};

const std::vector<Layer>& Layers() {
  static const std::vector<Layer> layers = {
      {"engine", {}, true},
      {"precise", {"engine"}, true, {"swephexp.h"}},
      {"platform", {}, false},
      {"core", {"engine", "precise", "platform"}, true},
      {"entry", {"core", "engine", "precise", "platform"}, true},
      {"analysis", {"core", "engine", "precise", "platform"}, true},
      {"graphics", {"core", "engine", "precise", "platform"}, true},
      {"files", {"core", "engine", "precise", "platform", "entry"}, true},
      {"shell",
       {"core", "engine", "precise", "platform", "entry", "analysis", "files", "graphics"},
       false},
      {"cli",
       {"core", "engine", "precise", "platform", "entry", "analysis", "files", "graphics",
        "shell"},
       false},
      {"tests/support", {"platform"}, false},
  };
  return layers;
}

// The headers of the C++ standard library (C++20), with the C headers in their <cxxx> form.
bool IsStandardHeader(const std::string& name) {
  static const std::set<std::string> std = {"algorithm",
                                            "any",
                                            "array",
                                            "atomic",
                                            "barrier",
                                            "bit",
                                            "bitset",
                                            "cassert",
                                            "cctype",
                                            "cerrno",
                                            "cfenv",
                                            "cfloat",
                                            "charconv",
                                            "chrono",
                                            "cinttypes",
                                            "climits",
                                            "clocale",
                                            "cmath",
                                            "codecvt",
                                            "compare",
                                            "complex",
                                            "concepts",
                                            "condition_variable",
                                            "coroutine",
                                            "csetjmp",
                                            "csignal",
                                            "cstdarg",
                                            "cstddef",
                                            "cstdint",
                                            "cstdio",
                                            "cstdlib",
                                            "cstring",
                                            "ctime",
                                            "cuchar",
                                            "cwchar",
                                            "cwctype",
                                            "deque",
                                            "exception",
                                            "execution",
                                            "filesystem",
                                            "format",
                                            "forward_list",
                                            "fstream",
                                            "functional",
                                            "future",
                                            "initializer_list",
                                            "iomanip",
                                            "ios",
                                            "iosfwd",
                                            "iostream",
                                            "istream",
                                            "iterator",
                                            "latch",
                                            "limits",
                                            "list",
                                            "locale",
                                            "map",
                                            "memory",
                                            "memory_resource",
                                            "mutex",
                                            "new",
                                            "numbers",
                                            "numeric",
                                            "optional",
                                            "ostream",
                                            "queue",
                                            "random",
                                            "ranges",
                                            "ratio",
                                            "regex",
                                            "scoped_allocator",
                                            "semaphore",
                                            "set",
                                            "shared_mutex",
                                            "source_location",
                                            "span",
                                            "sstream",
                                            "stack",
                                            "stdexcept",
                                            "stop_token",
                                            "streambuf",
                                            "string",
                                            "string_view",
                                            "syncstream",
                                            "system_error",
                                            "thread",
                                            "tuple",
                                            "type_traits",
                                            "typeindex",
                                            "typeinfo",
                                            "unordered_map",
                                            "unordered_set",
                                            "utility",
                                            "valarray",
                                            "variant",
                                            "vector",
                                            "version"};
  return std.count(name) > 0;
}

// The layer a file of the tree belongs to, or null for a file outside the layers.
const Layer* LayerOf(const std::string& relative) {
  const Layer* best = nullptr;
  for (const auto& l : Layers())
    if (relative.rfind(l.folder + "/", 0) == 0 && (!best || l.folder.size() > best->folder.size()))
      best = &l;
  return best;
}

// The folder of an included path ("core/text.h" -> "core"), matched against the layers.
std::string FolderOf(const std::string& include) {
  std::string best;
  for (const auto& l : Layers())
    if (include.rfind(l.folder + "/", 0) == 0 && l.folder.size() > best.size()) best = l.folder;
  if (!best.empty()) return best;
  auto slash = include.find('/');
  return slash == std::string::npos ? "" : include.substr(0, slash);
}

// The engine's speed machinery (vector kernels, series sums): for the engine's own sources
// and the tests only.
const std::string kEnginePrivate = "engine/internal/";

std::vector<std::string> ForbiddenIncludes(const fs::path& root) {
  static const std::regex includeLine(R"(^\s*#\s*include\s*([<"])([^>"]+)[>"])");
  std::vector<std::string> faults;
  for (const auto& l : Layers()) {
    fs::path dir = root / l.folder;
    if (!fs::exists(dir)) continue;
    for (const auto& entry : fs::recursive_directory_iterator(dir)) {
      auto ext = entry.path().extension();
      if (ext != ".cpp" && ext != ".h") continue;
      std::string relative = fs::relative(entry.path(), root).generic_string();
      const Layer* layer = LayerOf(relative);
      if (layer != &l) continue;  // a deeper layer's file is checked under its own
      std::ifstream in(entry.path());
      std::string line;
      int number = 0;
      while (std::getline(in, line)) {
        ++number;
        std::smatch m;
        if (!std::regex_search(line, m, includeLine)) continue;
        std::string where = relative + ":" + std::to_string(number) + ": ";
        std::string name = m[2];
        if (m[1] == "<") {
          // cairo and pango only in the picture writers' own sources (their own library).
          const bool pictureLibrary = name.rfind("cairo", 0) == 0 || name.rfind("pango", 0) == 0;
          if (pictureLibrary &&
              !std::regex_match(relative, std::regex(R"(platform/cairo_[a-z_]*\.cpp)")))
            faults.push_back(where + "<" + name + "> belongs to platform/cairo_*.cpp only");
          if (l.standardOnly && !IsStandardHeader(name) && !l.libraries.count(name))
            faults.push_back(where + "<" + name + "> is not the standard library; " + l.folder +
                             " may use only the standard library and " + "the layers below it");
          continue;
        }
        std::string folder = FolderOf(name);
        if (name.rfind(kEnginePrivate, 0) == 0 && l.folder != "engine") {
          faults.push_back(where + "includes \"" + name + "\": " + kEnginePrivate +
                           " is private to the engine");
          continue;
        }
        if (folder == l.folder || l.uses.count(folder)) continue;
        faults.push_back(where + "includes \"" + name + "\": the arrow " + l.folder + " -> " +
                         (folder.empty() ? name : folder) + " is not allowed");
      }
    }
  }
  return faults;
}

TEST(Layering, EveryIncludeFollowsAnAllowedArrow) {
  auto faults = ForbiddenIncludes(ZODIORA_SOURCE_DIR);
  std::string all;
  for (const auto& f : faults) all += f + "\n";
  EXPECT_TRUE(faults.empty()) << all;
}

// The check itself: a small tree with allowed and forbidden includes.
TEST(Layering, ForbiddenArrowsAreNamed) {
  fs::path root = fs::temp_directory_path() / ("zd_layering_" + std::to_string(::getpid()));
  fs::remove_all(root);
  auto write = [&](const std::string& file, const std::string& text) {
    fs::create_directories((root / file).parent_path());
    std::ofstream(root / file) << text;
  };
  write("core/a.cpp", "#include \"engine/angles.h\"\n#include \"shell/menus.h\"\n");
  write("analysis/b.h", "#include \"entry/entry.h\"\n");
  write("engine/c.cpp", "#include <cmath>\n#include <curses.h>\n");
  write("files/d.cpp", "#include \"entry/entry.h\"\n");
  write("engine/e.cpp", "#include \"engine/internal/fasttrig.h\"\n");
  write("shell/g.cpp", "#include \"cli/chart_cli.h\"\n");
  write("cli/h.cpp", "#include \"shell/menus.h\"\n#include \"files/batch.h\"\n");
  write("core/f.cpp", "#include \"engine/internal/fasttrig.h\"\n");
  write("precise/g.cpp", "#include <swephexp.h>\n#include <curses.h>\n#include \"core/text.h\"\n");
  write("engine/h.cpp", "#include \"precise/precise.h\"\n");
  write("platform/g.cpp", "#include <pango/pangocairo.h>\n");
  write("platform/cairo_ok.cpp", "#include <cairo.h>\n");
  auto faults = ForbiddenIncludes(root);
  fs::remove_all(root);
  ASSERT_EQ(faults.size(), 9u);
  std::string all;
  for (const auto& f : faults) all += f + "\n";
  EXPECT_NE(all.find("core/a.cpp:2: includes \"shell/menus.h\": the arrow core -> shell"),
            std::string::npos)
      << all;
  EXPECT_NE(all.find("analysis/b.h:1: includes \"entry/entry.h\": the arrow analysis -> entry"),
            std::string::npos)
      << all;
  EXPECT_NE(all.find("platform/g.cpp:1: <pango/pangocairo.h> belongs to platform/cairo_*.cpp"),
            std::string::npos)
      << all;
  EXPECT_NE(all.find("engine/c.cpp:2: <curses.h> is not the standard library"), std::string::npos)
      << all;
  EXPECT_NE(all.find("precise/g.cpp:2: <curses.h> is not the standard library"),
            std::string::npos)
      << all;
  EXPECT_NE(all.find("precise/g.cpp:3: includes \"core/text.h\": the arrow precise -> core"),
            std::string::npos)
      << all;
  EXPECT_NE(all.find("engine/h.cpp:1: includes \"precise/precise.h\": the arrow engine -> precise"),
            std::string::npos)
      << all;
  EXPECT_NE(all.find("shell/g.cpp:1: includes \"cli/chart_cli.h\": the arrow shell -> cli"),
            std::string::npos)
      << all;
  EXPECT_NE(all.find("core/f.cpp:1: includes \"engine/internal/fasttrig.h\": engine/internal/ is "
                     "private to the engine"),
            std::string::npos)
      << all;
}

}  // namespace
