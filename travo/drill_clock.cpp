#include "travo/drill_clock.h"

namespace travo {

void ShowDrillClock(System&) {}
void WaitWithClock(System&, double) {}

}  // namespace travo
