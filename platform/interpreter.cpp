#include "platform/interpreter.h"

#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "platform/errors.h"

namespace zd {

namespace {

// "exit" in every letter case but its own: the notice says "Type EXIT".
std::string ExitAliases() {
  std::string text;
  for (int mask = 1; mask < 16; ++mask) {
    std::string word = "exit";
    for (int i = 0; i < 4; ++i)
      if (mask & (1 << i)) word[i] = static_cast<char>(word[i] - 'a' + 'A');
    text += "alias " + word + "=exit\n";
  }
  return text;
}

}  // namespace

std::string ShellQuoted(const std::string& text) {
  std::string out = "'";
  for (char c : text) {
    if (c == '\'') {
      out += "'\\''";
    } else {
      out += c;
    }
  }
  return out + "'";
}

namespace {

bool WriteFile(const std::string& path, const std::string& text) {
  std::FILE* f = std::fopen(path.c_str(), "w");
  if (!f) return false;
  const bool ok = std::fwrite(text.data(), 1, text.size(), f) == text.size();
  return std::fclose(f) == 0 && ok;
}

// A private directory with the start-up files that teach the shell EXIT in any case. The
// user's own start-up files are read first; nothing outside the directory is written.
// Every path a start-up file holds is quoted for the shell, whatever TMPDIR holds.
class ShellStartup {
 public:
  explicit ShellStartup(const std::string& shell) {
    const std::string name = shell.substr(shell.find_last_of('/') + 1);
    const char* tmp = std::getenv("TMPDIR");
    std::string base = tmp && *tmp ? tmp : "/tmp";
    // A POSIX shell expands the value of ENV ($, ` and \ would act there): such a folder is
    // not named in it.
    const bool posix = name != "bash" && name != "zsh";
    if (posix && base.find_first_of("$`\\") != std::string::npos) base = "/tmp";
    std::string templ = base + "/zodiora-shXXXXXX";
    std::vector<char> buf(templ.begin(), templ.end());
    buf.push_back('\0');
    if (!mkdtemp(buf.data())) {
      failure_ = std::strerror(errno);
      return;
    }
    dir_ = buf.data();
    if (name == "bash") {
      // An interactive bash reads this in place of ~/.bashrc.
      const std::string rc = dir_ + "/bashrc";
      if (Write(rc, "if [ -f ~/.bashrc ]; then . ~/.bashrc; fi\n" + ExitAliases()))
        args_ = {"--rcfile", rc};
    } else if (name == "zsh") {
      // zsh reads .zshenv and .zshrc from $ZDOTDIR; the user's own are read from theirs.
      const char* own = std::getenv("ZDOTDIR");
      env_.emplace_back("ZODIORA_ZDOTDIR", own ? own : "");
      env_.emplace_back("ZDOTDIR", dir_);
      const std::string back =
          "if [ -n \"$ZODIORA_ZDOTDIR\" ]; then ZDOTDIR=\"$ZODIORA_ZDOTDIR\"; "
          "else unset ZDOTDIR; fi\n";
      const std::string user = "\"${ZDOTDIR:-$HOME}\"";
      Write(dir_ + "/.zshenv", back + "[ -f " + user + "/.zshenv ] && . " + user +
                                   "/.zshenv\nZDOTDIR=" + ShellQuoted(dir_) + "\n");
      Write(dir_ + "/.zshrc",
            back + "[ -f " + user + "/.zshrc ] && . " + user + "/.zshrc\n" + ExitAliases());
    } else {
      // A POSIX shell (dash, ksh, mksh...) reads the file $ENV names when interactive.
      const char* own = std::getenv("ENV");
      env_.emplace_back("ZODIORA_ENV", own ? own : "");
      env_.emplace_back("ENV", dir_ + "/env");
      Write(dir_ + "/env",
            "if [ -n \"$ZODIORA_ENV\" ]; then ENV=\"$ZODIORA_ENV\"; "
            "[ -f \"$ENV\" ] && . \"$ENV\"; else unset ENV; fi\n" +
                ExitAliases());
    }
  }
  ~ShellStartup() {
    for (const auto& f : files_) std::remove(f.c_str());
    if (!dir_.empty()) rmdir(dir_.c_str());
  }
  ShellStartup(const ShellStartup&) = delete;
  ShellStartup& operator=(const ShellStartup&) = delete;

  const std::vector<std::string>& Args() const { return args_; }
  // Why EXIT will not work (the folder or a file could not be made), or empty.
  const std::string& Failure() const { return failure_; }
  const std::vector<std::pair<std::string, std::string>>& Env() const { return env_; }

 private:
  bool Write(const std::string& path, const std::string& text) {
    files_.push_back(path);
    if (WriteFile(path, text)) return true;
    if (failure_.empty()) failure_ = std::strerror(errno);
    return false;
  }
  std::string dir_, failure_;
  std::vector<std::string> files_, args_;
  std::vector<std::pair<std::string, std::string>> env_;
};

}  // namespace

void PosixInterpreter::Run(const std::string& notice) {
  if (suspend_) suspend_();
  std::printf("%s\n", notice.c_str());
  const char* shell = std::getenv("SHELL");
  if (!shell || !*shell) shell = "/bin/sh";
  const ShellStartup startup(shell);
  if (!startup.Failure().empty())
    std::printf("EXIT will not work, type exit: its start-up file cannot be made (%s)\n",
                startup.Failure().c_str());
  std::fflush(stdout);
  // Everything the child needs is made before the fork. The shell is interactive (-i)
  // whatever standard error is, and its standard error is the terminal: a shell decides
  // by standard input and error whether it is interactive, and the program's standard
  // error may go to a file.
  std::vector<const char*> argv = {shell};
  for (const auto& a : startup.Args()) argv.push_back(a.c_str());
  argv.push_back("-i");
  argv.push_back(nullptr);
  pid_t pid = fork();
  if (pid == 0) {
    for (const auto& [name, value] : startup.Env()) setenv(name.c_str(), value.c_str(), 1);
    if (!isatty(STDERR_FILENO) && isatty(STDOUT_FILENO)) dup2(STDOUT_FILENO, STDERR_FILENO);
    execv(shell, const_cast<char* const*>(argv.data()));
    execl("/bin/sh", "sh", "-i", static_cast<char*>(nullptr));
    _exit(127);
  }
  std::string failure;
  if (pid < 0) {
    failure = std::strerror(errno);
  } else {
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
  }
  if (resume_) resume_();
  if (!failure.empty())
    throw RunError(ErrorKind::kDevice, "Cannot start the command interpreter: " + failure);
}

}  // namespace zd
