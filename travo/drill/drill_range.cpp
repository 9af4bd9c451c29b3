#include "travo/drill/drill_range.h"

#include <cmath>

#include "context/system.h"

namespace travo {

namespace {

bool IsFresh(const System& sys, const std::string& marks, int pos) {
  auto index = static_cast<std::size_t>(pos - 1);
  return index < marks.size() && marks[index] == mark::kFresh && !sys.words.IsAlternate(pos);
}

}  // namespace

void ClampDrillRange(System& sys) {
  ProgramState& state = sys.state;
  state.drillFirst = state.option(Option::kStartingWord);
  state.drillLast = state.option(Option::kEndingWord);
  if (sys.words.Count() < state.drillLast) state.drillLast = static_cast<std::int16_t>(sys.words.Count());
  if (state.drillFirst < 1 || state.drillLast <= state.drillFirst) state.drillFirst = 1;
}

int CountAvailable(const System& sys) {
  int available = 0;
  for (int pos = sys.state.drillFirst; pos <= sys.state.drillLast; ++pos) {
    if (!sys.words.IsAlternate(pos)) ++available;
  }
  return available;
}

int PickFreshEntry(System& sys, const std::string& marks) {
  const int first = sys.state.drillFirst;
  const int last = sys.state.drillLast;
  bool any = false;
  for (int pos = first; pos <= last && !any; ++pos) any = IsFresh(sys, marks, pos);
  if (!any) return 0;
  while (true) {
    int pos = static_cast<int>(std::floor(sys.random.Fraction() * (last - first + 1))) + first;
    if (IsFresh(sys, marks, pos)) return pos;
  }
}

int NextMissedEntry(const std::string& marks, int after) {
  std::size_t found = marks.find(mark::kMissed, static_cast<std::size_t>(after < 0 ? 0 : after));
  return found == std::string::npos ? 0 : static_cast<int>(found) + 1;
}

}  // namespace travo
