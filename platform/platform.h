#pragma once

#include "platform/clock.h"
#include "platform/code_pages/code_page.h"
#include "platform/display.h"
#include "platform/file_system.h"
#include "platform/keyboard.h"
#include "platform/memory_meter.h"
#include "platform/speaker.h"

namespace travo {

// The parts of the machine. A front end supplies display and keyboard; the
// clock, files and memory figures are shared by every front end; the speaker
// is its own part. Every part must outlive the System made from them.
struct Platform {
  Display& display;
  Keyboard& keyboard;
  Clock& clock;
  Speaker& speaker;
  FileSystem& files;
  MemoryMeter& memory;
  // How a byte becomes a character and back, and which letters fold.
  const CodePage& codePage;
};

}  // namespace travo
