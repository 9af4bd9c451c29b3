#pragma once

#include <cstdint>
#include <functional>

#include "platform/memory_meter.h"
#include "platform/posix/memory_readings.h"

namespace travo {

// The process's figures: the stack left below the deepest point the key poll
// has reached, and the memory it can still take.
class ProcessMemory : public MemoryMeter {
 public:
  using ReadingSource = std::function<MemoryReadings()>;

  // Made near the top of the program: the stack's use is counted from here.
  explicit ProcessMemory(ReadingSource read = ReadMemoryReadings);

  MemoryFigures Figures() override;
  void NoteStackDepth() override;

 private:
  ReadingSource read_;
  std::uintptr_t stackStart_ = 0;
  std::uintptr_t stackDeepest_ = 0;  // the lowest address seen: stacks grow down
};

}  // namespace travo
