// The one run-time error type. Platform adapters throw it; only the main loop catches it
// and runs the error trap by the activity tag, except for kFatal, which ends the program.
#pragma once

#include <stdexcept>
#include <string>

namespace zd {

enum class ErrorKind {
  kFileMissing,    // a file that must exist was not found
  kDriveNotReady,  // a drive other than C: was named
  kDevice,         // printer, terminal or other device failure
  kScreenMode,     // the display refused a graphics mode
  kBadData,        // a file or key script whose contents do not read
  kFileWrite,      // a file could not be written
  kSameName,       // a rename found the new name taken
  kFatal,          // the program cannot go on (the name tables cannot be read): the
                   // terminal is restored, the message printed, the program ends
};

class RunError : public std::runtime_error {
 public:
  RunError(ErrorKind kind, const std::string& reason) : std::runtime_error(reason), kind_(kind) {}
  ErrorKind kind() const { return kind_; }
  bool Fatal() const { return kind_ == ErrorKind::kFatal; }

 private:
  ErrorKind kind_;
};

}  // namespace zd
