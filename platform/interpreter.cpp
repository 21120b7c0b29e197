#include "platform/interpreter.h"

#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/errors.h"

namespace zd {

void PosixInterpreter::Run(const std::string& notice) {
  if (suspend_) suspend_();
  std::printf("%s\n", notice.c_str());
  std::fflush(stdout);
  const char* shell = std::getenv("SHELL");
  if (!shell || !*shell) shell = "/bin/sh";
  pid_t pid = fork();
  if (pid == 0) {
    execl(shell, shell, static_cast<char*>(nullptr));
    execl("/bin/sh", "sh", static_cast<char*>(nullptr));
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
