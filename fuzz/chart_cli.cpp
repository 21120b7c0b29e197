// The --chart mode: lines on standard input (every form of the fields, comments, zones), or
// the arguments of a command line (the bytes after the first, split at NUL characters).
#include "cli/chart_cli.h"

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

// The input's lines, as the reader splits them: at line ends only (a NUL is a character).
std::vector<std::string> SplitLines(const std::string& text) {
  std::vector<std::string> out;
  size_t pos = 0;
  while (pos < text.size()) {
    size_t nl = text.find('\n', pos);
    if (nl == std::string::npos) nl = text.size();
    out.push_back(text.substr(pos, nl - pos));
    pos = nl + 1;
  }
  return out;
}

// Blank, or a comment: a line that gives nothing but is counted.
bool Skipped(const std::string& line) {
  const size_t start = line.find_first_not_of(" \t\r");
  return start == std::string::npos || line[start] == '#';
}

bool Leap(int y) {
  return y % 4 == 0 && (y % 100 != 0 || y % 400 == 0);
}

// The day, month and year of a line's first field, read here on their own: D/M/Y, Y-M-D,
// or Y-M-DTtime. False when the field has neither separator.
bool TypedDate(const std::string& line, int& day, int& month, int& year) {
  const size_t start = line.find_first_not_of(" \t\r");
  std::string field = line.substr(start, line.find_first_of(" \t\r", start) - start);
  const size_t t = field.find('T');
  if (t != std::string::npos) field = field.substr(0, t);
  if (field.find('/') != std::string::npos) {
    day = std::atoi(field.c_str());
    month = std::atoi(field.c_str() + field.find('/') + 1);
    year = std::atoi(field.c_str() + field.rfind('/') + 1);
    return true;
  }
  const int sign = field[0] == '-' ? -1 : 1;
  const size_t from = field[0] == '-' || field[0] == '+' ? 1 : 0;
  const size_t dash = field.find('-', from);
  if (dash == std::string::npos) return false;
  year = sign * std::atoi(field.c_str() + from);
  month = std::atoi(field.c_str() + dash + 1);
  day = std::atoi(field.c_str() + field.rfind('-') + 1);
  return true;
}

// The "Line" of a JSON record.
long RecordLine(const std::string& json) {
  const std::string key = "{\"Line\":";
  ZD_FUZZ_CHECK(json.rfind(key, 0) == 0);
  return std::strtol(json.c_str() + key.size(), nullptr, 10);
}

// Each line that is neither blank nor a comment gives one JSON record carrying its number
// or one message naming it, in input order; a line with a NUL or over 4096 characters is
// refused; a chart is never computed for a day beyond its month's last in the Gregorian
// calendar. Warnings name a computed line.
void CheckLines(const std::string& input, const std::string& printed, const std::string& said) {
  const std::vector<std::string> in = SplitLines(input);
  const std::vector<std::string> json = SplitLines(printed);
  std::vector<long> refused, warned;
  std::vector<std::string> messages;
  for (const std::string& message : SplitLines(said)) {
    const std::string head = "zodiora --chart: line ";
    ZD_FUZZ_CHECK(message.rfind(head, 0) == 0);
    const long number = std::strtol(message.c_str() + head.size(), nullptr, 10);
    if (message.find(": warning: the year ") != std::string::npos) {
      warned.push_back(number);
      continue;
    }
    refused.push_back(number);
    messages.push_back(message);
  }
  size_t nextJson = 0, nextRefused = 0, nextWarned = 0;
  for (size_t i = 0; i < in.size(); ++i) {
    const std::string& line = in[i];
    const long number = static_cast<long>(i) + 1;
    const bool isRefused = nextRefused < refused.size() && refused[nextRefused] == number;
    if (isRefused) {
      // Refused for its length or its NUL before anything else is read of it.
      const std::string& why = messages[nextRefused];
      if (line.size() > 4096) {
        ZD_FUZZ_CHECK(why.find("longer than 4096 characters") != std::string::npos);
      } else if (line.find('\0') != std::string::npos) {
        ZD_FUZZ_CHECK(why.find("bad character (NUL)") != std::string::npos);
      }
      ++nextRefused;
      continue;
    }
    if (Skipped(line)) continue;
    ZD_FUZZ_CHECK(line.find('\0') == std::string::npos);
    ZD_FUZZ_CHECK(line.size() <= 4096);
    ZD_FUZZ_CHECK(nextJson < json.size());
    ZD_FUZZ_CHECK(RecordLine(json[nextJson]) == number);
    ++nextJson;
    if (nextWarned < warned.size() && warned[nextWarned] == number) ++nextWarned;
    int day = 0, month = 0, year = 0;
    ZD_FUZZ_CHECK(TypedDate(line, day, month, year));
    static constexpr int kDays[13] = {0, 31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    ZD_FUZZ_CHECK(month >= 1 && month <= 12);
    ZD_FUZZ_CHECK(day >= 0 && day <= (month == 2 && Leap(year) ? 29 : kDays[month]));
  }
  ZD_FUZZ_CHECK(nextJson == json.size());
  ZD_FUZZ_CHECK(nextRefused == refused.size());
  ZD_FUZZ_CHECK(nextWarned == warned.size());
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
  // Messages echo typed texts with their control bytes shown as \xNN.
  for (char c : said)
    ZD_FUZZ_CHECK(c == '\n' || (static_cast<unsigned char>(c) >= 0x20 && c != 0x7F));
  // Every line printed is one JSON object, unless the words ask for another format, the
  // help or the version.
  bool json = true;
  for (size_t i = 2; i < words.size(); ++i)
    for (const char* other : {"--f", "--h", "-h", "--v"})
      if (words[i].rfind(other, 0) == 0) json = false;
  size_t pos = json ? 0 : printed.size();
  while (pos < printed.size()) {
    const size_t nl = printed.find('\n', pos);
    ZD_FUZZ_CHECK(nl != std::string::npos && nl > pos);
    ZD_FUZZ_CHECK(printed[pos] == '{' && printed[nl - 1] == '}');
    ZD_FUZZ_CHECK(printed.find('\0', pos) > nl);
    pos = nl + 1;
  }
  if (lines) CheckLines(input, printed, said);
  return 0;
}
