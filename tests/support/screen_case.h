#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace travo::testing {

// The case folders under `root`: every <area>/<case> folder that holds a
// `keys` file, in name order.
std::vector<std::filesystem::path> FindScreenCases(const std::filesystem::path& root);

// "load_list/picker_lists_sorted" as a test name: "load_list__picker_lists_sorted".
std::string ScreenCaseName(const std::filesystem::path& root, const std::filesystem::path& folder);

// Plays the case in `folder` from start-up on a virtual machine and checks
// the screen the program leaves when the keys run out against the case's
// `screen`, `attrs` and `expect` files. Gives back one readable report per
// failed check; none when the case passes. With `update`, a screen or attrs
// file that differs is written beside the expected one as *.actual (and
// still reported), so that nothing changes without a look at the diff.
std::vector<std::string> PlayScreenCase(const std::filesystem::path& folder, bool update);

}  // namespace travo::testing
