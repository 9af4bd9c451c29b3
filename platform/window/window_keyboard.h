#pragma once

#include <SDL.h>

#include <deque>
#include <optional>

#include "platform/platform.h"

namespace travo {

// Turns SDL's key and text events into keys in their PC form. Pure: the
// caller hands it each event and says when a batch of events is done.
//
// Keys that type text (letters, digits, punctuation, national characters)
// are taken from the text events, so the keyboard layout, dead keys and AltGr
// work as the desktop has them; everything else, and every key pressed with
// Alt or Ctrl, is taken from the key event and its scan code.
class WindowKeyboard {
 public:
  // Typed characters become the bytes of `page`, which must outlive the keyboard.
  explicit WindowKeyboard(const CodePage& page) : page_(page) {}

  void Take(const SDL_Event& event);
  // The events that came together are all in: a key held back to see whether
  // it typed a character is settled.
  void EndOfBatch();

  std::optional<PcKey> Next();
  bool HasKey() const { return !keys_.empty(); }

  static LockState LocksOf(SDL_Keymod modifiers);

 private:
  void TakeKeyDown(const SDL_Keysym& keysym);
  void TakeText(const char* utf8);
  void SettlePending();

  const CodePage& page_;
  std::deque<PcKey> keys_;
  // The text event SDL sends after a key already taken from its key event.
  bool dropNextText_ = false;
  // A key pressed with the right Alt alone: Alt on a US layout, AltGr on a
  // national one. The text that follows tells which.
  std::optional<PcKey> pendingRightAlt_;
  char32_t pendingCharacter_ = 0;
  // The character of the last key queued from text, while it is still
  // queued: a combining mark in the next text composes with it.
  char32_t lastText_ = 0;
};

}  // namespace travo
