#pragma once

#include <cstdint>
#include <string>

namespace travo {

// Where a scrolling text stands: the place of its first shown character,
// counted from 1, and the timer tick of its next step.
struct TextScroll {
  std::int16_t position = 0;
  float nextTick = 0;
};

// What the key reader keeps moving on the screen whatever screen waits: row
// 25 with its help text or hot-key line, the main menu's marquee, and the
// hot-key windows open one inside the other.
struct StatusRow {
  std::string helpLineText;  // "" while no help text scrolls
  TextScroll helpLine;       // helpLinePos, helpLineNextTick
  bool hotKeyLineOn = true;
  TextScroll marquee;
  int hotKeyWindows = 0;
};

}  // namespace travo
