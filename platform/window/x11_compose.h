#pragma once

#include <SDL.h>

#include <optional>
#include <string>

#include "platform/window/dead_keys.h"

namespace travo {

// Dead keys for the window on X11, composed from SDL's copies of the X key
// presses, SDL's own input method being opened without a Compose table (see
// QuietComposeFile). Where the desktop names an input method (IBus, Fcitx),
// SDL hands it the keys and it composes instead.
class X11Compose {
 public:
  X11Compose();

  // Asks SDL for the copies of the X events it reads.
  static void Start();

  // Called with each event before it is taken. True when the event is
  // dropped (text that a dead key composed away); `typed` is then or
  // otherwise set to the text to type after the event, if any.
  bool Drops(const SDL_Event& event, std::string& typed);

 private:
  DeadKeys deadKeys_;
  bool textTaken_ = false;  // SDL's text of the press just read is not typed
  bool composedElsewhere_ = false;
};

// For as long as it lives, Xlib's input method finds an empty Compose table
// (XCOMPOSEFILE), unless the desktop names an input method server of its own
// (XMODIFIERS), which composes; the variable is as it was afterwards, for
// the programs travo starts.
class QuietComposeFile {
 public:
  QuietComposeFile();
  ~QuietComposeFile();
  QuietComposeFile(const QuietComposeFile&) = delete;
  QuietComposeFile& operator=(const QuietComposeFile&) = delete;

 private:
  bool set_ = false;
  std::optional<std::string> saved_;
};

}  // namespace travo
