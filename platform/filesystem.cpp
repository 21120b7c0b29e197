// DOS paths on POSIX: separators, drive C: as the root, names matched whatever their letter
// case, replacement of files through a temporary file, renames that never replace.
#include "platform/filesystem.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <sys/statfs.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <set>
#include <unordered_map>

#include "platform/errors.h"
#include "platform/sha256.h"

namespace zd {
namespace {

char FoldCase(char c) {
  return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

bool SameIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (FoldCase(a[i]) != FoldCase(b[i])) return false;
  return true;
}

std::string Reason() {
  return std::strerror(errno);
}

[[noreturn]] void Fail(ErrorKind kind, const std::string& what) {
  throw RunError(kind, what);
}

// Drive prefix "X:" of a DOS path, or 0.
char DriveOf(std::string_view dosPath) {
  if (dosPath.size() >= 2 && dosPath[1] == ':' &&
      ((dosPath[0] >= 'A' && dosPath[0] <= 'Z') || (dosPath[0] >= 'a' && dosPath[0] <= 'z')))
    return dosPath[0];
  return 0;
}

void CheckDrive(char drive, std::string_view dosPath) {
  if (drive != 0 && drive != 'C' && drive != 'c')
    Fail(ErrorKind::kDriveNotReady,
         "Drive " + std::string(1, drive) + ": is not ready (" + std::string(dosPath) + ")");
}

bool EntryExists(const std::string& hostPath) {
  struct stat st;
  return lstat(hostPath.c_str(), &st) == 0;
}

std::string JoinHost(const std::string& dir, const std::string& name) {
  if (dir.empty()) return name;
  if (dir == "/") return "/" + name;
  return dir + "/" + name;
}

std::string FoldName(std::string_view name) {
  std::string folded(name);
  for (char& c : folded) c = FoldCase(c);
  return folded;
}

// The entry of a directory equal to the name when letter case is ignored, found by reading
// the whole directory; the smallest in byte order when there are several. Empty when there
// is none.
std::string ScanForCaseVariant(const std::string& dir, const std::string& name) {
  DIR* d = opendir(dir.c_str());
  if (d == nullptr) return {};
  std::string best;
  while (dirent* e = readdir(d)) {
    std::string_view entry(e->d_name);
    if (SameIgnoringCase(entry, name) && (best.empty() || entry < best)) best = entry;
  }
  closedir(d);
  return best;
}

// Names of recently searched directories, grouped by their case-folded form, kept up to
// date by inotify. Reading a directory of ten thousand charts takes milliseconds, and every
// new file needs the search (to be sure no other case of its name exists), so a batch of
// saves would otherwise grow quadratically. The kernel queues a change event before the
// call that made the change returns, so events drained at the start of each search cover
// every change made before it. On a queue overflow the index starts afresh; directories on
// network file systems, whose remote changes send no events, are always read.
class DirectoryIndex {
 public:
  static DirectoryIndex& Instance() {
    static DirectoryIndex index;
    return index;
  }

  std::string FindCaseVariant(const std::string& dir, const std::string& name) {
    if (fd_ < 0) return ScanForCaseVariant(dir, name);
    Drain();
    Entry* entry = Lookup(dir);
    if (entry == nullptr) return ScanForCaseVariant(dir, name);
    auto it = entry->names.find(FoldName(name));
    return it == entry->names.end() || it->second.empty() ? std::string() : *it->second.begin();
  }

 private:
  static constexpr size_t kMaxDirectories = 32;
  struct Entry {
    dev_t dev;
    ino_t ino;
    std::unordered_map<std::string, std::set<std::string>> names;  // folded -> actual
  };

  DirectoryIndex() { fd_ = inotify_init1(IN_NONBLOCK | IN_CLOEXEC); }
  ~DirectoryIndex() {
    if (fd_ >= 0) close(fd_);
  }

  void Forget(int wd) {
    entries_.erase(wd);
    inotify_rm_watch(fd_, wd);
  }
  void ForgetAll() {
    for (auto& [wd, entry] : entries_) inotify_rm_watch(fd_, wd);
    entries_.clear();
  }

  void Drain() {
    alignas(inotify_event) char buffer[65536];
    for (;;) {
      ssize_t n = read(fd_, buffer, sizeof buffer);
      if (n <= 0) {
        if (n < 0 && errno == EINTR) continue;
        if (n < 0 && errno != EAGAIN) ForgetAll();
        return;
      }
      for (ssize_t off = 0; off < n;) {
        auto* ev = reinterpret_cast<inotify_event*>(buffer + off);
        off += static_cast<ssize_t>(sizeof(inotify_event) + ev->len);
        if (ev->mask & IN_Q_OVERFLOW) {
          ForgetAll();
          continue;
        }
        auto it = entries_.find(ev->wd);
        if (it == entries_.end()) continue;
        if (ev->mask & (IN_IGNORED | IN_DELETE_SELF | IN_MOVE_SELF | IN_UNMOUNT)) {
          Forget(ev->wd);
          continue;
        }
        if (ev->len == 0) continue;
        std::string name(ev->name);
        auto& variants = it->second.names[FoldName(name)];
        if (ev->mask & (IN_CREATE | IN_MOVED_TO))
          variants.insert(name);
        else if (ev->mask & (IN_DELETE | IN_MOVED_FROM))
          variants.erase(name);
      }
    }
  }

  // The index of a directory, read and watched now when it is not yet; null when the
  // directory cannot be watched.
  Entry* Lookup(const std::string& dir) {
    struct stat st;
    if (stat(dir.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) return nullptr;
    for (auto& [wd, entry] : entries_)
      if (entry.dev == st.st_dev && entry.ino == st.st_ino) return &entry;

    struct statfs sfs;
    if (statfs(dir.c_str(), &sfs) != 0) return nullptr;
    switch (static_cast<unsigned long>(sfs.f_type)) {
      case 0x6969:      // NFS
      case 0xFF534D42:  // CIFS
      case 0xFE534D42:  // SMB2
      case 0x517B:      // SMB
      case 0x65735546:  // FUSE
      case 0x01021997:  // 9P
        return nullptr;
      default:
        break;
    }

    if (entries_.size() >= kMaxDirectories) ForgetAll();
    // The watch comes first, so that a change made while the directory is read sends an
    // event that is applied afterwards.
    int wd = inotify_add_watch(fd_, dir.c_str(),
                               IN_CREATE | IN_DELETE | IN_MOVED_FROM | IN_MOVED_TO |
                                   IN_DELETE_SELF | IN_MOVE_SELF | IN_ONLYDIR);
    if (wd < 0) return nullptr;
    struct stat watched;
    DIR* d = opendir(dir.c_str());
    if (d == nullptr || stat(dir.c_str(), &watched) != 0 || watched.st_dev != st.st_dev ||
        watched.st_ino != st.st_ino) {
      if (d != nullptr) closedir(d);
      if (entries_.find(wd) == entries_.end()) inotify_rm_watch(fd_, wd);
      return nullptr;
    }
    Entry& entry = entries_[wd];
    entry.dev = st.st_dev;
    entry.ino = st.st_ino;
    entry.names.clear();
    while (dirent* e = readdir(d)) entry.names[FoldName(e->d_name)].insert(e->d_name);
    closedir(d);
    return &entry;
  }

  int fd_ = -1;
  std::unordered_map<int, Entry> entries_;  // by watch descriptor
};

// The entry of a directory ("" is the current one) equal to the name when letter case is
// ignored; the smallest in byte order when there are several. Empty when there is none.
std::string FindCaseVariant(const std::string& dir, const std::string& name) {
  return DirectoryIndex::Instance().FindCaseVariant(dir.empty() ? "." : dir, name);
}

// Host directory part and file part of a host path.
void SplitHost(const std::string& host, std::string& dir, std::string& base) {
  size_t slash = host.rfind('/');
  if (slash == std::string::npos) {
    dir = ".";
    base = host;
  } else {
    dir = slash == 0 ? "/" : host.substr(0, slash);
    base = host.substr(slash + 1);
  }
}

bool WriteAll(int fd, std::string_view content) {
  const char* p = content.data();
  size_t left = content.size();
  while (left > 0) {
    ssize_t n = write(fd, p, left);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    p += n;
    left -= static_cast<size_t>(n);
  }
  return true;
}

// Opens a new, empty temporary file in the directory; its host path goes to tmpPath.
int CreateTemporary(const std::string& dir, std::string& tmpPath) {
  static unsigned counter = 0;
  for (int attempt = 0; attempt < 100; ++attempt) {
    tmpPath = JoinHost(dir == "." ? "" : dir, ".zd-" + std::to_string(getpid()) + "-" +
                                                  std::to_string(++counter) + ".tmp");
    int fd = open(tmpPath.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd >= 0 || errno != EEXIST) return fd;
  }
  errno = EEXIST;
  return -1;
}

// The process number of a temporary file's name ".zd-PID-N.tmp", or 0 for any other name.
long TemporaryOwner(const char* name) {
  const char* p = name;
  if (std::strncmp(p, ".zd-", 4) != 0) return 0;
  p += 4;
  long pid = 0;
  const char* digits = p;
  while (*p >= '0' && *p <= '9' && p - digits < 10) pid = pid * 10 + (*p++ - '0');
  if (p == digits || *p++ != '-') return 0;
  const char* counter = p;
  while (*p >= '0' && *p <= '9' && p - counter < 10) ++p;
  if (p == counter || std::strcmp(p, ".tmp") != 0 || pid > INT_MAX) return 0;
  return pid;
}

void SyncDirectory(const std::string& dir) {
  int fd = open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  fsync(fd);  // some file systems refuse it for directories; the file itself is on disk
  close(fd);
}

bool GlobMatch(std::string_view pattern, std::string_view name) {
  size_t p = 0, n = 0, starP = std::string_view::npos, starN = 0;
  while (n < name.size()) {
    if (p < pattern.size() && pattern[p] == '*') {
      starP = p++;
      starN = n;
    } else if (p < pattern.size() &&
               (pattern[p] == '?' || FoldCase(pattern[p]) == FoldCase(name[n]))) {
      ++p;
      ++n;
    } else if (starP != std::string_view::npos) {
      p = starP + 1;
      n = ++starN;
    } else {
      return false;
    }
  }
  while (p < pattern.size() && pattern[p] == '*') ++p;
  return p == pattern.size();
}

}  // namespace

std::string FileSystem::HostPath(std::string_view dosPath) const {
  if (dosPath.empty()) Fail(ErrorKind::kFileMissing, "No file name given");
  if (dosPath.find('\0') != std::string_view::npos)
    Fail(ErrorKind::kFileMissing, "Bad file name " + std::string(dosPath));
  char drive = DriveOf(dosPath);
  CheckDrive(drive, dosPath);
  std::string_view rest = drive ? dosPath.substr(2) : dosPath;
  bool absolute = !rest.empty() && IsPathSeparator(rest[0]);

  std::string host = absolute ? "/" : "";
  bool existing = true;  // every component so far exists, so the next one can be looked up
  size_t i = 0;
  while (i < rest.size()) {
    while (i < rest.size() && IsPathSeparator(rest[i])) ++i;
    size_t start = i;
    while (i < rest.size() && !IsPathSeparator(rest[i])) ++i;
    if (i == start) break;
    std::string name(rest.substr(start, i - start));
    if (existing && name != "." && name != "..") {
      if (!EntryExists(JoinHost(host, name))) {
        std::string variant = FindCaseVariant(host, name);
        if (variant.empty())
          existing = false;
        else
          name = variant;
      }
    }
    host = JoinHost(host, name);
  }
  return host.empty() ? "." : host;
}

namespace {

// The whole content of a host file; dosPath names it in the messages.
std::string ReadHostFile(const std::string& host, std::string_view dosPath) {
  int fd = open(host.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0)
    Fail(ErrorKind::kFileMissing, "Cannot open " + std::string(dosPath) + ": " + Reason());
  struct stat st;
  if (fstat(fd, &st) == 0 && S_ISDIR(st.st_mode)) {
    close(fd);
    Fail(ErrorKind::kFileMissing, "Cannot open " + std::string(dosPath) + ": it is a directory");
  }
  std::string content;
  if (S_ISREG(st.st_mode)) content.reserve(static_cast<size_t>(st.st_size));
  char buffer[65536];
  for (;;) {
    ssize_t n = read(fd, buffer, sizeof buffer);
    if (n == 0) break;
    if (n < 0) {
      if (errno == EINTR) continue;
      std::string why = Reason();
      close(fd);
      Fail(ErrorKind::kDevice, "Cannot read " + std::string(dosPath) + ": " + why);
    }
    content.append(buffer, static_cast<size_t>(n));
  }
  close(fd);
  return content;
}

}  // namespace

void FileSystem::UseInstallData(std::string folder, std::set<std::string> shipped) {
  installData_ = std::move(folder);
  shipped_ = std::move(shipped);
}

std::string FileSystem::InstalledInstead(std::string_view dosPath) const {
  if (installData_.empty() || dosPath.empty() || DriveOf(dosPath) != 0 ||
      dosPath.find_first_of(kPathSeparators) != std::string_view::npos ||
      dosPath.find('\0') != std::string_view::npos || dosPath == "." || dosPath == "..")
    return {};
  const std::string name(dosPath);
  std::string installed = JoinHost(installData_, name);
  if (!EntryExists(installed)) {
    const std::string variant = FindCaseVariant(installData_, name);
    if (variant.empty()) return {};
    installed = JoinHost(installData_, variant);
  }
  const std::string host = HostPath(dosPath);
  struct stat st;
  if (stat(host.c_str(), &st) != 0) return installed;
  // A copy that a version of ours put there and nobody changed counts as absent, so that
  // corrected data reaches old folders; a file the user edited is theirs and wins.
  constexpr off_t kLargestShipped = 16 << 20;
  if (!S_ISREG(st.st_mode) || st.st_size > kLargestShipped || shipped_.empty()) return {};
  const auto known = verdicts_.find(host);
  if (known != verdicts_.end() && known->second.device == st.st_dev &&
      known->second.inode == st.st_ino && known->second.size == st.st_size &&
      known->second.modified.tv_sec == st.st_mtim.tv_sec &&
      known->second.modified.tv_nsec == st.st_mtim.tv_nsec)
    return known->second.shipped ? installed : std::string();
  std::string content;
  try {
    content = ReadHostFile(host, dosPath);
  } catch (const RunError&) {
    return {};
  }
  const bool shipped = shipped_.count(Sha256Hex(content)) > 0;
  verdicts_[host] = {st.st_dev, st.st_ino, st.st_size, st.st_mtim, shipped};
  return shipped ? installed : std::string();
}

std::string FileSystem::ReadPath(std::string_view dosPath) const {
  const std::string installed = InstalledInstead(dosPath);
  return installed.empty() ? HostPath(dosPath) : installed;
}

bool FileSystem::Exists(std::string_view dosPath) const {
  if (dosPath.empty() || dosPath.find('\0') != std::string_view::npos) return false;
  return EntryExists(ReadPath(dosPath));
}

std::string FileSystem::ReadText(std::string_view dosPath) const {
  return ReadHostFile(ReadPath(dosPath), dosPath);
}

void FileSystem::WriteText(std::string_view dosPath, std::string_view content, bool sync) const {
  std::string host = HostPath(dosPath);
  std::string what = "Cannot write " + std::string(dosPath) + ": ";

  // A link is followed, so that the file it names is replaced, not the link.
  struct stat old;
  bool replacing = lstat(host.c_str(), &old) == 0;
  if (replacing && S_ISLNK(old.st_mode)) {
    char* real = realpath(host.c_str(), nullptr);
    if (real != nullptr) {
      host = real;
      std::free(real);
    }
    replacing = stat(host.c_str(), &old) == 0;
  }
  if (replacing && S_ISDIR(old.st_mode)) Fail(ErrorKind::kFileWrite, what + "it is a directory");

  std::string dir, base;
  SplitHost(host, dir, base);
  std::string tmp;
  int fd = CreateTemporary(dir, tmp);
  if (fd < 0) Fail(ErrorKind::kFileWrite, what + Reason());

  auto abandon = [&](const std::string& why) {
    if (fd >= 0) close(fd);
    unlink(tmp.c_str());
    Fail(ErrorKind::kFileWrite, what + why);
  };
  if (replacing && fchmod(fd, old.st_mode & 07777) != 0) abandon(Reason());
  if (!WriteAll(fd, content)) abandon(Reason());
  if (sync && fsync(fd) != 0) abandon(Reason());
  int closed = close(fd);
  fd = -1;
  if (closed != 0) abandon(Reason());
  if (rename(tmp.c_str(), host.c_str()) != 0) abandon(Reason());
  if (sync) SyncDirectory(dir);
}

int FileSystem::RemoveStaleTemporaries(std::string_view dosDir) const {
  std::string dir;
  try {
    dir = dosDir.empty() ? "." : HostPath(dosDir);
  } catch (const RunError&) {
    return 0;
  }
  DIR* d = opendir(dir.c_str());
  if (!d) return 0;
  int removed = 0;
  while (dirent* e = readdir(d)) {
    const long pid = TemporaryOwner(e->d_name);
    if (pid <= 0 || pid == getpid()) continue;
    // kill with signal 0 only asks whether the process exists (EPERM: it does, another
    // user's).
    if (kill(static_cast<pid_t>(pid), 0) == 0 || errno != ESRCH) continue;
    const std::string path = dir + "/" + e->d_name;
    struct stat st;
    if (lstat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) continue;
    if (unlink(path.c_str()) == 0) ++removed;
  }
  closedir(d);
  return removed;
}

void FileSystem::AppendText(std::string_view dosPath, std::string_view content) const {
  const std::string installed = InstalledInstead(dosPath);
  if (!installed.empty()) {
    // The first addition to an installed file: the working directory gets the whole file.
    WriteText(dosPath, ReadHostFile(installed, dosPath) + std::string(content));
    return;
  }
  std::string host = HostPath(dosPath);
  std::string what = "Cannot write " + std::string(dosPath) + ": ";
  int fd = open(host.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0666);
  if (fd < 0) Fail(ErrorKind::kFileWrite, what + Reason());
  // The content goes in one write where it can; a write cut short (a full disk) is undone,
  // so the file never keeps half a record.
  struct stat before;
  if (fstat(fd, &before) != 0) {
    std::string why = Reason();
    close(fd);
    Fail(ErrorKind::kFileWrite, what + why);
  }
  if (!WriteAll(fd, content)) {
    std::string why = Reason();
    if (S_ISREG(before.st_mode)) (void)!ftruncate(fd, before.st_size);
    close(fd);
    Fail(ErrorKind::kFileWrite, what + why);
  }
  if (close(fd) != 0) Fail(ErrorKind::kFileWrite, what + Reason());
}

void FileSystem::Rename(std::string_view fromDos, std::string_view toDos) const {
  std::string from = HostPath(fromDos);
  std::string to = HostPath(toDos);
  std::string what = "Cannot rename " + std::string(fromDos) + " to " + std::string(toDos) + ": ";
  struct stat st;
  if (lstat(from.c_str(), &st) != 0) Fail(ErrorKind::kFileMissing, what + Reason());
  // The new name is looked up whatever its letter case, so this also refuses a rename that
  // would only change the case of the name.
  if (EntryExists(to)) Fail(ErrorKind::kSameName, what + "the new name exists");

  if (renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return;
  if (errno == EEXIST) Fail(ErrorKind::kSameName, what + "the new name exists");
  if (errno != EINVAL && errno != ENOSYS && errno != ENOTSUP)
    Fail(ErrorKind::kFileWrite, what + Reason());

  // The file system cannot rename without replacing: a hard link under the new name fails
  // when the name is taken, and the old name is removed once the link exists.
  if (!S_ISDIR(st.st_mode)) {
    if (link(from.c_str(), to.c_str()) == 0) {
      if (unlink(from.c_str()) != 0) {
        std::string why = Reason();
        unlink(to.c_str());
        Fail(ErrorKind::kFileWrite, what + why);
      }
      return;
    }
    if (errno == EEXIST) Fail(ErrorKind::kSameName, what + "the new name exists");
    if (errno != EPERM && errno != ENOTSUP && errno != EOPNOTSUPP && errno != EMLINK)
      Fail(ErrorKind::kFileWrite, what + Reason());
  }
  // No hard links either: the test above is the only guard left.
  if (EntryExists(to)) Fail(ErrorKind::kSameName, what + "the new name exists");
  if (rename(from.c_str(), to.c_str()) != 0) Fail(ErrorKind::kFileWrite, what + Reason());
}

bool FileSystem::WildcardMatch(std::string_view pattern, std::string_view name) {
  if (GlobMatch(pattern, name)) return true;
  // "NAME.*" also stands for a name without an extension.
  if (pattern.size() >= 2 && pattern.substr(pattern.size() - 2) == ".*" &&
      name.find('.') == std::string_view::npos)
    return GlobMatch(pattern.substr(0, pattern.size() - 2), name);
  return false;
}

std::vector<std::string> FileSystem::Find(std::string_view dosPattern) const {
  char drive = DriveOf(dosPattern);
  CheckDrive(drive, dosPattern);
  size_t split = drive ? 2 : 0;
  for (size_t i = split; i < dosPattern.size(); ++i)
    if (IsPathSeparator(dosPattern[i])) split = i + 1;
  std::string_view dirPart = dosPattern.substr(0, split);
  std::string_view namePart = dosPattern.substr(split);
  if (namePart.empty()) return {};
  std::string dir = dirPart.empty() ? "." : HostPath(dirPart);

  DIR* d = opendir(dir.c_str());
  if (d == nullptr)
    Fail(ErrorKind::kFileMissing,
         "No such directory " + std::string(dirPart.empty() ? "." : dirPart) + ": " + Reason());
  std::vector<std::string> names;
  while (dirent* e = readdir(d)) {
    std::string_view name(e->d_name);
    if (name.empty() || name[0] == '.' || !WildcardMatch(namePart, name)) continue;
    bool plain = e->d_type == DT_REG;
    if (e->d_type == DT_LNK || e->d_type == DT_UNKNOWN) {
      struct stat st;
      plain = stat(JoinHost(dir, std::string(name)).c_str(), &st) == 0 && S_ISREG(st.st_mode);
    }
    if (plain) names.emplace_back(name);
  }
  closedir(d);
  return names;
}

std::string FileSystem::CurrentDirectoryOnDrive() const {
  std::string cwd(PATH_MAX, '\0');
  while (getcwd(cwd.data(), cwd.size()) == nullptr) {
    if (errno != ERANGE) Fail(ErrorKind::kDevice, "Cannot tell the current directory: " + Reason());
    cwd.resize(cwd.size() * 2);
  }
  cwd.resize(std::strlen(cwd.c_str()));
  std::string dos;
  for (size_t i = 1; i < cwd.size(); ++i) dos += cwd[i] == '/' ? '\\' : cwd[i];
  return dos;
}

std::string FileSystem::CurrentDirectory() const {
  return std::string(1, CurrentDrive()) + ":\\" + CurrentDirectoryOnDrive();
}

void FileSystem::SelectDrive(char letter) const {
  if (letter != 'C' && letter != 'c')
    Fail(ErrorKind::kDriveNotReady, "Drive " + std::string(1, letter) + ": is not ready");
}

void FileSystem::ChangeDirectory(std::string_view dosPath) const {
  std::string host = HostPath(dosPath);
  if (chdir(host.c_str()) != 0)
    Fail(ErrorKind::kFileMissing, "No such directory " + std::string(dosPath) + ": " + Reason());
}

bool FileSystem::DirectoryExists(std::string_view dosPath) const {
  if (dosPath.empty() || dosPath.find('\0') != std::string_view::npos) return false;
  char drive = DriveOf(dosPath);
  if (drive != 0 && drive != 'C' && drive != 'c') return false;
  std::string host = HostPath(dosPath);
  int here = open(".", O_PATH | O_DIRECTORY | O_CLOEXEC);
  if (here < 0) Fail(ErrorKind::kDevice, "Cannot note the current directory: " + Reason());
  bool entered = chdir(host.c_str()) == 0;
  if (entered && fchdir(here) != 0) {
    std::string why = Reason();
    close(here);
    Fail(ErrorKind::kDevice, "Cannot return to the current directory: " + why);
  }
  close(here);
  return entered;
}

std::string JoinPath(std::string_view dir, std::string_view name) {
  if (dir.empty()) return std::string(name);
  std::string s(dir);
  if (!IsPathSeparator(s.back())) s += '\\';
  return s + std::string(name);
}

}  // namespace zd
