// The host directories of an installed program: where it lies, and the folders it works in.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace zd {

// The folder holding the running program (from /proc/self/exe), empty when unknown.
std::string ExecutableFolder();

// True when `dir` holds an entry named `name`, letter case ignored (as the program's file
// system finds names).
bool HasEntryIgnoringCase(const std::string& dir, std::string_view name);

// True when `path` is an existing directory.
bool IsDirectory(const std::string& path);

// Creates `path` and any missing parents (mode 0700, as for a user's data folder). False
// with *error naming the folder and the reason when it cannot.
bool MakeDirectories(const std::string& path, std::string& error);

}  // namespace zd
