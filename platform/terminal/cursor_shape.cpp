#include "platform/terminal/cursor_shape.h"

#include <algorithm>

namespace travo {

namespace {

// The name, or the name followed by a variant: "xterm", "xterm-256color".
bool IsOfFamily(std::string_view name, std::string_view family) {
  if (name.substr(0, family.size()) != family) return false;
  return name.size() == family.size() || name[family.size()] == '-';
}

}  // namespace

CursorShape CursorShapeOf(int topLine, int bottomLine) {
  const int lines = std::clamp(bottomLine, 0, 15) - std::clamp(topLine, 0, 15) + 1;
  if (lines <= 3) return CursorShape::kUnderline;
  if (lines <= 6) return CursorShape::kLowerThird;
  if (lines <= 9) return CursorShape::kLowerHalf;
  if (lines <= 12) return CursorShape::kTwoThirds;
  return CursorShape::kBlock;
}

ShapeControl ShapeControlFor(std::string_view terminalName, bool hasShapeCapability) {
  if (IsOfFamily(terminalName, "linux")) return ShapeControl::kLinuxConsole;
  if (hasShapeCapability) return ShapeControl::kTerminfo;
  // xterm and the terminals that answer to its name or their own, and the
  // multiplexers, which pass it on to the terminal they run in.
  constexpr std::string_view kTakeDecscusr[] = {
      "xterm", "rxvt",        "rxvt-unicode", "urxvt", "vte",     "gnome",  "konsole", "alacritty",
      "kitty", "xterm-kitty", "foot",         "st",    "wezterm", "mintty", "tmux",    "screen"};
  for (std::string_view family : kTakeDecscusr) {
    if (IsOfFamily(terminalName, family)) return ShapeControl::kDecscusr;
  }
  return ShapeControl::kNone;
}

int DecscusrParameter(CursorShape shape) { return shape == CursorShape::kUnderline ? 3 : 1; }

int LinuxCursorSize(CursorShape shape) { return 2 + static_cast<int>(shape); }

}  // namespace travo
