#pragma once

#include "context/canvas.h"
#include "context/colour_scheme.h"
#include "context/hot_keys.h"
#include "context/program_state.h"
#include "context/random_source.h"
#include "context/status_row.h"
#include "context/word_list.h"
#include "platform/platform.h"

namespace travo {

// Everything the screens share. The parts of the machine must outlive the system.
struct System {
  explicit System(const Platform& machine)
      : display(machine.display),
        video(machine.display.Video()),
        keyboard(machine.keyboard),
        clock(machine.clock),
        speaker(machine.speaker),
        files(machine.files),
        memory(machine.memory),
        codePage(machine.codePage) {}
  System(const System&) = delete;
  System& operator=(const System&) = delete;

  // The cell and frame routines take what they draw on; a screen hands them its system.
  operator Canvas() const { return {video, colours}; }

  Display& display;
  VideoMemory& video;
  Keyboard& keyboard;
  Clock& clock;
  Speaker& speaker;
  FileSystem& files;
  MemoryMeter& memory;
  const CodePage& codePage;
  ProgramState state;
  ColourScheme colours;
  WordList words;
  StatusRow status;
  RandomSource random;
  HotKeyHandlers hotKeys;
};

}  // namespace travo
