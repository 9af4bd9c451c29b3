#include "travo/errors/error_handler.h"

#include <string>

#include "context/system.h"
#include "formats/number_text.h"
#include "graphic/screen_ops.h"
#include "key/boxes.h"
#include "platform/file_system.h"
#include "screen/printer_error.h"

namespace travo {

namespace {

[[noreturn]] void ReportUnexpected(System& sys, int error) {
  SetColour(sys, 143);
  LocateCursor(sys, 1, 1);
  PrintAtCursor(sys, NumberText(error) + " ");
  while (!sys.keyboard.ReadKeyNoWait()) {
    sys.keyboard.WaitForInput(sys.clock.MonotonicSeconds() + 1.0);
  }
  throw BackToMainMenu{};
}

}  // namespace

bool HandleError(System& sys, int error, int attempt) {
  sys.state.lastError = static_cast<std::int16_t>(error);
  switch (error) {
    case error::kDeviceTimeout:
    case error::kDeviceFault:
    case error::kOutOfPaper:
      if (ShowPrinterError(sys, error) == 0) return true;
      throw BackToMainMenu{};
    case error::kPermissionDenied:
      if (attempt < kPermissionRetries) return true;
      ReportUnexpected(sys, error);
    case error::kTooFewFiles:
      AskKey(sys, "YOU NEED FILES = 15 OR MORE IN YOUR CONFIG.SYS FILE..Press [Enter]");
      throw StopProgram{1, "travo: stopped because too many files are open at once (error 75)"};
    case error::kInputPastEnd:
    case error::kBadFileNumber: sys.state.lastError = 0; return false;
    case error::kDiskNotReady:
    case error::kFileNotFound: return false;
    default: ReportUnexpected(sys, error);
  }
}

}  // namespace travo
