#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "platform/code_pages/code_page.h"
#include "platform/video_memory.h"

namespace travo {

// The 25 rows of the screen as UTF-8 text, one line each ending in a line
// feed, every cell through the glyph table and trailing blanks dropped: what
// a screen reader reads, find-in-page finds and a copy takes.
std::string ScreenText(const VideoMemory& video, const CodePage& page);

// One of them (1 to 25), without its line feed.
std::string ScreenRowText(const VideoMemory& video, const CodePage& page, int row);

// The page's text of the screen kept up to date a row at a time: a marquee
// step makes and sends one row, not 25.
class ScreenRows {
 public:
  // The rows whose text changed since the last call (all at the first), as
  // bits (1 for the first row), and their texts in order in `changedText`,
  // each ending in a line feed.
  std::uint32_t Update(const VideoMemory& video, const CodePage& page, std::string& changedText);

 private:
  std::array<Cell, VideoMemory::kCells> cells_{};  // the cells the rows were made from
  std::array<std::string, VideoMemory::kRows> rows_;
  bool made_ = false;
};

}  // namespace travo
