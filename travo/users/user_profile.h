#pragma once

#include <cstdint>

namespace travo {

struct System;

// Writes the current user's profile; nothing without a user.
void SaveUserProfile(System& sys);
// Applies the defaults, then reads the profile of userName (asking whether to
// create a user that has none).
void LoadUserProfile(System& sys);
// The User File sequence of the main menu.
void ChooseUser(System& sys);

}  // namespace travo
