// The printer device. A report writes its lines to it as one print job, sent when the
// report closes its output. The system print spooler (`lp`) takes the job when it is on
// PATH; otherwise the job is appended to a text file in the working directory.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace zd {

class Printer {
 public:
  virtual ~Printer() = default;
  // Prints one job: the lines in code page 437, without line ends; with lastLineEnded
  // false the last line is printed without its line end (a report that leaves its last
  // line open). Throws RunError(kDevice) with the reason when the job cannot be printed.
  virtual void PrintJob(const std::vector<std::string>& lines, bool lastLineEnded = true) = 0;
};

// The file that takes print jobs when there is no spooler.
inline constexpr const char* kPrinterFile = "PRINTER.TXT";

// Sends a job to `lp` (started with fork/exec, no shell; the job on its standard input as
// UTF-8 with "\n" line ends; its own output discarded, its error text kept for the
// message). Without `lp` on the search path the job is appended to the printer file in
// the working directory, as UTF-8 lines ended by carriage return and line feed; a job
// starts on a line of its own even when the one before left its last line open.
class SpoolerPrinter : public Printer {
 public:
  // searchPath: the directories to look for `lp` in, ':'-separated; empty: $PATH.
  explicit SpoolerPrinter(std::string fileName = kPrinterFile,
                          std::optional<std::string> searchPath = std::nullopt)
      : fileName_(std::move(fileName)), searchPath_(std::move(searchPath)) {}
  void PrintJob(const std::vector<std::string>& lines, bool lastLineEnded = true) override;

  // The full path of `lp` on the search path, or "" when there is none.
  std::string FindSpooler() const;

 private:
  void Spool(const std::string& lp, const std::string& job) const;
  void AppendToFile(const std::string& job) const;
  std::string fileName_;
  std::optional<std::string> searchPath_;
};

}  // namespace zd
