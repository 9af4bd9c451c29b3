#pragma once

#include <string>

#include "platform/code_pages/code_page.h"
#include "platform/video_memory.h"

namespace travo {

// The 25 rows of the screen as UTF-8 text, one line each ending in a line
// feed, every cell through the glyph table and trailing blanks dropped: what
// a screen reader reads, find-in-page finds and a copy takes.
std::string ScreenText(const VideoMemory& video, const CodePage& page);

}  // namespace travo
