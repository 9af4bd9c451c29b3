#pragma once

#include <cstdint>
#include <string>

#include "context/hot_keys.h"
#include "context/window_slot.h"

namespace travo {

struct System;

// Modes of the line-entry field.
enum class EditMode : std::int16_t {
  kCapitals = 0,   // any character, letters to capitals
  kAnyCase = 1,    // any character as typed
  kNumber = 3,     // + - . and digits
  kFileName = 5,   // digits, ? @ and capitals
  kContinue = 97,  // keeps the text given, letters to capitals
};

// How the field was left; a cursor-pad key ends it as Enter does.
enum class ExitKey : std::int16_t { kEnter = 0, kCtrlA = 1, kEsc = 27 };

// The one editing field: appends at the text cursor, takes back with
// Backspace, ends on Enter, Esc, Ctrl-A or a cursor-pad key. `inDrill` while
// the drill reads an answer: its clock runs on and F2 rewrites its speed box.
void EditLine(System& sys, std::string& text, std::int16_t maxLen, EditMode mode, ExitKey& exitKey,
              WindowSlot& slot, bool inDrill = false);

}  // namespace travo
