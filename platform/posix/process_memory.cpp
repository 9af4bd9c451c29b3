#include "platform/posix/process_memory.h"

#include <algorithm>
#include <climits>
#include <utility>

namespace travo {
namespace {

// The figures are 32-bit numbers.
constexpr std::int64_t kLargestFigure = INT32_MAX;

}  // namespace

ProcessMemory::ProcessMemory(ReadingSource read)
    : read_(std::move(read)),
      stackStart_(reinterpret_cast<std::uintptr_t>(__builtin_frame_address(0))),
      stackDeepest_(stackStart_) {}

void ProcessMemory::NoteStackDepth() {
  const auto here = reinterpret_cast<std::uintptr_t>(__builtin_frame_address(0));
  stackDeepest_ = std::min(stackDeepest_, here);
}

MemoryFigures ProcessMemory::Figures() {
  NoteStackDepth();
  const MemoryReadings readings = read_();
  const std::int64_t stackSize = std::min(readings.stackLimit.value_or(kLargestFigure), kLargestFigure);
  // What the process used before this meter existed: a rough allowance.
  constexpr std::int64_t kUsedBeforeStart = 64 * 1024;
  const auto used = static_cast<std::int64_t>(stackStart_ - stackDeepest_);
  MemoryFigures figures;
  figures.stackLeft = std::clamp<std::int64_t>(stackSize - used - kUsedBeforeStart, 0, kLargestFigure);
  // Strings and tables come from the one heap.
  figures.freeTableSpace = FreeMemoryEstimate(readings, kLargestFigure);
  figures.freeStringSpace = figures.freeTableSpace;
  return figures;
}

}  // namespace travo
