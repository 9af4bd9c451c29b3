#include "travo/users/profile_file.h"

namespace travo {

std::string ProfileText(const ProgramState& state) { return ProfileText(state.saved); }

void ApplyProfileText(ProgramState& state, std::string_view bytes) { ApplyProfileText(state.saved, bytes); }

}  // namespace travo
