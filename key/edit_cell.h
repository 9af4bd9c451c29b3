#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace travo {

struct System;

// Edits one grid cell in place: typing overwrites, Ins opens a blank, Del
// closes a gap, the arrows move inside the field. The field is the columns
// `firstColumn` to `rightLimit` - 1 of `row`; the text cursor must stand in
// it. `exitCode` tells how the edit ended: 0 Enter, Down, or leaving the field
// on the right (also by typing its last column); 2 Up; 3 leaving it on the
// left; the scan code of Home, End, PgUp, PgDn; 1 Ctrl-L; the character code
// of one of `exitKeys`. `changed` is 1 once a character was typed, inserted
// or deleted.
void EditCell(System& sys, std::string& text, int firstColumn, int row, int rightLimit, std::int16_t keepCase,
              std::string_view exitKeys, std::int16_t slot, std::int16_t& exitCode, std::int16_t& changed);

}  // namespace travo
