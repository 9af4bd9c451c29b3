#pragma once

#include <cstdint>
#include <string>

namespace travo {

struct System;

// Modes of the line-entry field.
namespace edit_mode {
inline constexpr std::int16_t kCapitals = 0;   // any character, letters to capitals
inline constexpr std::int16_t kAnyCase = 1;    // any character as typed
inline constexpr std::int16_t kNumber = 3;     // + - . and digits
inline constexpr std::int16_t kFileName = 5;   // digits, ? @ and capitals
inline constexpr std::int16_t kContinue = 97;  // keeps the text given, letters to capitals
}  // namespace edit_mode

// Exit keys the field reports.
namespace exit_key {
inline constexpr std::int16_t kEnter = 0;
inline constexpr std::int16_t kCtrlA = 1;
inline constexpr std::int16_t kEsc = 27;
}  // namespace exit_key

// The one editing field: appends at the text cursor, takes back with
// Backspace, ends on Enter, Esc, Ctrl-A or a cursor-pad key.
void EditLine(System& sys, std::string& text, std::int16_t maxLen, std::int16_t mode, std::int16_t& exitKey,
              std::int16_t& slot, std::int16_t drillMarker);

}  // namespace travo
