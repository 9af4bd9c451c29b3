#pragma once

#include <cstdint>

#include "context/colour_scheme.h"
#include "context/hot_keys.h"
#include "platform/platform.h"
#include "context/random_source.h"
#include "context/program_state.h"
#include "context/word_list.h"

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
  RandomSource random;
  HotKeyHandlers hotKeys;
};

}  // namespace travo
