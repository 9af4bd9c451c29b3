#include "travo/users/profile_file.h"

namespace travo {

namespace {

static_assert(kProfileOptionCount == kOptionCount);

UserProfile ProfileOf(const ProgramState& state) {
  return UserProfile{state.options, state.flashSpeed, state.listFileName, state.loadWordSize};
}

}  // namespace

std::string ProfileText(const ProgramState& state) { return ProfileText(ProfileOf(state)); }

void ApplyProfileText(ProgramState& state, std::string_view bytes) {
  UserProfile profile = ProfileOf(state);
  ApplyProfileText(profile, bytes);
  state.options = profile.options;
  state.flashSpeed = profile.flashSpeed;
  state.listFileName = profile.listFileName;
  state.loadWordSize = profile.loadWordSize;
}

}  // namespace travo
