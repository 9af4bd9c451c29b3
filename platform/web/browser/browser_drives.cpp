#include "platform/web/browser/browser_drives.h"

#include <emscripten.h>

// clang-format off
EM_ASYNC_JS(int, travo_page_mount_drives, (), { return await Module.page.mountDrives(FS, IDBFS); });
EM_ASYNC_JS(int, travo_page_flush_drives, (), { return await Module.page.flushDrives(); });
// clang-format on

namespace travo {

std::array<std::string, 6> BrowserDrives::Folders() {
  // A: and B: are the floppy drives, with no disk in them.
  return {"", "", "/drives/C", "/drives/D", "/drives/E", "/drives/F"};
}

bool BrowserDrives::Mount() { return travo_page_mount_drives() != 0; }

int BrowserDrives::Flush() { return travo_page_flush_drives(); }

}  // namespace travo
