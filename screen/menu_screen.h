#pragma once

#include <array>
#include <string>
#include <string_view>

#include "context/hot_keys.h"
#include "context/window_slot.h"

namespace travo {

struct System;

using MenuItems = std::array<std::string, 11>;  // 0 is the title, then "BBegin Drill"...

// The marquee text of the main menu.
std::string MarqueeText(const System& sys);

// Draws the menu screen and returns the chosen hot letter (or Esc / Ctrl-A)
// in `choice`, which comes in as the letter to highlight first.
void MenuScreen(System& sys, const MenuItems& items, int count, int& column, std::string& choice,
                std::string_view extraLetters, WindowSlot slot, bool inDrill);

// The clock panel of the date screen and the menu, with time, date and weekday.
void DrawClockPanel(System& sys);
// The frame, title and divider shared by the date screen and the menu.
void DrawTitleScreen(System& sys, std::string_view title, WindowSlot slot);

}  // namespace travo
