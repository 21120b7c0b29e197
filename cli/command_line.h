// The program's command line: one parser for every mode. The modes and options it knows
// are rows of the table in cli/registry.cpp; a mode's handler receives the parsed
// Invocation and reads its options from it by name.
#pragma once

#include <cstdio>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace zd {

struct Invocation;

// What a mode runs with: its streams and where the installation data may lie.
struct CliContext {
  std::FILE* in = stdin;
  std::FILE* out = stdout;
  std::FILE* err = stderr;
  std::vector<std::string> dataDirs;  // best first
};

// The status of a mode whose reader closed the output pipe: the program then ends quietly,
// by the signal, as the standard tools do.
constexpr int kClosedPipe = 141;

// Writes `text` to `out` and flushes it: 0 when it went, kClosedPipe (nothing said) when
// the reader closed the pipe, otherwise 1 after "HEAD: writing the output: REASON" on err.
int WriteOutput(std::FILE* out, std::string_view text, std::FILE* err, std::string_view head);

// A mode's handler: the exit status (0 done, 1 could not run, 2 refused input, or
// kClosedPipe).
using ModeHandler = int (*)(const Invocation&, CliContext&);

// A value check of an option: false with *why ("a whole number from -99 to 999").
using ValueCheck = bool (*)(std::string_view value, std::string& why);

struct OptionSpec {
  std::string_view name;       // "--harmonic"
  std::string_view shortName;  // "-C", or empty
  std::string_view value;      // the value's placeholder in --help ("N"); empty: a flag
  std::string_view needs;      // the refusal when the value is missing ("a number")
  std::string_view help;       // its lines in --help, after the name column
  ValueCheck check = nullptr;  // null: any value that is not empty
  // An abbreviation: the option stands for `setsOption` with the value `setsValue`.
  std::string_view setsOption = {};
  std::string_view setsValue = {};
};

struct ModeSpec {
  std::string_view name;                  // "--chart"; empty for the workstation
  std::vector<std::string_view> usage;    // the synopsis lines after "zodiora "
  std::string_view help;                  // its paragraph in --help
  std::vector<std::string_view> options;  // the options it takes (besides the global ones)
  std::vector<std::string_view> formats;  // the --format values it writes, the default first
  size_t minOperands = 0, maxOperands = 0;
  std::string_view operandsNeeded;        // the refusal for a wrong number of operands
  ModeHandler run = nullptr;              // null: the caller handles it (help, version)
};

// The parsed command line.
struct Invocation {
  const ModeSpec* mode = nullptr;
  std::vector<std::string> operands;  // the words that are not options, in order
  // Each option given, by its long name; a flag's value is empty. The last one given wins.
  std::map<std::string, std::string, std::less<>> values;

  bool Has(std::string_view option) const { return values.find(option) != values.end(); }
  std::string_view Value(std::string_view option, std::string_view otherwise = {}) const {
    auto it = values.find(option);
    return it == values.end() ? otherwise : std::string_view(it->second);
  }
  bool Is(std::string_view modeName) const;
};

struct CommandLine {
  bool ok = false;
  Invocation invocation;
  std::string message;  // !ok: the one-line refusal (without line end), exit status 2
};

// Reads argv. Options and a mode's operands come in any order, "--opt VALUE" and
// "--opt=VALUE" alike; "--" ends the options; "--help" anywhere asks for the help. A word
// that is "-" or a negative number is an operand, not an option.
CommandLine ParseCommandLine(int argc, const char* const* argv);

// The tables of cli/registry.cpp.
const std::vector<ModeSpec>& Modes();
const std::vector<OptionSpec>& Options();
const std::vector<std::string_view>& Examples();  // the command lines --help begins with
const ModeSpec& ModeNamed(std::string_view name);  // "" for the workstation
const OptionSpec* OptionNamed(std::string_view name);

// The options every mode takes.
bool IsGlobalOption(std::string_view name);

// "zodiora --chart: " for a mode's messages ("zodiora: " for the workstation).
std::string MessageHead(const Invocation& invocation);

}  // namespace zd
