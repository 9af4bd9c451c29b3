#include "platform/web/screen_text.h"

#include <cstring>
#include <utility>

#include "platform/code_pages/cp437.h"

namespace travo {

std::string ScreenRowText(const VideoMemory& video, const CodePage& page, int row) {
  std::string text;
  text.reserve(VideoMemory::kColumns * 2);
  std::size_t lastFilled = 0;
  for (int column = 1; column <= VideoMemory::kColumns; ++column) {
    const char32_t glyph = page.GlyphOf(video.At(row, column).code);
    AppendUtf8(text, glyph);
    // The VGA's no-break space and the blank look alike and are both dropped at a row's end.
    if (glyph != U' ' && glyph != U'\x00A0') lastFilled = text.size();
  }
  text.resize(lastFilled);
  return text;
}

std::string ScreenText(const VideoMemory& video, const CodePage& page) {
  std::string text;
  text.reserve(VideoMemory::kCells * 2);
  for (int row = 1; row <= VideoMemory::kRows; ++row) {
    text += ScreenRowText(video, page, row);
    text += '\n';
  }
  return text;
}

std::uint32_t ScreenRows::Update(const VideoMemory& video, const CodePage& page, std::string& changedText) {
  static_assert(VideoMemory::kRows <= 32, "a row's bit each");
  changedText.clear();
  std::uint32_t changed = 0;
  for (int row = 0; row < VideoMemory::kRows; ++row) {
    const std::size_t first = static_cast<std::size_t>(row) * VideoMemory::kColumns;
    const Cell* now = video.Cells().data() + first;
    // A blink, a colour or the cursor alone changes no text.
    if (made_ && std::memcmp(now, cells_.data() + first, VideoMemory::kColumns * sizeof(Cell)) == 0) continue;
    std::memcpy(cells_.data() + first, now, VideoMemory::kColumns * sizeof(Cell));
    std::string text = ScreenRowText(video, page, row + 1);
    if (made_ && text == rows_[static_cast<std::size_t>(row)]) continue;
    changedText += text;
    changedText += '\n';
    rows_[static_cast<std::size_t>(row)] = std::move(text);
    changed |= std::uint32_t{1} << row;
  }
  made_ = true;
  return changed;
}

}  // namespace travo
