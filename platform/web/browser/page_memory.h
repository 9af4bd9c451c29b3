#pragma once

#include <cstdint>

#include "platform/memory_meter.h"

namespace travo {

// The page's figures: what the WebAssembly memory can still grow to, and the
// stack left below the deepest point the key poll has reached.
class PageMemory final : public MemoryMeter {
 public:
  PageMemory();

  MemoryFigures Figures() override;
  void NoteStackDepth() override;

 private:
  std::uintptr_t stackDeepest_ = 0;  // the lowest address seen: the stack grows down
};

}  // namespace travo
