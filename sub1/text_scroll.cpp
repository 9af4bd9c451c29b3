#include "sub1/text_scroll.h"

#include <algorithm>

#include "sub1/midnight_timer.h"

namespace travo {

std::optional<std::string_view> ScrollStep(TextScroll& scroll, std::string_view text, int width,
                                           float timer) {
  if (!TakeTimerStep(scroll.nextTick, timer)) return std::nullopt;
  scroll.position = static_cast<std::int16_t>(scroll.position + 1);
  if (static_cast<int>(text.size()) - width < scroll.position) scroll.position = 1;
  const auto start = static_cast<std::size_t>(std::max<int>(scroll.position, 1) - 1);
  if (start >= text.size()) return std::string_view{};
  return text.substr(start, static_cast<std::size_t>(width));
}

}  // namespace travo
