#include "platform/posix/drive_folders.h"

namespace travo {
namespace {

bool IsAbsolute(const char* path) { return path != nullptr && path[0] == '/'; }

}  // namespace

std::string HomeDataFolder(const LookUpVariable& lookUp) {
  // A relative XDG_DATA_HOME is invalid and is ignored, as the base directory rules say.
  if (const char* data = lookUp("XDG_DATA_HOME"); IsAbsolute(data)) return std::string(data) + "/travo";
  if (const char* home = lookUp("HOME"); IsAbsolute(home)) return std::string(home) + "/.local/share/travo";
  return {};
}

DriveFolders ChooseDriveFolders(bool home, const LookUpVariable& lookUp,
                                const std::string& workingDirectory) {
  DriveFolders drives;
  for (std::size_t i = 0; i < drives.folders.size(); ++i) {
    const std::string variable = std::string("TRAVO_DRIVE_") + static_cast<char>('A' + i);
    if (const char* value = lookUp(variable.c_str()); value != nullptr && value[0] != '\0') {
      drives.folders[i] = value;
      drives.sources[i] = variable;
    } else {
      drives.sources[i] = "not set: " + variable;
    }
  }
  if (home) {
    drives.folders[2] = HomeDataFolder(lookUp);
    drives.sources[2] = drives.folders[2].empty() ? "--home, but neither XDG_DATA_HOME nor HOME is set"
                                                  : "--home: made on the first start with the sample lists";
  } else if (drives.folders[2].empty()) {
    drives.folders[2] = workingDirectory;
    drives.sources[2] = "the working directory";
  }
  return drives;
}

std::string DescribeDrives(const DriveFolders& drives) {
  std::string text;
  for (std::size_t i = 0; i < drives.folders.size(); ++i) {
    text += "  ";
    text += static_cast<char>('A' + i);
    text += ":  ";
    text += drives.folders[i].empty() ? "not ready" : drives.folders[i];
    text += "  (" + drives.sources[i] + ")\n";
  }
  return text;
}

}  // namespace travo
