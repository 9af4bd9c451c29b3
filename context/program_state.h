#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

#include "formats/alt_key_text.h"
#include "formats/profile_text.h"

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
inline constexpr int kOptionCount = kProfileOptionCount;

// The one program-wide record of settings and status values: what a user
// profile saves, kept apart from what start-up finds for the run and from
// what one screen passes to the next.
struct ProgramState {
  std::int16_t& option(Option which) { return saved.options[static_cast<std::size_t>(which)]; }
  std::int16_t option(Option which) const { return saved.options[static_cast<std::size_t>(which)]; }

  // What the user's profile saves and gives back: the nine options (indices 1
  // to 9), the flash speed, the list file and the word size it was loaded with.
  UserProfile saved;

  // Found at start-up for the whole run.
  float wordCapacity = 0;
  bool noSnowOutput = false;
  std::int16_t videoMode = 3;
  std::string colourFileLetter = "Y";
  std::string noticeLine;
  std::array<std::string, 11> altFileNames{"", std::string(kNoFileName)};  // indices 1 to 10
  std::int16_t altFileCount = 1;

  // Derived from the saved options by ApplyOptionFlags.
  bool answerLowercase = false;
  bool helpLineOn = true;
  bool flashAlternate = false;
  bool alphabetize = false;
  std::string dataDrive;

  // What a screen passes to the next.
  std::string userName;
  bool coloursChanged = false;
  bool listModified = false;
  bool listNeedsSort = true;
  std::int16_t drillFirst = 0;
  std::int16_t drillLast = 0;
  float drillStartTime = 0;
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
