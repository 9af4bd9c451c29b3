#pragma once

#include <cstdint>

#include "graphic/colour_scheme.h"
#include "platform/platform.h"
#include "platform/random_source.h"
#include "travo/program_state.h"
#include "travo/word_list.h"

namespace travo {

// What the menu wait keeps from one call to the next.
struct MarqueeState {
  std::int16_t position = 0;
  float nextTick = 0;
};

// Everything the screens share. The platform must outlive the system.
struct System {
  explicit System(Platform& machine) : platform(machine), video(machine.Video()) {}
  System(const System&) = delete;
  System& operator=(const System&) = delete;

  Platform& platform;
  VideoMemory& video;
  ProgramState state;
  ColourScheme colours;
  WordList words;
  MarqueeState marquee;
  // Hot-key windows open now, one inside the other; the key reader keeps it.
  int hotKeyWindows = 0;
  RandomSource random;
};

}  // namespace travo
