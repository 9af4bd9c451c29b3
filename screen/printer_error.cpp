#include "screen/printer_error.h"

#include "context/system.h"
#include "graphic/frames.h"
#include "key/read_key.h"
#include "platform/file_system.h"
#include "sub1/row_buffer.h"

namespace travo {

int ShowPrinterError(System& sys, int errorNumber) {
  SavedRows saved(sys, 9, 16);
  OpenWindow(sys, " PRINTER ERROR ", {.left = 14, .top = 9, .right = 65, .bottom = 15}, Interior::kClear,
             WindowSlot::kMessageBox);
  const char* message = "";
  switch (errorNumber) {
    case error::kOutOfPaper: message = "Please INSERT PAPER into printer"; break;
    case error::kDeviceFault: message = "Please CONNECT or turn printer ON"; break;
    case error::kDeviceTimeout: message = "Press the SELECT (ON LINE) button"; break;
    default: break;
  }
  WriteCentred(sys, message, 11, sys.colours.warningColour[WindowSlot::kMessageBox]);
  WriteCentred(sys, "Press [Esc] to CANCEL or [Enter] to TRY AGAIN", 13,
               sys.colours.questionColour[WindowSlot::kMessageBox]);
  KeyPress press;
  while (press.Empty()) press = ReadKey(sys, {.keepCase = true, .pollOnce = true}, WindowSlot::kMessageBox);
  return press.ascii == key::kEsc ? 1 : 0;
}

}  // namespace travo
