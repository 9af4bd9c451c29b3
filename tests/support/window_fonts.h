#pragma once

#include <filesystem>

#include "platform/window/pc_font.h"

namespace travo::testing {

// The window's tests need the Debian fonts it draws with.
inline bool WindowFontsInstalled() {
  const FontPaths paths;
  return std::filesystem::exists(paths.vgaFont) && std::filesystem::exists(paths.unifont);
}

}  // namespace travo::testing
