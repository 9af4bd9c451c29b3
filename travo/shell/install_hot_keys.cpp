#include "travo/shell/install_hot_keys.h"

#include "context/system.h"
#include "screen/colour_editor.h"
#include "screen/memory_window.h"
#include "travo/drill/drill_clock.h"
#include "travo/options/flash_speed.h"
#include "travo/options/setup_options.h"
#include "travo/shell/close_request.h"

namespace travo {

void InstallHotKeys(System& sys) {
  HotKeyHandlers& table = sys.hotKeys;
  table.setupOptions = [](System& s) { SetupOptions(s); };
  table.flashSpeed = [](System& s, bool inDrill) { ChangeFlashSpeed(s, inDrill); };
  table.memoryWindow = [](System& s) { ShowMemory(s); };
  table.colourEditor = [](System& s, WindowSlot& slot) { EditColours(s, slot); };
  table.drillClock = [](System& s) { ShowDrillClock(s); };
  table.closeRequest = CloseRequestAnswer{};
}

}  // namespace travo
