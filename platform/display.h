#pragma once

#include "platform/video_memory.h"

namespace travo {

// The screen of a front end: the program draws into the video memory; the
// front end shows it, only what changed, whenever its keyboard is about to wait.
class Display {
 public:
  virtual ~Display() = default;

  virtual VideoMemory& Video() = 0;
  virtual void Present() = 0;
};

}  // namespace travo
