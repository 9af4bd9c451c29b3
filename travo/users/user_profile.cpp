#include "travo/users/user_profile.h"

#include <algorithm>
#include <string>
#include <string_view>

#include "context/system.h"
#include "formats/profile_text.h"
#include "key/boxes.h"
#include "platform/file_system.h"
#include "platform/keys/scan_codes.h"
#include "travo/errors/error_handler.h"
#include "travo/lists/clear_word_list.h"
#include "travo/lists/load_list.h"
#include "travo/users/alt_keys.h"
#include "travo/users/pick_user.h"

namespace travo {

namespace {

// The user name that tells ChooseUser to show the picker again.
constexpr std::string_view kPickAgain = "\x01";
std::string ProfilePath(const ProgramState& state) { return state.userName + std::string(kProfileExtension); }

// The key tables found at the start are option 8's choices.
void KeepKeyTableAmongThoseFound(ProgramState& state) {
  auto& keyTable = state.saved.options[static_cast<std::size_t>(Option::kAlternateKeys)];
  keyTable = static_cast<std::int16_t>(std::clamp<int>(keyTable, 1, std::max<int>(state.altFileCount, 1)));
}

void ApplyProfileDefaults(ProgramState& state) {
  state.saved = UserProfile{};
  ApplyOptionFlags(state);
}

}  // namespace

void SaveUserProfile(System& sys) {
  ProgramState& state = sys.state;
  if (state.userName.empty()) return;
  const std::string text = ProfileText(state.saved);
  const std::string path = ProfilePath(state);
  // A profile that cannot be written costs a beep and nothing more: sent to
  // the error handler, a read-only folder would keep the program from quitting.
  if (sys.files.ReplaceFile(path, text) != 0) sys.speaker.Beep();
}

void LoadUserProfile(System& sys) {
  ProgramState& state = sys.state;
  ApplyProfileDefaults(state);
  if (state.userName.empty()) return;
  std::string bytes;
  const std::string path = ProfilePath(state);
  int result =
      UnderErrorHandler(sys, [&] { return sys.files.ReadFileUpTo(path, kSmallFileReadLimit, bytes); });
  if (result == error::kFileNotFound) {
    sys.speaker.Beep();
    if (AskKey(sys, "Create New User File (Y/N):").ascii == key::kNo) {
      state.userName = std::string(kPickAgain);
      return;
    }
    // The new user exists only in memory until the next save.
    ClearWordList(sys);
    sys.words.SetCount(0);
    return;
  }
  if (result == 0) {
    ApplyProfileText(state.saved, bytes);
    KeepKeyTableAmongThoseFound(state);
  }
  ApplyOptionFlags(state);
}

void ChooseUser(System& sys) {
  ProgramState& state = sys.state;
  SaveUserProfile(sys);
  // A picker that returns without a choice leaves the user who was current.
  std::string picked = state.userName;
  do {
    state.userName.clear();
    PickUser(sys, picked);
    state.userName = picked;
    LoadUserProfile(sys);
    state.menuChoice = "L";
  } while (state.userName == kPickAgain);
  if (!state.saved.listFileName.empty() && state.saved.listFileName != kNoFileName) {
    LoadList(sys, true);
    state.menuChoice = "B";
  }
  LoadAltKeyTable(sys);
}

}  // namespace travo
