#pragma once

#include <string>
#include <string_view>

#include "context/program_state.h"

namespace travo {

// The twelve lines of a user profile: options 1 to 9, the flash speed, the
// list file name and the word size, each line ended by CR LF.
std::string ProfileText(const ProgramState& state);

// Reads the twelve fields of a profile into `state`. A field that is missing
// or not a number keeps the value it had; the rest of the file is ignored, and
// so is the rest of a line longer than 255 bytes. A list name that is no list
// file name becomes "NONE".
void ApplyProfileText(ProgramState& state, std::string_view bytes);

// True for a list file name as the program saves one: one to eight
// characters with no drive, folder or dot, then ".LST".
bool IsListFileName(std::string_view name);

}  // namespace travo
