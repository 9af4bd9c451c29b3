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
};

}  // namespace travo
