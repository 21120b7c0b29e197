// The events mode's command line: the words of the input (split at blanks and line ends)
// after "--events", with a chart file in the scratch directory; the dates and kinds also
// read on their own. A span over a month is read but not run, to keep each input short.
#include <cstdio>
#include <string>
#include <vector>

#include "analysis/events.h"
#include "cli/command_line.h"
#include "cli/events_cli.h"
#include "fuzz/harness.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace zd;
  const std::string_view text = fuzz::Text(data, size);
  std::vector<std::string> words = {"zodiora", "--events"};
  std::string word;
  for (char c : text) {
    if (c == ' ' || c == '\n' || c == '\r' || c == '\t' || c == '\0') {
      if (!word.empty()) words.push_back(word);
      word.clear();
    } else {
      word += c;
    }
  }
  if (!word.empty()) words.push_back(word);

  for (const std::string& w : words) {
    double jd = 0;
    if (ReadEventDate(w, jd)) ZD_FUZZ_CHECK(jd > 0 && jd < 6000000);
    EventKinds kinds;
    std::string error;
    ZD_FUZZ_CHECK(ParseEventKinds(w, kinds, error) == error.empty());
  }

  std::vector<const char*> argv;
  for (const std::string& w : words) argv.push_back(w.c_str());
  const CommandLine c = ParseCommandLine(static_cast<int>(argv.size()), argv.data());
  if (!c.ok || !c.invocation.mode || !c.invocation.mode->run) return 0;
  if (!c.invocation.Is("--events")) return 0;
  double from = 0, to = 0;
  if (ReadEventDate(c.invocation.Value("--from"), from) &&
      ReadEventDate(c.invocation.Value("--to"), to) && to - from > 31)
    return 0;
  fuzz::ClearUserFiles();
  fuzz::WriteFile("ANN.DAT",
                  "280.5,100.25,270,300,10,20,30,40,50,60,15.5,290.75,5.5,2447952.52,1.5,2,"
                  "-100.5,\"Anna\",\"00:30\",\"01/03/1990\",\"51N30\",\"000W10\",\"LONDON\"\r\n");
  CliContext context;
  context.out = std::tmpfile();
  context.err = std::tmpfile();
  const int status = c.invocation.mode->run(c.invocation, context);
  std::fclose(context.out);
  std::fclose(context.err);
  ZD_FUZZ_CHECK(status >= 0 && status <= 2);
  return 0;
}
