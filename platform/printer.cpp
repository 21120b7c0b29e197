#include "platform/printer.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/errors.h"
#include "platform/screen.h"

namespace zd {

namespace {

std::string Reason() {
  return std::strerror(errno);
}

// Writes all of text to fd; false on failure (errno set).
bool WriteAll(int fd, const std::string& text) {
  size_t done = 0;
  while (done < text.size()) {
    ssize_t n = write(fd, text.data() + done, text.size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    done += static_cast<size_t>(n);
  }
  return true;
}

// The job as UTF-8, every line ended but perhaps the last.
std::string JobText(const std::vector<std::string>& lines, const char* lineEnd,
                    bool lastLineEnded) {
  std::string out;
  for (size_t i = 0; i < lines.size(); ++i) {
    out += Cp437ToUtf8(lines[i]);
    if (lastLineEnded || i + 1 < lines.size()) out += lineEnd;
  }
  return out;
}

std::string FirstLine(const std::string& text) {
  size_t start = text.find_first_not_of(" \r\n\t");
  if (start == std::string::npos) return "";
  size_t end = text.find_first_of("\r\n", start);
  return text.substr(start, end == std::string::npos ? std::string::npos : end - start);
}

}  // namespace

std::string SpoolerPrinter::FindSpooler() const {
  std::string path;
  if (searchPath_) {
    path = *searchPath_;
  } else if (const char* env = std::getenv("PATH")) {
    path = env;
  }
  size_t pos = 0;
  while (pos <= path.size()) {
    size_t end = path.find(':', pos);
    if (end == std::string::npos) end = path.size();
    std::string dir = path.substr(pos, end - pos);
    pos = end + 1;
    if (dir.empty()) continue;  // an empty entry would mean the working directory: skipped
    std::string candidate = dir + "/lp";
    struct stat st;
    if (stat(candidate.c_str(), &st) == 0 && S_ISREG(st.st_mode) &&
        access(candidate.c_str(), X_OK) == 0)
      return candidate;
  }
  return "";
}

void SpoolerPrinter::PrintJob(const std::vector<std::string>& lines, bool lastLineEnded) {
  std::string lp = FindSpooler();
  if (lp.empty()) {
    AppendToFile(JobText(lines, "\r\n", lastLineEnded));
  } else {
    Spool(lp, JobText(lines, "\n", lastLineEnded));
  }
}

void SpoolerPrinter::AppendToFile(const std::string& job) const {
  int fd = open(fileName_.c_str(), O_RDWR | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
  if (fd < 0) throw RunError(ErrorKind::kDevice, "Printer file " + fileName_ + ": " + Reason());
  // A job cut short (a full disk) is undone: the file keeps whole jobs only.
  struct stat before;
  const bool known = fstat(fd, &before) == 0 && S_ISREG(before.st_mode);
  // Each job starts on a line of its own, also after a job that left its last line open
  // (a printer would go on there; a file read by people should not run two reports into
  // one line).
  std::string text = job;
  if (known && before.st_size > 0) {
    char last = '\n';
    if (pread(fd, &last, 1, before.st_size - 1) == 1 && last != '\n') text = "\r\n" + text;
  }
  bool ok = WriteAll(fd, text);
  std::string why = ok ? "" : Reason();
  if (!ok && known) (void)!ftruncate(fd, before.st_size);
  if (close(fd) != 0 && ok) {
    ok = false;
    why = Reason();
  }
  if (!ok) throw RunError(ErrorKind::kDevice, "Printer file " + fileName_ + ": " + why);
}

void SpoolerPrinter::Spool(const std::string& lp, const std::string& job) const {
  // The job goes through an unlinked temporary file, so the spooler reads it at its own pace
  // and a spooler that stops early cannot break a pipe under us.
  std::FILE* in = std::tmpfile();
  if (!in) throw RunError(ErrorKind::kDevice, "Printer: no temporary file: " + Reason());
  int inFd = fileno(in);
  if (!WriteAll(inFd, job) || lseek(inFd, 0, SEEK_SET) != 0) {
    std::string why = Reason();
    std::fclose(in);
    throw RunError(ErrorKind::kDevice, "Printer: cannot hold the job: " + why);
  }
  int err[2];
  if (pipe(err) != 0) {
    std::string why = Reason();
    std::fclose(in);
    throw RunError(ErrorKind::kDevice, "Printer: " + why);
  }
  pid_t pid = fork();
  if (pid == 0) {
    int devNull = open("/dev/null", O_WRONLY);
    dup2(inFd, 0);
    if (devNull >= 0) dup2(devNull, 1);
    dup2(err[1], 2);
    close(err[0]);
    char* const argv[] = {const_cast<char*>("lp"), nullptr};
    execv(lp.c_str(), argv);
    const char* msg = "cannot start lp\n";
    ssize_t ignored = write(2, msg, std::strlen(msg));
    (void)ignored;
    _exit(127);
  }
  std::string failure = pid < 0 ? Reason() : "";
  close(err[1]);
  std::string errText;
  if (pid > 0) {
    char buf[512];
    for (;;) {
      ssize_t n = read(err[0], buf, sizeof buf);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) break;
      if (errText.size() < 4096) errText.append(buf, static_cast<size_t>(n));
    }
  }
  close(err[0]);
  std::fclose(in);
  if (pid < 0) throw RunError(ErrorKind::kDevice, "Printer: cannot start lp: " + failure);
  int status = 0;
  while (waitpid(pid, &status, 0) < 0) {
    if (errno != EINTR) throw RunError(ErrorKind::kDevice, "Printer: lp lost: " + Reason());
  }
  if (WIFEXITED(status) && WEXITSTATUS(status) == 0) return;
  std::string why = FirstLine(errText);
  if (why.empty()) {
    why = WIFEXITED(status) ? "lp ended with status " + std::to_string(WEXITSTATUS(status))
                            : "lp was stopped by signal " + std::to_string(WTERMSIG(status));
  }
  throw RunError(ErrorKind::kDevice, "Printer: " + why);
}

}  // namespace zd
