#include "platform/posix/process_memory.h"

#include <sys/resource.h>

#include <algorithm>
#include <climits>
#include <fstream>
#include <sstream>
#include <string>

namespace travo {
namespace {

constexpr std::int64_t kLargestFigure = INT32_MAX;

std::int64_t AvailableMemory() {
  std::ifstream meminfo("/proc/meminfo");
  std::string line;
  while (std::getline(meminfo, line)) {
    if (line.rfind("MemAvailable:", 0) != 0) continue;
    std::istringstream fields(line.substr(13));
    std::int64_t kibibytes = 0;
    if (fields >> kibibytes) return std::min(kibibytes * 1024, kLargestFigure);
  }
  return kLargestFigure;
}

}  // namespace

ProcessMemory::ProcessMemory()
    : stackStart_(reinterpret_cast<std::uintptr_t>(__builtin_frame_address(0))), stackDeepest_(stackStart_) {}

void ProcessMemory::NoteStackDepth() {
  const auto here = reinterpret_cast<std::uintptr_t>(__builtin_frame_address(0));
  stackDeepest_ = std::min(stackDeepest_, here);
}

MemoryFigures ProcessMemory::Figures() {
  NoteStackDepth();
  rlimit limit{};
  std::int64_t stackSize = 8 << 20;
  if (::getrlimit(RLIMIT_STACK, &limit) == 0) {
    stackSize = limit.rlim_cur == RLIM_INFINITY
                    ? kLargestFigure
                    : static_cast<std::int64_t>(std::min<rlim_t>(limit.rlim_cur, kLargestFigure));
  }
  // What the process used before this meter existed: a rough allowance.
  constexpr std::int64_t kUsedBeforeStart = 64 * 1024;
  const auto used = static_cast<std::int64_t>(stackStart_ - stackDeepest_);
  MemoryFigures figures;
  figures.stackLeft = std::clamp<std::int64_t>(stackSize - used - kUsedBeforeStart, 0, kLargestFigure);
  figures.freeTableSpace = AvailableMemory();
  figures.freeStringSpace = figures.freeTableSpace;
  return figures;
}

}  // namespace travo
