#pragma once

#include <string>
#include <string_view>

#include "context/program_state.h"

namespace travo {

// The twelve lines of a user profile: options 1 to 9, the flash speed, the
// list file name and the word size, each line ended by CR LF.
std::string ProfileText(const ProgramState& state);

// Reads the twelve fields of a profile into `state`. A field that is missing
// or not a number keeps the value it had; the rest of the file is ignored.
void ApplyProfileText(ProgramState& state, std::string_view bytes);

// True for a name that stays inside its folder: no drive, no directory.
bool IsPlainFileName(std::string_view name);

}  // namespace travo
