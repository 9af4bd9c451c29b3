#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "context/window_slot.h"
#include "key/read_key.h"

namespace travo {

struct System;

// What the list-file picker and the user picker share.

// Entries 1 to `count` of `names` get the names (without extension, padded to
// 16) of the files in `drive` with `extension`, at most 1000. Names a cell
// cannot show whole, or that would open another file when picked, are left
// out. False when the drive is not ready.
bool FindPickerNames(System& sys, std::string_view drive, std::string_view extension,
                     std::vector<std::string>& names, int& count);

// "Use the arrow keys (...) to move <what>....Press [Enter] to load file or [Esc] to abort..".
std::string PickerArrowHelp(std::string_view what);

}  // namespace travo
