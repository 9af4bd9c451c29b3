#pragma once

#include <cstdint>

#include "platform/memory_meter.h"

namespace travo {

// The process's figures: the stack left below the deepest point the key poll
// has reached, and the memory the machine has available.
class ProcessMemory : public MemoryMeter {
 public:
  // Made near the top of the program: the stack's use is counted from here.
  ProcessMemory();

  MemoryFigures Figures() override;
  void NoteStackDepth() override;

 private:
  std::uintptr_t stackStart_ = 0;
  std::uintptr_t stackDeepest_ = 0;  // the lowest address seen: stacks grow down
};

}  // namespace travo
