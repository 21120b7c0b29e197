// The operating system's command interpreter, started with no command for the shell escape.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace zd {

class CommandInterpreter {
 public:
  virtual ~CommandInterpreter() = default;
  // Hands the terminal to the user's shell, showing `notice` first, and returns when the
  // shell ends.
  virtual void Run(const std::string& notice) = 0;
};

// The user's login shell ($SHELL, else /bin/sh), started without a shell command line;
// suspend and resume hand the terminal over and take it back.
class PosixInterpreter : public CommandInterpreter {
 public:
  PosixInterpreter(std::function<void()> suspend, std::function<void()> resume)
      : suspend_(std::move(suspend)), resume_(std::move(resume)) {}
  void Run(const std::string& notice) override;

 private:
  std::function<void()> suspend_, resume_;
};

}  // namespace zd
