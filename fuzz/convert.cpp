// --convert of a batch file: the bytes (after the first, which picks JSON or CSV) are the
// file. Every record carries a line of the file, in order; every message names a line.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "cli/command_line.h"
#include "cli/convert_cli.h"
#include "fuzz/harness.h"

namespace {

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> out;
  for (size_t pos = 0; pos < text.size();) {
    size_t nl = text.find('\n', pos);
    if (nl == std::string::npos) nl = text.size();
    out.push_back(text.substr(pos, nl - pos));
    pos = nl + 1;
  }
  return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace zd;
  if (size == 0) return 0;
  const bool csv = data[0] % 2 == 1;
  const std::string file(reinterpret_cast<const char*>(data + 1), size - 1);
  fuzz::WriteFile("FUZZ.BCH", file);
  const std::string path = fuzz::ScratchDir() + "/FUZZ.BCH";
  const char* argv[] = {"zodiora", "--convert", path.c_str(), "--format", csv ? "csv" : "json"};
  const CommandLine c = ParseCommandLine(5, argv);
  ZD_FUZZ_CHECK(c.ok);
  char *outBuf = nullptr, *errBuf = nullptr;
  size_t outLen = 0, errLen = 0;
  CliContext context;
  context.out = open_memstream(&outBuf, &outLen);
  context.err = open_memstream(&errBuf, &errLen);
  if (!context.out || !context.err) fuzz::Fail("no streams");
  const int status = RunConvertMode(c.invocation, context);
  std::fclose(context.out);
  std::fclose(context.err);
  const std::string out(outBuf, outLen), err(errBuf, errLen);
  std::free(outBuf);
  std::free(errBuf);

  ZD_FUZZ_CHECK(status == 0 || status == 2);
  ZD_FUZZ_CHECK((status == 2) == !err.empty());
  const long lines = static_cast<long>(Lines(file).size());
  long last = 0;
  for (const std::string& m : Lines(err)) {
    const std::string head = "zodiora --convert: line ";
    ZD_FUZZ_CHECK(m.rfind(head, 0) == 0);
    const long n = std::strtol(m.c_str() + head.size(), nullptr, 10);
    ZD_FUZZ_CHECK(n > last && n <= lines);
    last = n;
  }
  last = 0;
  std::vector<std::string> records = Lines(out);
  if (csv) {
    ZD_FUZZ_CHECK(!records.empty() && records[0].rfind("Line,Name,", 0) == 0);
    records.erase(records.begin());
  }
  for (const std::string& r : records) {
    ZD_FUZZ_CHECK(!r.empty() && r.back() == (csv ? '\r' : '}'));
    const char* at = csv ? r.c_str() : r.c_str() + std::string("{\"Line\":").size();
    if (!csv) ZD_FUZZ_CHECK(r.rfind("{\"Line\":", 0) == 0);
    const long n = std::strtol(at, nullptr, 10);
    ZD_FUZZ_CHECK(n > last && n <= lines);
    last = n;
  }
  return 0;
}
