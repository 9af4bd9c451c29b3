#include "platform/window/lost_display.h"

#include <unistd.h>

#include <string>

#include "platform/window/window_options.h"

namespace travo {

void EndForLostDisplay(std::string_view why) {
  const std::string line = "travo: the window's display was lost (" + std::string(why) + ")\n";
  const ssize_t written = ::write(STDERR_FILENO, line.data(), line.size());
  static_cast<void>(written);
  // Called from inside Xlib, which cannot be unwound or returned to.
  ::_exit(kLostDisplayStatus);
}

}  // namespace travo
