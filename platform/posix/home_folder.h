#pragma once

#include <optional>
#include <string>

namespace travo {

// The sample lists shipped with the program for an executable in
// `executableFolder`: PREFIX/share/travo/samples once installed, the
// build folder's samples/ beside it; nothing when in neither.
std::optional<std::string> FindSamplesFolder(const std::string& executableFolder);

// Makes the user's own folder on its first use, filled with copies of the
// regular files in `samples` (none when that is empty). The copies are made
// in a temporary folder that is then renamed into place, so a start that
// fails half-way leaves no half-seeded folder, and a folder that exists is
// never touched. False with `problem` (one line) when it cannot be made.
bool PrepareHomeFolder(const std::string& folder, const std::string& samples, std::string& problem);

}  // namespace travo
