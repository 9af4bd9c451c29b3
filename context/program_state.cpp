#include "context/program_state.h"

namespace travo {

void ApplyOptionFlags(ProgramState& state) {
  state.answerLowercase = state.option(Option::kLetterCase) == 2;
  state.helpLineOn = state.option(Option::kHelpLine) != 2;
  state.flashAlternate = state.option(Option::kFlashWord) == 2;
  state.alphabetize = state.option(Option::kAlphabetize) == 2;
  state.dataDrive.clear();
  // Only A to F exist; a hand-edited profile may hold anything.
  const int drive = state.option(Option::kDataDrive);
  if (drive > 1 && drive <= 7) state.dataDrive = std::string(1, static_cast<char>(drive + 63)) + ":";
}

}  // namespace travo
