// The program starts with the C++ runtime's shared libraries alone: the libraries it uses
// besides are linked from static archives or loaded when first used, so that the loader
// maps nothing more at each start (--version, --chart).
#include <gtest/gtest.h>

#include <cstdio>
#include <set>
#include <sstream>
#include <string>

namespace zd {
namespace {

// The shared libraries the program names as needed (its ELF dynamic section).
std::set<std::string> NeededLibraries(const std::string& program) {
  std::set<std::string> needed;
  const std::string command = std::string(ZODIORA_OBJDUMP) + " -p '" + program + "'";
  FILE* p = popen(command.c_str(), "r");
  if (!p) return needed;
  char line[512];
  while (std::fgets(line, sizeof line, p)) {
    std::istringstream words(line);
    std::string tag, name;
    if (words >> tag >> name && tag == "NEEDED") needed.insert(name);
  }
  pclose(p);
  return needed;
}

// Whether `library` (a file name, "libpng16.so.16") is one that the build linked shared
// because its static archive was missing (ZODIORA_SHARED_FALLBACK, names without lib and
// .a: "png16 z").
bool SharedFallback(const std::string& library) {
  std::istringstream names(ZODIORA_SHARED_FALLBACK);
  std::string name;
  while (names >> name)
    if (library.rfind("lib" + name + ".so", 0) == 0) return true;
  return false;
}

TEST(StartUp, TheProgramNeedsTheCxxRuntimeAndNothingElse) {
  const std::set<std::string> needed = NeededLibraries(ZODIORA_BINARY);
  ASSERT_TRUE(needed.count("libc.so.6")) << "no dynamic section read from " ZODIORA_BINARY;
  const std::set<std::string> runtime = {"libstdc++.so.6", "libm.so.6", "libgcc_s.so.1",
                                         "libc.so.6"};
  for (const std::string& name : needed) {
    const bool sanitizer = name.rfind("libasan.so", 0) == 0 || name.rfind("libubsan.so", 0) == 0;
    EXPECT_TRUE(runtime.count(name) || sanitizer || SharedFallback(name))
        << ZODIORA_BINARY " needs " << name;
  }
  // Those loaded when first used are never linked, whatever the archives.
  for (const char* lazy : {"libchafa.so", "libglib-2.0.so", "libcairo.so", "libpango-1.0.so",
                           "libpangocairo-1.0.so", "libswe.so", "libdate-tz.so"})
    for (const std::string& name : needed)
      EXPECT_NE(name.rfind(lazy, 0), 0u) << ZODIORA_BINARY " needs " << name;
}

}  // namespace
}  // namespace zd
