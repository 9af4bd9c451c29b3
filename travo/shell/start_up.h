#pragma once

#include <string>
#include <string_view>

namespace travo {

struct Platform;
struct System;

// Sizes the word table, reads the switches, prepares the screen and the
// colours and shows the date screen; false when too little memory is free.
bool StartUp(System& sys, std::string_view commandLine);

// Runs the whole program on `platform` and returns its exit status. What the
// program last said, when it ended before its screens existed ("Out of
// memory"), is left in `farewell` for the caller to print once the terminal
// is its own again.
int RunTrainer(const Platform& platform, std::string_view commandLine, std::string* farewell = nullptr);
// The same on a system the caller owns (and may look into).
int RunTrainer(System& sys, std::string_view commandLine, std::string* farewell = nullptr);

// Whether a switch such as "/M" occurs in the upper-cased command line.
bool HasSwitch(std::string_view commandLine, std::string_view switchText);

}  // namespace travo
