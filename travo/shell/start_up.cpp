#include "travo/shell/start_up.h"

#include <new>
#include <stdexcept>

#include "context/system.h"
#include "context/word_list.h"
#include "formats/list_file.h"
#include "graphic/screen_ops.h"
#include "platform/ascii_case.h"
#include "screen/date_screen.h"
#include "screen/default_colours.h"
#include "travo/errors/error_handler.h"
#include "travo/lists/clear_word_list.h"
#include "travo/options/colour_file.h"
#include "travo/shell/install_hot_keys.h"
#include "travo/shell/main_menu.h"
#include "travo/shell/version.h"
#include "travo/users/alt_keys.h"
#include "travo/users/user_profile.h"

namespace travo {

namespace {

constexpr std::string_view kOutOfMemory = "Out of memory";
// Status of a run that memory ended; the start-up check keeps 0.
constexpr int kOutOfMemoryStatus = 1;

constexpr float kMostWords = static_cast<float>(kListCapacity);
constexpr float kFewestWords = 100;

float WordCapacity(MemoryMeter& memory) {
  auto free = static_cast<double>(memory.Figures().freeTableSpace);
  auto capacity = static_cast<float>((free - 10000) / 16);
  return capacity > kMostWords ? kMostWords : capacity;
}

// The handler has shown the failure and sends the program to the menu; at
// start-up the menu is still to come, so the next step runs first (a broken
// colour file must not cost the date screen and the user defaults).
template <class Step>
void GoOnAfterFailure(Step&& step) {
  try {
    step();
  } catch (const BackToMainMenu&) {
  }
}

}  // namespace

bool HasSwitch(std::string_view commandLine, std::string_view switchText) {
  return UpperAscii(commandLine).find(switchText) != std::string::npos;
}

bool StartUp(System& sys, std::string_view commandLine) {
  ProgramState& state = sys.state;
  InstallHotKeys(sys);
  state.wordCapacity = WordCapacity(sys.memory);
  if (state.wordCapacity < kFewestWords) {
    PrintAtCursor(sys, std::string(kOutOfMemory));
    LocateCursor(sys, sys.video.cursorRow + 1, 1);
    return false;
  }
  ClearWordList(sys);
  // Only the menu and the drill show the hot-key line; the date question does not.
  sys.status.hotKeyLineOn = false;
  state.noSnowOutput = false;
  state.colourFileLetter = "Y";
  state.answerLowercase = false;
  state.flashAlternate = false;
  if (HasSwitch(commandLine, "/M")) state.colourFileLetter = "N";
  if (HasSwitch(commandLine, "/N")) state.noSnowOutput = true;
  ClearScreen(sys);
  SetCursorShape(sys, 0, 13);
  state.videoMode = static_cast<std::int16_t>(ReadVideoMode(sys));
  if (state.videoMode == 7) {
    LoadMonoDefaults(sys);
    state.colourFileLetter = "N";
  } else if (state.colourFileLetter != "N") {
    LoadColourDefaults(sys);
    state.colourFileLetter = "Y";
  } else {
    LoadMonoDefaults(sys);
  }
  state.coloursChanged = false;
  state.saved = UserProfile{};
  state.helpLineOn = true;
  state.listNeedsSort = true;
  state.noticeLine = NoticeLine();
  state.listModified = false;
  state.menuChoice = "U";
  GoOnAfterFailure([&] { ReadColourFile(sys, "TRAVO.CL" + state.colourFileLetter); });
  GoOnAfterFailure([&] { ListAltKeyFiles(sys); });
  GoOnAfterFailure([&] { DateEntry(sys); });
  GoOnAfterFailure([&] {
    state.userName.clear();
    LoadUserProfile(sys);
  });
  GoOnAfterFailure([&] { LoadAltKeyTable(sys); });
  return true;
}

int RunTrainer(const Platform& platform, std::string_view commandLine, std::string* farewell) {
  System sys(platform);
  return RunTrainer(sys, commandLine, farewell);
}

int RunTrainer(System& sys, std::string_view commandLine, std::string* farewell) {
  try {
    bool started = StartUp(sys, commandLine);
    if (!started) {
      sys.keyboard.WaitUntil(sys.clock.MonotonicSeconds());
      if (farewell != nullptr) *farewell = kOutOfMemory;
      return 0;
    }
    return MainMenuLoop(sys);
  } catch (const StopProgram& stop) {
    if (farewell != nullptr) *farewell = stop.message;
    return stop.exitStatus;
  } catch (const std::bad_alloc&) {
    // Whatever ran out, the program ends as the start-up check ends it, and
    // the caller restores the terminal; nothing is saved.
    if (farewell != nullptr) *farewell = kOutOfMemory;
    return kOutOfMemoryStatus;
  } catch (const std::length_error&) {
    // A size too large to ask for at all is out of memory too.
    if (farewell != nullptr) *farewell = kOutOfMemory;
    return kOutOfMemoryStatus;
  }
}

}  // namespace travo
