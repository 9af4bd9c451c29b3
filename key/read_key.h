#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "context/hot_keys.h"
#include "context/window_slot.h"
#include "key/key_press.h"
#include "platform/keys/scan_codes.h"
#include "platform/platform.h"

namespace travo {

struct System;

// Hot-key windows open one inside the other at most; a hot key pressed with
// this many open is refused. Four levels let every window open inside every
// other; sixteen leave room for any use on purpose, while a key held on
// auto-repeat stops there, a small and fixed amount of stack and saved rows.
inline constexpr int kMostHotKeyWindows = 16;

struct KeyReaderOptions {
  bool keepCase = false;  // letters as typed; otherwise a to z come back as capitals
  bool pollOnce = false;  // one look at the keyboard: an empty key when none is there
  bool drill = false;     // the drill reads an answer: its clock runs on
  // When the caller has something of its own to move on the screen (a
  // seconds-since-midnight timer value), so a poll wakes for it.
  std::optional<float> dueAt = std::nullopt;
};

// The one key reader: keeps row 25 alive while it waits and serves F1, F2,
// Alt-M and Alt-C, which come back as an empty key. `slot` is the window whose
// colours the reader uses; the colour editor may change it.
KeyPress ReadKey(System& sys, KeyReaderOptions options, WindowSlot& slot);
// For callers whose slot cannot change.
KeyPress ReadKey(System& sys, KeyReaderOptions options, const WindowSlot& slot);

// Throws away every key typed ahead.
void FlushKeys(System& sys);

LockState ShowLockStatus(System& sys);
void ScrollHelpLine(System& sys);
// Whether the menu's clock panel is on the screen: its time is what the reader keeps up.
bool MenuClockShown(System& sys);
void RefreshMenuClock(System& sys);

// Returns the text padded for scrolling; the caller stores it in status.helpLineText.
std::string BeginHelpLine(System& sys, std::string_view text);
void EndHelpLine(System& sys);

// Sets status.helpLineText from BeginHelpLine, and empties it and ends it.
void StartHelpText(System& sys, std::string_view text);
void StopHelpText(System& sys);

// The seconds-since-midnight timer.
double Timer(System& sys);

// The four arrows of code page 437 in the help texts: left, right, up, down.
inline constexpr std::string_view kArrowGlyphs = "\x1b\x1a\x18\x19";

}  // namespace travo
