#pragma once

#include <cstdint>

namespace travo {

struct System;

// The Begin Drill screen: runs a whole drill and returns to the menu.
void DrillSession(System& sys);

}  // namespace travo
