#include "screen/printer_error.h"

#include <cstdint>

#include "context/system.h"
#include "graphic/frames.h"
#include "key/key_table.h"
#include "platform/file_system.h"
#include "sub1/row_buffer.h"

namespace travo {

namespace {

enum class PrinterKey : std::uint8_t { kCancel, kTryAgain };
// Any other key tries again.
constexpr KeyTable<PrinterKey, 1> kPrinterKeys{{
    {KeyPattern::Character(key::kEsc), PrinterKey::kCancel},
}};

}  // namespace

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
  const KeyPress press =
      WaitForKey(sys, {.keepCase = true, .pollOnce = true}, WindowSlot::kMessageBox, NothingKey::kTaken);
  return ActionOf(kPrinterKeys, press, PrinterKey::kTryAgain) == PrinterKey::kCancel ? 1 : 0;
}

}  // namespace travo
