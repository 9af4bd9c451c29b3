#include "travo/users/profile_file.h"

#include <algorithm>

namespace travo {

std::string ProfileText(const ProgramState& state) { return ProfileText(state.saved); }

void ApplyProfileText(ProgramState& state, std::string_view bytes) {
  ApplyProfileText(state.saved, bytes);
  // The key tables found at the start are option 8's choices.
  auto& keyTable = state.saved.options[static_cast<std::size_t>(Option::kAlternateKeys)];
  keyTable = static_cast<std::int16_t>(std::clamp<int>(keyTable, 1, std::max<int>(state.altFileCount, 1)));
}

}  // namespace travo
