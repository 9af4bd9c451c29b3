#pragma once

namespace travo {

struct System;

// The F1 window: the nine drill and list options.
void SetupOptions(System& sys);

}  // namespace travo
