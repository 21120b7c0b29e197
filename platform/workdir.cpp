#include "platform/workdir.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstring>

namespace zd {
namespace {

std::string Lower(std::string_view s) {
  std::string out(s);
  for (char& c : out)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return out;
}

std::vector<std::string> Names(const std::string& dir) {
  std::vector<std::string> names;
  if (DIR* d = opendir(dir.c_str())) {
    while (dirent* e = readdir(d)) {
      std::string name = e->d_name;
      if (name != "." && name != "..") names.push_back(name);
    }
    closedir(d);
  }
  std::sort(names.begin(), names.end());
  return names;
}

std::string Reason() {
  return std::strerror(errno);
}

bool WriteAll(int fd, const char* data, size_t size) {
  while (size > 0) {
    const ssize_t n = write(fd, data, size);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    data += n;
    size -= static_cast<size_t>(n);
  }
  return true;
}

// Copies one file to `target` through a temporary file in the same folder. Returns false
// with *error on a failure; a target that exists already counts as success (not copied).
bool CopyNew(const std::string& source, const std::string& folder, const std::string& name,
             bool& made, std::string& error) {
  made = false;
  const std::string target = folder + "/" + name;
  const int in = open(source.c_str(), O_RDONLY | O_CLOEXEC);
  if (in < 0) {
    error = source + ": " + Reason();
    return false;
  }
  struct stat st;
  fstat(in, &st);
  std::string temp = folder + "/." + name + ".XXXXXX";
  const int out = mkostemp(temp.data(), O_CLOEXEC);
  if (out < 0) {
    error = folder + ": " + Reason();
    close(in);
    return false;
  }
  bool ok = true;
  char buf[65536];
  for (;;) {
    const ssize_t n = read(in, buf, sizeof buf);
    if (n == 0) break;
    if (n < 0) {
      if (errno == EINTR) continue;
      error = source + ": " + Reason();
      ok = false;
      break;
    }
    if (!WriteAll(out, buf, static_cast<size_t>(n))) {
      error = target + ": " + Reason();
      ok = false;
      break;
    }
  }
  // The user owns the copy and may change it (the settings are rewritten by the program).
  if (ok) fchmod(out, (st.st_mode & 0666) | 0600);
  if (close(out) != 0 && ok) {
    error = target + ": " + Reason();
    ok = false;
  }
  close(in);
  if (ok) {
    if (link(temp.c_str(), target.c_str()) == 0) {
      made = true;
    } else if (errno != EEXIST) {
      error = target + ": " + Reason();
      ok = false;
    }
  }
  unlink(temp.c_str());
  return ok;
}

}  // namespace

std::string ExecutableFolder() {
  char buf[PATH_MAX];
  const ssize_t n = readlink("/proc/self/exe", buf, sizeof buf - 1);
  if (n <= 0) return "";
  std::string path(buf, static_cast<size_t>(n));
  const size_t slash = path.rfind('/');
  return slash == std::string::npos ? "" : path.substr(0, slash == 0 ? 1 : slash);
}

bool HasEntryIgnoringCase(const std::string& dir, std::string_view name) {
  const std::string wanted = Lower(name);
  for (const std::string& n : Names(dir))
    if (Lower(n) == wanted) return true;
  return false;
}

bool IsDirectory(const std::string& path) {
  struct stat st;
  return !path.empty() && stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool MakeDirectories(const std::string& path, std::string& error) {
  if (IsDirectory(path)) return true;
  for (size_t at = 1; at <= path.size(); ++at) {
    if (at < path.size() && path[at] != '/') continue;
    const std::string part = path.substr(0, at);
    if (IsDirectory(part)) continue;
    if (mkdir(part.c_str(), 0700) != 0 && errno != EEXIST) {
      error = part + ": " + Reason();
      return false;
    }
  }
  if (!IsDirectory(path)) {
    error = path + ": not a directory";
    return false;
  }
  return true;
}

bool SeedMissingFiles(const std::string& from, const std::string& to,
                      std::vector<std::string>& copied, std::string& error) {
  std::vector<std::string> present;
  for (const std::string& n : Names(to)) present.push_back(Lower(n));
  for (const std::string& name : Names(from)) {
    if (name[0] == '.') continue;
    const std::string source = from + "/" + name;
    struct stat st;
    if (stat(source.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) continue;
    if (std::find(present.begin(), present.end(), Lower(name)) != present.end()) continue;
    bool made = false;
    if (!CopyNew(source, to, name, made, error)) return false;
    if (made) copied.push_back(name);
  }
  return true;
}

}  // namespace zd
