// The --chart mode: lines on standard input, or the arguments of a command line (the bytes
// after the first, split at NUL characters).
#include "shell/chart_cli.h"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "fuzz/harness.h"

namespace {

std::string Drain(std::FILE* f, char*& buf, size_t& len) {
  std::fflush(f);
  return std::string(buf, len);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace zd;
  if (size == 0) return 0;
  const bool lines = data[0] % 2 == 0;
  std::string rest(reinterpret_cast<const char*>(data + 1), size - 1);

  std::vector<std::string> words = {"zodiora", "--chart"};
  std::string input;
  if (lines) {
    words.push_back("-");
    input = rest;
  } else {
    size_t pos = 0;
    while (pos <= rest.size() && words.size() < 16) {
      size_t end = rest.find('\0', pos);
      if (end == std::string::npos) end = rest.size();
      words.push_back(rest.substr(pos, end - pos));
      pos = end + 1;
    }
  }
  std::vector<char*> argv;
  for (std::string& w : words) argv.push_back(w.data());
  argv.push_back(nullptr);

  std::FILE* in =
      input.empty() ? std::fopen("/dev/null", "r") : fmemopen(input.data(), input.size(), "r");
  char *outBuf = nullptr, *errBuf = nullptr;
  size_t outLen = 0, errLen = 0;
  std::FILE* out = open_memstream(&outBuf, &outLen);
  std::FILE* err = open_memstream(&errBuf, &errLen);
  if (!in || !out || !err) fuzz::Fail("no streams");
  const int status = RunChartCli(static_cast<int>(words.size()), argv.data(), in, out, err);
  const std::string printed = Drain(out, outBuf, outLen);
  const std::string said = Drain(err, errBuf, errLen);
  std::fclose(in);
  std::fclose(out);
  std::fclose(err);
  std::free(outBuf);
  std::free(errBuf);

  // A refusal always says why.
  ZD_FUZZ_CHECK(status == 0 || status == 2);
  if (status == 2) ZD_FUZZ_CHECK(!said.empty());
  // Every line printed is one JSON object.
  size_t pos = 0;
  while (pos < printed.size()) {
    const size_t nl = printed.find('\n', pos);
    ZD_FUZZ_CHECK(nl != std::string::npos && nl > pos);
    ZD_FUZZ_CHECK(printed[pos] == '{' && printed[nl - 1] == '}');
    ZD_FUZZ_CHECK(printed.find('\0', pos) > nl);
    pos = nl + 1;
  }
  // A line of input gives at most one line of output.
  if (lines) {
    size_t inputLines = 0, outputLines = 0;
    for (char c : input) inputLines += c == '\n';
    for (char c : printed) outputLines += c == '\n';
    ZD_FUZZ_CHECK(outputLines <= inputLines + 1);
  }
  return 0;
}
