#pragma once

#include "platform/display.h"
#include "platform/keyboard.h"

namespace travo {

// What a front end supplies: the display and the keyboard, and a bell for
// the speaker to ring where there is no sound.
class FrontEnd : public Display, public Keyboard {
 public:
  virtual void Bell() = 0;
};

}  // namespace travo
