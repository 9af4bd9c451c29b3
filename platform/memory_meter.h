#pragma once

#include <cstdint>

namespace travo {

struct MemoryFigures {
  std::int64_t stackLeft = 0;
  std::int64_t freeStringSpace = 0;
  std::int64_t freeTableSpace = 0;
};

class MemoryMeter {
 public:
  virtual ~MemoryMeter() = default;

  virtual MemoryFigures Figures() = 0;
  // Called by the key poll, which runs at every depth of the program, so the
  // stack figure can tell what is left at the deepest use so far.
  virtual void NoteStackDepth() {}
};

}  // namespace travo
