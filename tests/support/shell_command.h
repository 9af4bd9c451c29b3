#pragma once

#include <string>
#include <utility>

namespace travo::testing {

// What a shell command prints on standard output, and its exit status (-1
// when it did not exit).
std::pair<std::string, int> RunShellCommand(const std::string& command);

}  // namespace travo::testing
