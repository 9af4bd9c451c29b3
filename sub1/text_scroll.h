#pragma once

#include <optional>
#include <string_view>

#include "context/status_row.h"

namespace travo {

// One step of `text` scrolling left through a window `width` cells wide, one
// character every timer step, starting over once its end has come into view:
// what the window shows after the step, or nothing when no step is due yet.
std::optional<std::string_view> ScrollStep(TextScroll& scroll, std::string_view text, int width, float timer);

}  // namespace travo
