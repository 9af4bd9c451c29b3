#include "platform/web/browser/page_memory.h"

#include <emscripten/heap.h>
#include <emscripten/stack.h>
#include <malloc.h>
#include <unistd.h>

#include <algorithm>
#include <climits>

namespace travo {
namespace {

constexpr std::int64_t kLargestFigure = INT32_MAX;

std::uintptr_t Here() { return reinterpret_cast<std::uintptr_t>(__builtin_frame_address(0)); }

}  // namespace

PageMemory::PageMemory() : stackDeepest_(Here()) {}

void PageMemory::NoteStackDepth() { stackDeepest_ = std::min(stackDeepest_, Here()); }

MemoryFigures PageMemory::Figures() {
  NoteStackDepth();
  const auto heapEnd = reinterpret_cast<std::uintptr_t>(::sbrk(0));
  const std::uint64_t heapMax = emscripten_get_heap_max();
  // What the heap has freed inside it, and what it may still grow by.
  const struct mallinfo info = ::mallinfo();
  const std::int64_t growth = heapMax > heapEnd ? static_cast<std::int64_t>(heapMax - heapEnd) : 0;
  MemoryFigures figures;
  figures.stackLeft = std::clamp<std::int64_t>(
      static_cast<std::int64_t>(stackDeepest_) - static_cast<std::int64_t>(emscripten_stack_get_end()), 0,
      kLargestFigure);
  figures.freeTableSpace =
      std::min<std::int64_t>(growth + static_cast<std::int64_t>(info.fordblks), kLargestFigure);
  figures.freeStringSpace = figures.freeTableSpace;
  return figures;
}

}  // namespace travo
