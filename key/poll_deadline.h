#pragma once

#include <optional>

#include "key/read_key.h"

namespace travo {

struct System;

// Polls that find no key sleep until the next thing on the screen is due;
// this long at most, for the lock indicators where the machine cannot tell
// of a change.
inline constexpr double kLongestPoll = 0.25;
// Steps due this soon after the first one wait for it, so that things on
// their own tenth-of-a-second beats fall into step and wake together.
inline constexpr double kStepSlack = 0.05;

// The monotonic time the key reader's poll sleeps until: the next help-line
// step, the next second of the menu clock or the drill clock, or what the
// caller asked for (`options.dueAt`), whichever comes first, with the slack.
double NextPollDeadline(System& sys, const KeyReaderOptions& options);

}  // namespace travo
