#pragma once

#include <array>
#include <string>

namespace travo {

// The drives of the page: folders under /drives kept in the browser's
// IndexedDB. C: is filled with the bundled sample lists on the first visit.
struct BrowserDrives {
  // Drive A is [0]; an empty folder is a drive that is not ready.
  static std::array<std::string, 6> Folders();
  // Loads the drives from IndexedDB. False when the browser refuses storage:
  // the drives then live in memory until the page closes (the page says so).
  static bool Mount();
  // Writes what changed to IndexedDB and returns once it is there: 0, or the
  // error number of the failure (61 when the browser's quota is full).
  static int Flush();
};

}  // namespace travo
