#pragma once

#include <string>
#include <string_view>

#include "context/program_state.h"
#include "formats/profile_text.h"

namespace travo {

// The profile text of the state's profile fields.
std::string ProfileText(const ProgramState& state);

// Reads a profile's text over the state's profile fields (as the text reader
// reads it over a profile).
void ApplyProfileText(ProgramState& state, std::string_view bytes);

}  // namespace travo
