#pragma once

#include "context/colour_scheme.h"
#include "platform/video_memory.h"

namespace travo {

// What the cell and frame routines draw on: the video memory, and the colour
// scheme whose slots the windows are drawn in. A System hands out its own.
struct Canvas {
  VideoMemory& video;
  const ColourScheme& colours;
};

}  // namespace travo
