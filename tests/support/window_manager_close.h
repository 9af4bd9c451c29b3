#pragma once

#include <string>

namespace travo::testing {

// Sends the window `windowId` (decimal, as xdotool prints it) on X display
// `display` what a window manager sends when its close button is clicked
// (WM_DELETE_WINDOW); false when the display does not open.
bool SendWindowClose(const std::string& display, const std::string& windowId);

}  // namespace travo::testing
