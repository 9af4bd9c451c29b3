#pragma once

#include <optional>

#include "platform/keys/pc_key.h"

namespace travo {

struct LockState {
  bool numLock = false;
  bool capsLock = false;
  bool alt = false;
};

// The keyboard of a front end, and the waits, because only the front end
// knows what must go on while the program waits (presenting the screen,
// window events). Deadlines are monotonic seconds of the Clock.
class Keyboard {
 public:
  virtual ~Keyboard() = default;

  // Never waits. Presents the screen first.
  virtual std::optional<PcKey> ReadKeyNoWait() = 0;
  virtual LockState Locks() = 0;
  // Presents the screen, then returns when a key is ready or `deadline` has passed.
  virtual void WaitForInput(double deadline) = 0;
  // As WaitForInput, and a pending close request ends it too: the key
  // reader's poll, which answers the request, waits so.
  virtual void WaitForInputOrClose(double deadline) { WaitForInput(deadline); }
  // Presents the screen, then waits until `deadline` whatever is typed.
  virtual void WaitUntil(double deadline) = 0;

  // The user asked to close the program's window. The request stays pending
  // until taken, and it ends WaitForInputOrClose as a key does; the other
  // waits go on. A terminal has none: a hang-up ends the program there.
  virtual bool CloseRequested() { return false; }
  // True once for a pending request, which it clears.
  virtual bool TakeCloseRequest() { return false; }
};

}  // namespace travo
