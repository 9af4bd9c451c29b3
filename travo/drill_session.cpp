#include "travo/drill_session.h"

namespace travo {

void DrillSession(System&) {}

}  // namespace travo
