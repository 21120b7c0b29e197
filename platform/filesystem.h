// The file system as the program speaks it: DOS paths ("\" or "/" separators, an optional
// drive letter, names found whatever their letter case) mapped onto the POSIX file system.
// Drive C: is the root; any other drive letter is a drive that is not ready.
// Every failure throws RunError (platform/errors.h).
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace zd {

class FileSystem {
 public:
  // The host path for a DOS path: the directory part resolved, each existing component
  // matched case-insensitively; a component that does not exist keeps the case it was given.
  // Throws kDriveNotReady for a drive other than C:.
  std::string HostPath(std::string_view dosPath) const;

  bool Exists(std::string_view dosPath) const;
  // Whole content of a text file. Throws kFileMissing (or kDriveNotReady).
  std::string ReadText(std::string_view dosPath) const;
  // Creates or replaces a file only once its new content is complete (temporary file beside
  // it, then rename). Throws kFileWrite with the reason; the old file is then untouched.
  void WriteText(std::string_view dosPath, std::string_view content) const;
  // Appends to a file, creating it when missing. Throws kFileWrite.
  void AppendText(std::string_view dosPath, std::string_view content) const;
  // Renames a file; never replaces an existing one (throws kSameName). Throws kFileMissing.
  void Rename(std::string_view fromDos, std::string_view toDos) const;

  // Plain files in the directory of the pattern whose names match its last component
  // (* and ? wildcards, letter case ignored), in directory order. Names only.
  std::vector<std::string> Find(std::string_view dosPattern) const;

  // The current directory in DOS form ("C:\HOME\USER"), and the current drive letter.
  std::string CurrentDirectory() const;
  char CurrentDrive() const { return 'C'; }
  // Makes a directory current. Throws kDriveNotReady or kFileMissing.
  void ChangeDirectory(std::string_view dosPath) const;
  // The directory test: true when the directory can be made current (then returns to the
  // directory that was current before).
  bool DirectoryExists(std::string_view dosPath) const;
};

}  // namespace zd
