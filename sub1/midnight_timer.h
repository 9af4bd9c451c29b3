#pragma once

namespace travo {

// Rules for the seconds-since-midnight timer, which restarts at 0 each midnight.

// The marquee and the help line move one character every tenth of a second.
inline constexpr float kTimerStep = 0.1f;

// One step of something that moves every `kTimerStep`, given the timer as a
// single and the tick its last step stored. True when the step is due;
// `nextTick` then becomes the tick of the next one. At most one step per call,
// however long ago the last one was; a timer far below the tick means the day
// has turned (or the clock was set back), and the step is due.
bool TakeTimerStep(float& nextTick, float timer);

// Seconds from `timer` until `TakeTimerStep` finds its step due: until the
// single timer has passed the tick, or 0 when it is due now.
double SecondsUntilTimerStep(float nextTick, double timer);

// Seconds from `start` to `now`, both read from the timer; a pass of the timer
// through midnight counts as the day it is. The start, stored as a single, may
// lie a few milliseconds after `now`: that counts as no time.
double TimerSecondsSince(double start, double now);

}  // namespace travo
