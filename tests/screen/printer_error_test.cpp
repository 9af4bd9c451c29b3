#include "screen/printer_error.h"

#include <string>

#include "support/screen_fixture.h"

namespace travo {
namespace {

using testing::ScreenTest;
using PrinterError = ScreenTest;

// The box tells of the error it is given, whatever the handler recorded
// before, and the key decides: Esc cancels, any other key tries again.
TEST_F(PrinterError, TellsOfItsErrorAndAnswersByTheKey) {
  struct Case {
    int error;
    std::string message;
    std::string key;
    int result;
  };
  const Case cases[] = {
      {27, "Please INSERT PAPER into printer", "\r", 0},
      {25, "Please CONNECT or turn printer ON", "\x1b", 1},
      {24, "Press the SELECT (ON LINE) button", "x", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.error);
    sys.state.lastError = 71;
    std::string shown;
    vp.OnScriptEmpty([&](VirtualPlatform& p) {
      if (!shown.empty()) return false;
      shown = Text(11);
      p.Type(c.key);
      return true;
    });
    EXPECT_EQ(ShowPrinterError(sys, c.error), c.result);
    const auto column = static_cast<std::size_t>(40 - static_cast<int>(c.message.size()) / 2 - 1);
    EXPECT_EQ(shown.substr(column, c.message.size()), c.message);
  }
}

}  // namespace
}  // namespace travo
