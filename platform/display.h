#pragma once

#include "platform/video_memory.h"

namespace travo {

// The screen of a front end: the program draws into the video memory; the
// front end shows it, only what changed, whenever its keyboard is about to wait
// and whenever it is asked to.
class Display {
 public:
  virtual ~Display() = default;

  virtual VideoMemory& Video() = 0;
  // Shows what has been drawn now, before a step that holds the program and is
  // not a wait for a key. Never waits itself.
  virtual void Present() = 0;
};

}  // namespace travo
