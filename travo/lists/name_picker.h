#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "context/window_slot.h"

namespace travo {

struct System;

// How the list-file picker and the user picker differ.
struct PickerSetup {
  std::string_view drive;                   // where the names are looked for; "" = the current drive
  std::string_view deletePrefix;            // what goes before a name to delete its file
  std::string_view extension;               // ".LST", ".SET"
  WindowSlot slot = WindowSlot::kMainMenu;  // the window ReadKey reads in
  std::function<void()> draw;               // the frame, the inner window and the key line
  bool enterNeedsName = false;              // Enter past the last name beeps and stays
  bool endsOnF5 = false;                    // F5 ends the picker (add a user)
  bool helpAfterEscapedDelete = false;      // the help line comes back before an escaped delete leaves
};

enum class PickerEnd { kDriveNotReady, kEsc, kEnter, kF5, kDeleteEscaped };

struct PickerChoice {
  PickerEnd end = PickerEnd::kEsc;
  std::string name;  // at Enter: the name under the cursor without trailing blanks, "" past the last
};

// Looks the names up, shows them sorted in the grid, moves the cursor and
// deletes a file after F10 and "Y" (then searches again), until a key ends it.
PickerChoice RunNamePicker(System& sys, const PickerSetup& setup);

}  // namespace travo
