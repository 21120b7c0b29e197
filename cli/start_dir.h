// The working directory of the workstation and the installation data it reads.
//
// The working directory is -C DIR when given; else the current directory when it holds a
// file of the program's own (zd.ini, zd2.arr, zodiora.conf or towns2.nec, any letter
// case); else the user's data folder ${XDG_DATA_HOME:-$HOME/.local/share}/zodiora, created
// empty. Nothing is copied into it: the files a user never edits are read from the
// installation data folder whenever the working directory lacks them, and the working
// directory gets only what the program writes (settings, preferences, an added town,
// charts, batch files, documents).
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
  std::string path;             // the working directory to change to
  std::string installData;      // the installation data folder, or empty when none is found
  std::string message;          // a line for standard error (without line end), or empty
  bool refusedChoice = false;   // -C DIR named no directory (a refused command line)
};

// Chooses the directory (creating the data folder when it is the one) and finds the
// installation data. The message says which directory is used when it is the data folder;
// on a failure ok is false and the message says why.
StartDirectory PrepareStartDirectory(const StartDirectoryInputs& in);

// The inputs of the running program: its environment and the installation folders
// ($ZODIORA_DATA when set, then the data folder beside the program's bin/, then the one of
// the configured prefix).
StartDirectoryInputs StartDirectoryInputsOfProcess(const std::string& chosen);

}  // namespace zd
