#pragma once

#include <string>

namespace travo {

struct System;

// Sets drillFirst and drillLast from the Starting and Ending Word # options,
// held to the list.
void ClampDrillRange(System& sys);
// The main words (entries not beginning with "^") of the clamped range.
int CountAvailable(const System& sys);

// Marks of a drill, one per entry (pos - 1): blank not drilled yet, "X"
// drilled, "M" missed.
namespace mark {
inline constexpr char kFresh = ' ';
inline constexpr char kDrilled = 'X';
inline constexpr char kMissed = 'M';
}  // namespace mark

// A random entry of the range that is neither drilled yet nor an alternate;
// 0 when none is left.
int PickFreshEntry(System& sys, const std::string& marks);
// The first entry after `after` marked missed; 0 when there is none.
int NextMissedEntry(const std::string& marks, int after);

}  // namespace travo
