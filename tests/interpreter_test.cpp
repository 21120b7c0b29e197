// Texts written into the shell's start-up files: one word for the shell, nothing run.
#include "platform/interpreter.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>

#include "tests/rig.h"

namespace zd {
namespace {

// What `shell -c script` prints, the script given as one argument (no shell in between).
std::string Printed(const char* shell, const std::string& script) {
  int fds[2];
  if (pipe(fds) != 0) return "(no pipe)";
  const pid_t child = fork();
  if (child == 0) {
    dup2(fds[1], STDOUT_FILENO);
    close(fds[0]);
    execl(shell, shell, "-c", script.c_str(), static_cast<char*>(nullptr));
    _exit(127);
  }
  close(fds[1]);
  std::string out;
  char buf[256];
  for (ssize_t n; (n = read(fds[0], buf, sizeof buf)) > 0;) out.append(buf, n);
  close(fds[0]);
  int status = 0;
  waitpid(child, &status, 0);
  return out;
}

TEST(ShellQuoted, EveryShellReadsItAsTheSameOneWord) {
  EXPECT_EQ(ShellQuoted("/tmp/a b"), "'/tmp/a b'");
  EXPECT_EQ(ShellQuoted("it's"), "'it'\\''s'");
  EXPECT_EQ(ShellQuoted(""), "''");
  const std::string texts[] = {
      "/tmp/a b", "/tmp/x;touch PWNED", "/tmp/$(touch PWNED)", "/tmp/`touch PWNED`",
      "it's",     "'",                  "\\",                  "a\nb",
      "!!",       "~/x",                "$HOME",               "*",
  };
  int shells = 0;
  for (const char* shell : {"/bin/sh", "/bin/bash", "/usr/bin/zsh"}) {
    if (access(shell, X_OK) != 0) continue;
    ++shells;
    test::TempDir dir;
    for (const std::string& t : texts) {
      // The word assigned as the start-up files do, then printed.
      EXPECT_EQ(Printed(shell, "x=" + ShellQuoted(t) + "; printf %s \"$x\""), t) << shell << t;
      EXPECT_EQ(Printed(shell, "printf %s " + ShellQuoted(t)), t) << shell << t;
    }
    EXPECT_FALSE(dir.Has("PWNED")) << shell;
  }
  if (shells == 0) GTEST_SKIP() << "no shell to ask";
}

}  // namespace
}  // namespace zd
