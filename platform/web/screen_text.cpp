#include "platform/web/screen_text.h"

#include "platform/code_pages/cp437.h"

namespace travo {

std::string ScreenText(const VideoMemory& video, const CodePage& page) {
  std::string text;
  text.reserve(VideoMemory::kCells * 2);
  for (int row = 1; row <= VideoMemory::kRows; ++row) {
    const std::size_t rowStart = text.size();
    std::size_t lastFilled = rowStart;
    for (int column = 1; column <= VideoMemory::kColumns; ++column) {
      const char32_t glyph = page.GlyphOf(video.At(row, column).code);
      AppendUtf8(text, glyph);
      // The VGA's no-break space and the blank look alike and are both dropped at a row's end.
      if (glyph != U' ' && glyph != U'\x00A0') lastFilled = text.size();
    }
    text.resize(lastFilled);
    text += '\n';
  }
  return text;
}

}  // namespace travo
