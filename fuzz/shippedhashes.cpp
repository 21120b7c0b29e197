// data/shipped.sha256: the list of the installation files' hashes, read back, and written
// back out in its own form to read the same again.
#include <string>

#include "fuzz/harness.h"
#include "platform/sha256.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace zd;
  const std::set<std::string> hashes = ParseShippedHashes(fuzz::Text(data, size));
  std::string again;
  for (const std::string& h : hashes) {
    ZD_FUZZ_CHECK(h.size() == 64);
    for (char c : h) ZD_FUZZ_CHECK((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'));
    again += h + "  name\n";
  }
  ZD_FUZZ_CHECK(ParseShippedHashes(again) == hashes);
  return 0;
}
