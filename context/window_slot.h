#pragma once

#include <cstdint>

namespace travo {

inline constexpr int kWindowSlots = 21;

// The window slots by the screens that draw in them: every window draws in
// the colours of its own slot, and the colour editor and the colour file name
// them by number.
enum class WindowSlot : std::int16_t {
  kMainMenu = 0,  // the date screen and the main menu: frame, title, divider
  kEditorFrame = 1,
  kEditorList = 2,
  kMemoryWindow = 3,
  kSetupOptions = 4,
  kDrillFrame = 5,
  kColourEditor = 6,
  kMessageBox = 7,   // "PLEASE WAIT", the question and notice boxes, the printer error
  kFlashWindow = 8,  // also the correct spelling
  kLoadFileFrame = 9,
  kLoadFileList = 10,
  kUserFileFrame = 11,
  kUserFileList = 12,
  kSpellingWindow = 13,  // also the missed words
  kDrillBox1 = 14,       // the five boxes at the drill screen's right edge, from the top
  kDrillBox2 = 15,
  kDrillBox3 = 16,
  kDrillBox4 = 17,
  kDrillBox5 = 18,
  kMarquee = 19,
  kSpare = 20,  // no screen draws in it; it stays in the scheme and the file
  // Roles of the slots above that other windows borrow.
  kStatusRow = kMainMenu,   // row 25 in its questionColour
  kClockPanel = kDrillBox2  // the clock panel's box and text
};

constexpr int SlotNumber(WindowSlot slot) { return static_cast<int>(slot); }

// A slot number from outside (a typed window number, a place in the file);
// one outside 0 to 20 is slot 0.
constexpr WindowSlot ToWindowSlot(int number) {
  return static_cast<WindowSlot>(number >= 0 && number < kWindowSlots ? number : 0);
}

}  // namespace travo
