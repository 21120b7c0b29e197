// The file system as the program speaks it: DOS paths ("\" or "/" separators, an optional
// drive letter, names found whatever their letter case) mapped onto the POSIX file system.
// Drive C: is the root; any other drive letter is a drive that is not ready.
// Every failure throws RunError (platform/errors.h) with a reason that names the file.
//
// Path forms: "C:\A\B" and "\A\B" start at the root; "A\B" and "C:A\B" start at the current
// directory; "C:" alone is the current directory. Each existing component is matched with
// ASCII letter case ignored (an exact match wins; among several case variants the one
// smallest in byte order is taken); a component that does not exist keeps the case it was
// given, so a new file is created with the name as typed.
#pragma once

#include <sys/types.h>

#include <ctime>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace zd {

// The path separators of a DOS path: "\" and "/" alike.
inline constexpr std::string_view kPathSeparators = "\\/";
constexpr bool IsPathSeparator(char c) {
  return c == '\\' || c == '/';
}

// dir + "\" + name, without doubling a final separator; an empty dir gives the name alone
// (the working directory); a bare drive "C:" stands for its root.
std::string JoinPath(std::string_view dir, std::string_view name);

class FileSystem {
 public:
  // The installation data: a bare file name (no folder, no drive) that the working directory
  // lacks, or holds as an unchanged copy of a version we shipped (its SHA-256, as hex, in
  // `shipped`), is read from the host folder `folder` instead (Exists and ReadText). Writes
  // always go to the working directory; AppendText to such a name first takes the installed
  // file's content, so the working copy holds it with the new line. Unset: no fallback.
  void UseInstallData(std::string folder, std::set<std::string> shipped);

  // The host path for a DOS path, resolved as described above. Relative DOS paths give
  // relative host paths. Throws kDriveNotReady for a drive other than C:, kFileMissing for
  // an empty path or one holding a NUL character.
  std::string HostPath(std::string_view dosPath) const;

  // True when a file or directory of that name exists.
  bool Exists(std::string_view dosPath) const;
  // Whole content of a file, bytes unchanged. Throws kFileMissing when it cannot be opened,
  // kDevice when reading fails.
  std::string ReadText(std::string_view dosPath) const;
  // Creates or replaces a file only once its new content is complete: a temporary file
  // beside it is written, flushed to disk (unless sync is false) and renamed over it. An
  // existing file keeps its name and permissions. Throws kFileWrite with the reason; the
  // old file is then untouched and no temporary file is left.
  // sync = false skips the flush to disk (for bulk saves; the replace stays atomic, only a
  // power cut right after it could lose the new content).
  void WriteText(std::string_view dosPath, std::string_view content, bool sync = true) const;
  // Removes the temporary files WriteText left in a directory (its DOS path; empty: the
  // working directory) when a process was killed while writing: the plain files named
  // ".zd-PID-N.tmp" whose process no longer runs. Files of a running process (another
  // instance's, or this one's) are kept; failures are ignored. Returns how many went.
  int RemoveStaleTemporaries(std::string_view dosDir) const;
  // Appends to a file, creating it when missing. Throws kFileWrite.
  void AppendText(std::string_view dosPath, std::string_view content) const;
  // Renames a file or directory. Never replaces an existing entry, whatever its letter case
  // (throws kSameName); the final step is atomic where the file system allows it. Throws
  // kFileMissing when the old name does not exist, kFileWrite for other refusals.
  void Rename(std::string_view fromDos, std::string_view toDos) const;

  // Plain files (regular files, or links to them) in the directory of the pattern whose
  // names match its last component, in the order the directory lists them (no sorting).
  // Wildcards: * any run of characters, ? any one character, letter case ignored; a pattern
  // ending in ".*" also matches names without a dot ("*.*" matches every name). Names
  // beginning with a dot are hidden and not returned. Names only. A pattern whose last
  // component is empty (ending in "\") matches nothing. Throws kFileMissing when the
  // directory does not exist.
  std::vector<std::string> Find(std::string_view dosPattern) const;
  // True when the name matches the wildcard pattern by the rules of Find.
  static bool WildcardMatch(std::string_view pattern, std::string_view name);

  // The current directory in DOS form, letter case as on disk ("C:\home\user", "C:\" at
  // the root), and the current drive letter.
  std::string CurrentDirectory() const;
  char CurrentDrive() const { return 'C'; }
  // The current directory of the current drive without the drive and the leading "\"
  // ("home\user"; empty at the root).
  std::string CurrentDirectoryOnDrive() const;
  // Makes a drive current: C (either case) is accepted and changes nothing; any other
  // letter throws kDriveNotReady.
  void SelectDrive(char letter) const;
  // Makes a directory current. Throws kDriveNotReady or kFileMissing.
  void ChangeDirectory(std::string_view dosPath) const;
  // The directory test: true when the directory can be made current; the directory that
  // was current before is current again afterwards. False for another drive.
  bool DirectoryExists(std::string_view dosPath) const;

 private:
  // The host path a read of the DOS path opens: the working directory's file, or the
  // installation's by the rule of UseInstallData.
  std::string ReadPath(std::string_view dosPath) const;
  // The installation's file of that bare name when the working directory's counts as absent
  // (missing, or an unchanged shipped copy); empty otherwise.
  std::string InstalledInstead(std::string_view dosPath) const;

  std::string installData_;
  std::set<std::string> shipped_;
  // Whether a working-directory file is an unchanged shipped copy, kept per host path with
  // the file's identity, so that a file read again and again (zd2.arr at every main-screen
  // drawing, the gazetteer at every lookup) is hashed once until it changes.
  struct CopyVerdict {
    dev_t device;
    ino_t inode;
    off_t size;
    timespec modified;
    bool shipped;
  };
  mutable std::map<std::string, CopyVerdict> verdicts_;
};

}  // namespace zd
