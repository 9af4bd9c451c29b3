#include "context/program_state.h"

namespace travo {

void ApplyOptionFlags(ProgramState& state) {
  const auto& options = state.options;
  state.answerLowercase = options[3] == 2;
  state.helpLineOn = options[4] != 2;
  state.flashAlternate = options[5] == 2;
  state.alphabetize = options[9] == 2;
  state.dataDrive.clear();
  // Only A to F exist; a hand-edited profile may hold anything.
  if (options[7] > 1 && options[7] <= 7) {
    state.dataDrive = std::string(1, static_cast<char>(options[7] + 63)) + ":";
  }
}

}  // namespace travo
