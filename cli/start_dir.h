// The working directory of the workstation: the current directory when it holds zd2.arr,
// else the user's data folder seeded from the installation data, or the one -C DIR names.
#pragma once

#include <string>
#include <vector>

namespace zd {

struct StartDirectoryInputs {
  std::string chosen;                 // -C DIR; empty when not given
  std::string current = ".";          // the current directory
  std::string xdgDataHome;            // $XDG_DATA_HOME (used only when absolute)
  std::string home;                   // $HOME
  std::vector<std::string> dataDirs;  // where the installation data may lie, best first
};

struct StartDirectory {
  bool ok = false;
  std::string path;                 // the working directory to change to
  std::string installData;          // the installation data used for seeding, or empty
  std::vector<std::string> copied;  // installation files copied into path
  std::string message;              // a line for standard error (without line end), or empty
  bool refusedChoice = false;       // -C DIR named no directory (a refused command line)
};

// Chooses the directory, creates it when it is the data folder, and copies into it every
// installation file it lacks (never into the current directory, which is the user's own).
// The message says which directory is used when it is not the current one; on a failure
// ok is false and the message says why.
StartDirectory PrepareStartDirectory(const StartDirectoryInputs& in);

// The inputs of the running program: its environment and the installation folders.
StartDirectoryInputs StartDirectoryInputsOfProcess(const std::string& chosen);

}  // namespace zd
