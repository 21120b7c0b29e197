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
// A text as one word of a POSIX shell, bash or zsh: in single quotes, each single quote it
// holds written as '\''. Nothing in it is expanded or run.
std::string ShellQuoted(const std::string& text);

class PosixInterpreter : public CommandInterpreter {
 public:
  PosixInterpreter(std::function<void()> suspend, std::function<void()> resume)
      : suspend_(std::move(suspend)), resume_(std::move(resume)) {}
  void Run(const std::string& notice) override;

 private:
  std::function<void()> suspend_, resume_;
};

}  // namespace zd
