// The --draw mode's command line: the words after --draw (the bytes split at NUL
// characters), with two chart files in the scratch directory. Pictures are written only
// there or to standard output.
#include "cli/draw_cli.h"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "fuzz/harness.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace zd;
  fuzz::ScratchDir();
  {
    fuzz::WriteFile("ANNA.DAT",
                    "340.6,215.3,320.1,296.4,286,93.2,293.6,278.4,283.9,227.2,232.5,150.8,5.5,"
                    "2447952.52,1.5,2,-100.5,\"Anna Smith  \",\"00:30\",\"01/03/1990\","
                    "\"51N30\",\"000W10\",\"LONDON         \"\r\n");
    fuzz::WriteFile("BEN.DAT",
                    "112.9,47.3,135.2,150.7,40.1,15.6,111,209.4,249.2,186.3,218.7,132.4,5.9,"
                    "2442609.097,1.5,2,-100.5,\"Ben Okafor\",\"14:20\",\"15/07/1975\","
                    "\"06N27\",\"003E24\",\"LAGOS          \"\r\n");
  }
  const std::string rest(reinterpret_cast<const char*>(data), size);
  std::vector<std::string> words;
  size_t pos = 0;
  while (pos <= rest.size() && words.size() < 12) {
    size_t end = rest.find('\0', pos);
    if (end == std::string::npos) end = rest.size();
    std::string w = rest.substr(pos, end - pos);
    // Files stay in the scratch directory.
    if (w.find('/') != std::string::npos || w.find('\\') != std::string::npos || w == "." ||
        w == "..")
      return 0;
    words.push_back(w);
    pos = end + 1;
  }
  bool wantsStdout = false, lineEndInWords = false;
  for (const std::string& w : words) {
    wantsStdout = wantsStdout || w == "-";
    lineEndInWords = lineEndInWords || w.find('\n') != std::string::npos;
  }

  char *outBuf = nullptr, *errBuf = nullptr;
  size_t outLen = 0, errLen = 0;
  std::FILE* out = open_memstream(&outBuf, &outLen);
  std::FILE* err = open_memstream(&errBuf, &errLen);
  if (!out || !err) fuzz::Fail("no streams");
  const int status = RunDrawCli(words, {}, err, out);
  std::fflush(out);
  std::fflush(err);
  const std::string printed(outBuf, outLen), said(errBuf, errLen);
  std::fclose(out);
  std::fclose(err);
  std::free(outBuf);
  std::free(errBuf);

  ZD_FUZZ_CHECK(status == 0 || status == 1 || status == 2);
  if (status != 0) {
    // One line that says why, and nothing on standard output. (The parser quotes a refused
    // word as it stands, so a word with a line end in it makes the message two lines.)
    ZD_FUZZ_CHECK(said.rfind("zodiora --draw: ", 0) == 0);
    ZD_FUZZ_CHECK(said.back() == '\n');
    if (!lineEndInWords) ZD_FUZZ_CHECK(said.find('\n') == said.size() - 1);
    ZD_FUZZ_CHECK(printed.empty());
  } else {
    ZD_FUZZ_CHECK(said.empty());
    // A picture, or the help that -h or --help anywhere asks for.
    if (wantsStdout && !printed.empty())
      ZD_FUZZ_CHECK(printed.rfind("<?xml", 0) == 0 || printed.rfind("%PDF-", 0) == 0 ||
                    printed.rfind("\x89PNG", 0) == 0 ||
                    printed.find("Usage: zodiora") != std::string::npos);
  }
  fuzz::ClearUserFiles();
  return 0;
}
