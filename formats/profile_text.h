#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "formats/file_names.h"

namespace travo {

inline constexpr int kProfileOptionCount = 9;
// How many choices options 3 to 9 have (1 is the first); 0 for the number
// options 1 and 2 and for option 8, whose choices are the key tables found.
inline constexpr std::array<int, kProfileOptionCount + 1> kProfileChoices = {0, 0, 0, 2, 2, 2, 3, 7, 0, 2};

// What a user profile keeps, with the values of a new user.
struct UserProfile {
  std::array<std::int16_t, kProfileOptionCount + 1> options{0, 1, 25, 1, 1, 1, 1, 1, 1, 1};  // indices 1 to 9
  float flashSpeed = 50;
  std::string listFileName{kNoFileName};
  std::int16_t loadWordSize = 0;
};

// The twelve lines of a user profile: options 1 to 9, the flash speed, the
// list file name and the word size, each line ended by CR LF.
std::string ProfileText(const UserProfile& profile);

// Reads the twelve fields of a profile into `profile`. A field that is missing
// or not a number keeps the value it had; the rest of the file is ignored, and
// so is the rest of a line longer than 255 bytes. A list name that is no list
// file name becomes kNoFileName; a choice outside its option's range becomes the
// nearest one (option 8 is never below 1).
void ApplyProfileText(UserProfile& profile, std::string_view bytes);

}  // namespace travo
