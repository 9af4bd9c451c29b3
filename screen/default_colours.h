#pragma once

namespace travo {

struct System;

// The built-in colour set; also puts the display in colour text mode.
void LoadColourDefaults(System& sys);
// The built-in monochrome set; colour stays enabled unless the display is monochrome.
void LoadMonoDefaults(System& sys);

}  // namespace travo
