// Who may use whom: every source of a layer includes only its own folder and the layers
// it may use, as the layer table of CMakeLists.txt gives them. A forbidden include fails
// here with the file, the line and the arrow.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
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

// The layer table of the build: every
// `zodiora_layer(NAME FOLDER [STANDARD_ONLY [HEADER NAME]...] LINKS...)` line of CMakeLists.txt. A layer may include the layers it links and, through them, what
// those may include.
std::vector<Layer> ReadLayerTable(const std::string& cmakeText) {
  static const std::regex call(R"((^|\n)[ \t]*zodiora_layer\(([^)]*)\))");
  std::map<std::string, std::string> folderOf;           // library name -> folder
  std::map<std::string, std::vector<std::string>> links;  // library name -> linked names
  std::map<std::string, bool> standardOnly;
  std::map<std::string, std::set<std::string>> headers;  // library name -> HEADER names
  std::vector<std::string> order;
  for (std::sregex_iterator it(cmakeText.begin(), cmakeText.end(), call), end; it != end; ++it) {
    std::istringstream words((*it)[2].str());
    std::string name, folder, word;
    words >> name >> folder;
    folderOf[name] = folder;
    order.push_back(name);
    standardOnly[name] = false;
    while (words >> word) {
      if (word == "STANDARD_ONLY") standardOnly[name] = true;
      if (word == "HEADER" && words >> word) headers[name].insert(word);
      if (word.rfind("zodiora_", 0) == 0) links[name].push_back(word.substr(8));
    }
  }
  std::vector<Layer> layers;
  for (const std::string& name : order) {
    Layer l{folderOf[name], {}, standardOnly[name], headers[name]};
    std::vector<std::string> todo = links[name];
    std::set<std::string> seen;
    while (!todo.empty()) {
      const std::string n = todo.back();
      todo.pop_back();
      if (!seen.insert(n).second) continue;
      l.uses.insert(folderOf.count(n) ? folderOf[n] : n);
      for (const std::string& next : links[n]) todo.push_back(next);
    }
    layers.push_back(l);
  }
  return layers;
}

const std::vector<Layer>& Layers() {
  static const std::vector<Layer> layers = [] {
    std::ifstream in(ZODIORA_SOURCE_DIR "/CMakeLists.txt");
    std::ostringstream text;
    text << in.rdbuf();
    return ReadLayerTable(text.str());
  }();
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

// The table read from the build holds the arrows the build links.
TEST(Layering, TheTableIsTheBuilds) {
  std::map<std::string, const Layer*> byFolder;
  for (const Layer& l : Layers()) byFolder[l.folder] = &l;
  struct Case {
    const char* folder;
    std::set<std::string> uses;
    bool standardOnly;
  } cases[] = {
      {"engine", {}, true},
      {"platform", {}, false},
      {"core", {"engine", "precise", "platform"}, true},
      {"entry", {"core", "engine", "precise", "platform"}, true},
      {"files", {"core", "engine", "precise", "platform", "entry"}, true},
  };
  for (const auto& c : cases) {
    ASSERT_TRUE(byFolder.count(c.folder)) << c.folder;
    EXPECT_EQ(byFolder[c.folder]->uses, c.uses) << c.folder;
    EXPECT_EQ(byFolder[c.folder]->standardOnly, c.standardOnly) << c.folder;
  }
  for (const char* folder : {"entry", "analysis", "files", "graphics"})
    EXPECT_TRUE(byFolder.count("shell") && byFolder["shell"]->uses.count(folder)) << folder;
  ASSERT_TRUE(byFolder.count("tests/support"));
  EXPECT_TRUE(byFolder["tests/support"]->uses.count("shell"));
  EXPECT_FALSE(byFolder["tests/support"]->uses.count("cli"));
  ASSERT_TRUE(byFolder.count("cli"));
  EXPECT_TRUE(byFolder["cli"]->uses.count("shell"));
  EXPECT_FALSE(byFolder["shell"]->uses.count("cli"));
  // A comment line naming the call is not a layer; links of other kinds are not arrows.
  const auto table = ReadLayerTable(
      "# zodiora_layer(NAME FOLDER)\nzodiora_layer(a a ${X} P::Q)\n"
      "  zodiora_layer(b b/c STANDARD_ONLY HEADER x.h zodiora_a)\nzodiora_layer(d d zodiora_b)\n");
  ASSERT_EQ(table.size(), 3u);
  EXPECT_EQ(table[1].folder, "b/c");
  EXPECT_TRUE(table[1].standardOnly);
  EXPECT_EQ(table[1].libraries, (std::set<std::string>{"x.h"}));
  EXPECT_EQ(table[2].uses, (std::set<std::string>{"a", "b/c"}));
  EXPECT_TRUE(table[0].uses.empty());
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
