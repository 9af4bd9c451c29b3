#pragma once

#include <string>
#include <string_view>

#include "context/program_state.h"
#include "formats/profile_text.h"

namespace travo {

// The profile text of what the state saves.
std::string ProfileText(const ProgramState& state);

// Reads a profile's text over what the state saves (as the text reader
// reads it over a profile); option 8 is kept to the key tables found.
void ApplyProfileText(ProgramState& state, std::string_view bytes);

}  // namespace travo
