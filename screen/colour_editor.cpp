#include "screen/colour_editor.h"

namespace travo {

void EditColours(System&, std::int16_t&) {}

ColourAttr MakeAttr(int foreground, int background) {
  return static_cast<ColourAttr>((foreground & 15) + 16 * (background & 7) + ((foreground & 16) ? 128 : 0));
}

}  // namespace travo
