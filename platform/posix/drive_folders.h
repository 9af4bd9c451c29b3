#pragma once

#include <array>
#include <functional>
#include <string>

namespace travo {

// The folders of drives A: to F: for one start of the program, and where
// each came from, for the drives themselves and for `travo --help`.
struct DriveFolders {
  std::array<std::string, 6> folders;  // empty: the drive is not ready
  std::array<std::string, 6> sources;
};

// The environment variable of that name, or null (std::getenv in the program).
using LookUpVariable = std::function<const char*(const char*)>;

// The user's own folder for a start from the desktop: $XDG_DATA_HOME/travo,
// else $HOME/.local/share/travo; empty when neither is an absolute folder.
std::string HomeDataFolder(const LookUpVariable& lookUp);

// TRAVO_DRIVE_A to TRAVO_DRIVE_F; C: is the working directory unless
// TRAVO_DRIVE_C says otherwise, or HomeDataFolder whatever it says when
// `home` (the command line outranks the environment).
DriveFolders ChooseDriveFolders(bool home, const LookUpVariable& lookUp, const std::string& workingDirectory);

// One line per drive, "  C:  FOLDER  (SOURCE)".
std::string DescribeDrives(const DriveFolders& drives);

}  // namespace travo
