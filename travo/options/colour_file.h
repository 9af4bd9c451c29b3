#pragma once

#include <string>
#include <string_view>

#include "context/colour_scheme.h"
#include "formats/colour_file_text.h"

namespace travo {

struct System;

// Reads a colour file over the current scheme; a missing file changes nothing.
void ReadColourFile(System& sys, std::string_view name);
// Creates or replaces the file with the scheme, slots 0 to `lastSlot`.
void WriteColourFile(System& sys, std::string_view name, int lastSlot);

// Reads the numbers of a colour file's text over `scheme` (as the text reader
// reads them over the values).
void ApplyColourFileText(ColourScheme& scheme, std::string_view bytes);

// The file's text for the current scheme.
std::string ColourFileText(const System& sys, int lastSlot);

}  // namespace travo
