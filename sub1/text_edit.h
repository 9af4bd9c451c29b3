#pragma once

#include <string>
#include <string_view>

namespace travo {

// Text routines of the cell editor; offsets are 0-based.

// Inserts `insert` at `offset`, keeping the length of `text` (its last
// characters drop off); nothing happens at or past the end.
void InsertText(std::string& text, int offset, std::string_view insert);
// Removes the character at `offset` and appends a blank, keeping the length;
// nothing happens at or past the end.
void DeleteChar(std::string& text, int offset);
// Replaces the character at `offset`; past the end, pads with blanks up to
// `offset` and appends `c`.
void PutChar(std::string& text, int offset, char c);

}  // namespace travo
