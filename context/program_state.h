#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

#include "formats/alt_key_text.h"

namespace travo {

// The nine setup options by their place in `options`, which is also their
// line in a user profile.
enum class Option : std::size_t {
  kStartingWord = 1,
  kEndingWord = 2,
  kLetterCase = 3,
  kHelpLine = 4,
  kFlashWord = 5,
  kCorrectAnswer = 6,
  kDataDrive = 7,
  kAlternateKeys = 8,
  kAlphabetize = 9,
};
inline constexpr int kOptionCount = 9;

// The one program-wide record of settings and status values.
struct ProgramState {
  std::int16_t& option(Option which) { return options[static_cast<std::size_t>(which)]; }
  std::int16_t option(Option which) const { return options[static_cast<std::size_t>(which)]; }

  float wordCapacity = 0;
  bool noSnowOutput = false;
  std::int16_t videoMode = 3;
  std::string colourFileLetter = "Y";
  bool coloursChanged = false;
  std::string noticeLine;
  std::string userName;
  std::array<std::int16_t, 10> options{0, 1, 25, 1, 1, 1, 1, 1, 1, 1};  // indices 1 to 9
  bool answerLowercase = false;
  bool helpLineOn = true;
  bool flashAlternate = false;
  bool alphabetize = false;
  std::string dataDrive;
  float flashSpeed = 50;
  std::string listFileName = "NONE";
  std::int16_t loadWordSize = 0;
  bool listModified = false;
  bool listNeedsSort = true;
  std::int16_t drillFirst = 0;
  std::int16_t drillLast = 0;
  float drillStartTime = 0;
  std::array<std::string, 11> altFileNames{"", "NONE"};  // indices 1 to 10
  std::int16_t altFileCount = 1;
  std::array<AltKeyEntry, 21> altKeyTable{};  // indices 1 to 20
  std::int16_t altKeyCount = 0;
  std::string menuChoice = "U";
  // The last failure the error handler took (0 after 52 and 62). The handler
  // alone writes it; a caller sees the number UnderErrorHandler returns.
  std::int16_t lastError = 0;
};

// Recomputes the flags derived from the options.
void ApplyOptionFlags(ProgramState& state);

}  // namespace travo
