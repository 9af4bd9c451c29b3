#pragma once

#include <optional>
#include <string>

namespace travo {

// Where the installed samples are from the executable's folder (the build
// gives it: relative, or absolute when a packager put them elsewhere).
inline constexpr const char* kInstalledSamplesFolder = TRAVO_SAMPLES_FOLDER;

// The sample lists shipped with the program for an executable in
// `executableFolder`: kInstalledSamplesFolder once installed, the build
// folder's samples/ beside it; nothing when in neither.
std::optional<std::string> FindSamplesFolder(const std::string& executableFolder);

// Makes the user's own folder on its first start, filled with copies of the
// regular files in `samples` (none when that is empty). A first start is one
// that finds no folder, or a folder with no file in it (at most folders, such
// as the samples/ an earlier install put there): a folder that holds a file
// is never touched. The copies are made in a temporary folder first, so a
// start that fails half-way leaves no half-seeded folder. The user's folder
// may be neither the samples' folder nor inside it. False with `problem`
// (one line) when it cannot be made.
bool PrepareHomeFolder(const std::string& folder, const std::string& samples, std::string& problem);

}  // namespace travo
