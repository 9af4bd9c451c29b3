#include "screen/default_colours.h"

#include <array>

#include "context/system.h"

namespace travo {

namespace {

// box, info, data, title, question, shadow, warning; -1 leaves the value as it was.
using SlotRow = std::array<int, 7>;

constexpr std::array<SlotRow, 20> kColourSlots = {{
    {27, 31, 30, 29, 79, 24, 207},    {47, 47, 46, 15, 79, 0, 207},  {80, 96, 96, 111, 79, 0, -1},
    {80, 95, 14, 112, 79, 0, -1},     {48, 48, 63, 15, 79, 0, -1},   {59, 47, 46, 78, 79, 56, -1},
    {127, 112, 127, 112, 112, 7, -1}, {64, 78, 78, 79, 79, 0, 207},  {14, 15, 14, 15, 79, 0, 207},
    {47, 47, 46, 15, 79, 0, 207},     {80, 96, 96, 111, 79, 0, -1},  {47, 47, 46, 15, 79, 0, 207},
    {80, 96, 96, 111, 79, 0, -1},     {80, 95, 94, 95, 79, 0, 207},  {3, 14, 15, 95, 79, 3, -1},
    {32, 47, 47, 113, 79, 32, -1},    {16, 31, 31, 113, 79, 16, -1}, {64, 79, 79, 79, 79, 64, 207},
    {80, 95, 95, 112, 79, 80, 207},   {3, 14, 10, 95, 79, 24, -1},
}};

constexpr SlotRow kMonoInverse = {112, 112, 112, 112, 112, 7, 240};
constexpr SlotRow kMonoOptions = {112, 112, 112, 112, 15, 7, 240};
constexpr SlotRow kMonoPlain = {7, 7, 15, 15, 112, 7, 240};

void SetSlot(ColourScheme& scheme, WindowSlot slot, const SlotRow& row) {
  auto set = [&](SlotColours& role, int value) {
    if (value >= 0) role[slot] = static_cast<ColourAttr>(value);
  };
  set(scheme.boxColour, row[0]);
  set(scheme.infoColour, row[1]);
  set(scheme.dataColour, row[2]);
  set(scheme.titleColour, row[3]);
  set(scheme.questionColour, row[4]);
  set(scheme.shadowColour, row[5]);
  set(scheme.warningColour, row[6]);
}

}  // namespace

void LoadColourDefaults(System& sys) {
  ColourScheme& scheme = sys.colours;
  scheme.backgroundColour = 1;
  scheme.screenAttr = 30;
  scheme.menuItemColour = 30;
  scheme.menuSelectColour = 111;
  for (int slot = 0; slot < 20; ++slot) SetSlot(scheme, ToWindowSlot(slot), kColourSlots[slot]);
  sys.video.colourEnabled = true;
}

void LoadMonoDefaults(System& sys) {
  ColourScheme& scheme = sys.colours;
  scheme.backgroundColour = 0;
  scheme.screenAttr = 0;
  scheme.menuItemColour = 7;
  scheme.menuSelectColour = 112;
  for (int number = 0; number < 20; ++number) {
    const WindowSlot slot = ToWindowSlot(number);
    switch (slot) {
      case WindowSlot::kSetupOptions: SetSlot(scheme, slot, kMonoOptions); break;
      case WindowSlot::kMainMenu:
      case WindowSlot::kEditorFrame:
      case WindowSlot::kDrillFrame:
      case WindowSlot::kLoadFileFrame:
      case WindowSlot::kUserFileFrame:
      case WindowSlot::kSpellingWindow:
      case WindowSlot::kDrillBox1:
      case WindowSlot::kMarquee: SetSlot(scheme, slot, kMonoPlain); break;
      default: SetSlot(scheme, slot, kMonoInverse); break;
    }
  }
  sys.video.colourEnabled = sys.state.videoMode != 7;
}

}  // namespace travo
