#include "screen/memory_window.h"

namespace travo {

void ShowMemory(System&) {}

}  // namespace travo
