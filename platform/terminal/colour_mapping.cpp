#include "platform/terminal/colour_mapping.h"

namespace travo {

TerminalLook LookOf(std::uint8_t attribute, ColourDepth depth) {
  const int foreground = attribute & 0x0F;
  const int background = (attribute >> 4) & 0x07;
  TerminalLook look;
  look.blink = (attribute & 0x80) != 0;
  switch (depth) {
    case ColourDepth::kSixteenColours:
      look.foreground = AnsiColourOf(foreground);
      look.background = AnsiColourOf(background);
      break;
    case ColourDepth::kEightColours:
      look.foreground = AnsiColourOf(foreground & 7);
      look.background = AnsiColourOf(background);
      look.bold = (foreground & 8) != 0;
      break;
    case ColourDepth::kMonochrome:
      // What a monochrome adapter makes of the attribute byte.
      look.bold = (foreground & 8) != 0;
      if (background == 7 && (foreground & 7) == 0) {
        look.reverse = true;
      } else if ((foreground & 7) == 0) {
        look.invisible = true;
      } else if ((foreground & 7) == 1) {
        look.underline = true;
      }
      break;
  }
  return look;
}

}  // namespace travo
