// What the harnesses share: a whole program on the virtual screen with the test doubles,
// in a scratch working directory made once per process and seeded from data/.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "core/program.h"
#include "tests/support/doubles.h"
#include "tests/support/test_program.h"

// libFuzzer's entry point, which each harness defines.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

namespace zd::fuzz {

// The scratch directory, current from the first call on (removed when the process ends).
const std::string& ScratchDir();
// Writes a file of the scratch directory (the name relative to it).
void WriteFile(const std::string& name, std::string_view content);
// Reads one back ("" when missing).
std::string ReadFile(const std::string& name);
// Removes every file of the scratch directory but the installation data of data/.
void ClearUserFiles();

// One program with fresh state, started as the real one starts (settings, name tables and
// glyphs from the scratch directory) to its main screen; or, with start false, only made.
struct Desk : test::TestProgram {
  explicit Desk(bool start = true);
  bool started = false;  // start-up reached the main screen
};

// Runs one command with the keys of a script, as the main loop would: a run-time error
// goes through the error trap (its message box closed with Esc); keys left over are
// dropped. An exception of any other type escapes and is a finding.
void Command(Desk& d, int number, std::string_view keys);

// The bytes as a text.
inline std::string_view Text(const uint8_t* data, size_t size) {
  return {reinterpret_cast<const char*>(data), size};
}

// A finding: the harness's own check failed.
[[noreturn]] void Fail(const char* what);
#define ZD_FUZZ_CHECK(cond)               \
  do {                                    \
    if (!(cond)) ::zd::fuzz::Fail(#cond); \
  } while (0)

}  // namespace zd::fuzz
