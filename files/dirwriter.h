// Many files written into one directory, as a batch run saves thousands of chart files.
// A single save must read the whole directory to find a name whatever its letter case;
// here the directory's names are read once and kept, so each save costs the same however
// many files the directory holds.
#pragma once

#include <string>
#include <string_view>
#include <unordered_map>

#include "platform/filesystem.h"

namespace zd {

class DirectoryWriter {
 public:
  // dosDir "" is the working directory. Throws RunError when it cannot be read.
  DirectoryWriter(const FileSystem& fs, std::string_view dosDir);

  // Writes dosDir\name with the content, as FileSystem::WriteText does without its flush
  // to disk: the content goes to a temporary file beside it first, an existing file of
  // the name (whatever its letter case) is replaced only once the new one is complete, and
  // a new file is created with the name as given. Throws RunError kFileWrite.
  void WriteText(std::string_view name, std::string_view content);

 private:
  const FileSystem& fs_;
  std::string dosDir_, hostDir_;
  std::unordered_map<std::string, std::string> names_;  // folded to lower case -> on disk
};

}  // namespace zd
