#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace travo::testing {

inline constexpr std::uint64_t kTerabyte = std::uint64_t{1} << 40;

// Makes `path` a file of `length` bytes that holds `pieces` (offset, bytes)
// and holes everywhere else. Returns "" when done, else why the folder's file
// system cannot hold it (no files that large, or holes it does not report),
// for the test to skip with.
std::string MakeSparseFile(const std::string& path, std::uint64_t length,
                           const std::vector<std::pair<std::uint64_t, std::string>>& pieces);

}  // namespace travo::testing
