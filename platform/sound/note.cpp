#include "platform/sound/note.h"

#include <algorithm>

#include "platform/speaker.h"

namespace travo::sound {

namespace {
constexpr int kLowestTone = 37;
constexpr int kHighestTone = 32767;
constexpr double kMostTicks = 65535;
}  // namespace

bool IsAudibleTone(int frequency) { return frequency >= kLowestTone && frequency <= kHighestTone; }

Note ToneNote(int frequency, double ticks) {
  if (!(ticks > 0)) return {};
  const double seconds = std::min(ticks, kMostTicks) / Speaker::kTicksPerSecond;
  return {IsAudibleTone(frequency) ? static_cast<double>(frequency) : 0.0, seconds, 0.0};
}

}  // namespace travo::sound
