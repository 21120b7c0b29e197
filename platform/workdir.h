// The host directories of an installed program: where its installation data lies, and the
// copying of that data into a working directory that lacks some of it.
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

// Copies into `to` every plain file of `from` that `to` lacks (names compared with letter
// case ignored). A file already in `to` is never touched; each copy appears complete or
// not at all (written beside under a temporary name, then linked into place, which fails
// rather than replaces if a file of that name appeared meanwhile). The copied names go to
// *copied, in name order. False with *error naming the file and the reason on a failure;
// files copied before it stay.
bool SeedMissingFiles(const std::string& from, const std::string& to,
                      std::vector<std::string>& copied, std::string& error);

}  // namespace zd
