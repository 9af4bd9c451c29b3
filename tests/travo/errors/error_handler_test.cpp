#include "travo/errors/error_handler.h"

#include <fstream>

#include "graphic/screen_ops.h"
#include "support/faulty_file_system.h"
#include "support/screen_fixture.h"
#include "travo/shell/start_up.h"

namespace travo {
namespace {

using testing::ScreenTest;
using ErrorHandler = ScreenTest;

TEST_F(ErrorHandler, ContinuesPastMissingFilesAndUnreadyDrivesKeepingTheNumber) {
  for (int e : {53, 71}) {
    EXPECT_FALSE(HandleError(sys, e, 0));
    EXPECT_EQ(sys.state.lastError, e);
  }
  for (int e : {52, 62}) {
    EXPECT_FALSE(HandleError(sys, e, 0));
    EXPECT_EQ(sys.state.lastError, 0);
  }
}

TEST_F(ErrorHandler, RetriesPermissionDeniedAFewTimesThenReportsIt) {
  int calls = 0;
  vp.Type("k");
  EXPECT_THROW(UnderErrorHandler(sys,
                                 [&] {
                                   ++calls;
                                   return 70;
                                 }),
               BackToMainMenu);
  EXPECT_EQ(calls, kPermissionRetries + 1);
  EXPECT_EQ(Text(1, 1, 4), " 70 ");
  EXPECT_EQ(Attr(1, 2), 143);
  EXPECT_EQ(sys.state.lastError, 70);
}

TEST_F(ErrorHandler, AnUnexpectedNumberBlinksInTheCornerUntilAKey) {
  vp.PressAt(3, keys::Char('x'));
  EXPECT_THROW(HandleError(sys, 61, 0), BackToMainMenu);
  EXPECT_EQ(Text(1, 1, 4), " 61 ");
  EXPECT_GE(vp.MonotonicSeconds(), 3);
  EXPECT_EQ(vp.PendingKeys(), 0u);
}

TEST_F(ErrorHandler, TooFewFilesShowsItsMessageAndStops) {
  vp.Press(keys::kEnter);
  try {
    HandleError(sys, 75, 0);
    FAIL() << "did not stop";
  } catch (const StopProgram& stop) {
    EXPECT_NE(stop.exitStatus, 0);
  }
}

TEST_F(ErrorHandler, PrinterBoxRetriesOnAnyKeyAndCancelsOnEsc) {
  WriteAt(sys, 30, 11, 1, std::string(80, 'u'));
  vp.Type("x");
  EXPECT_TRUE(HandleError(sys, 27, 0));
  EXPECT_EQ(Text(11), std::string(80, 'u'));
  vp.Press(keys::kEsc);
  EXPECT_THROW(HandleError(sys, 25, 0), BackToMainMenu);

  Run([&] { HandleError(sys, 24, 0); });
  EXPECT_EQ(Text(9, 14, 1), "\xDA");
  EXPECT_NE(Text(9).find(" PRINTER ERROR "), std::string::npos);
  EXPECT_EQ(Text(11, 40 - 16, 33), "Press the SELECT (ON LINE) button");
  EXPECT_EQ(Text(13, 40 - 22, 45), "Press [Esc] to CANCEL or [Enter] to TRY AGAIN");
}

// An allocation that fails anywhere ends the program with the message of the
// start-up memory check, handed back for after the terminal is restored.
TEST_F(ErrorHandler, RunningOutOfMemoryEndsTheProgramWithItsMessage) {
  struct Case {
    const char* file;
    const char* keys;
  };
  // At start-up, and from the menu's Load List, picking the one list and all word sizes.
  const Case cases[] = {{"TRAVO.CLY", ""}, {"WORDS.LST", "l\r\r"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    VirtualPlatform machine;
    testing::FaultyFileSystem faulty(machine.Disk());
    machine.UseFileSystem(&faulty);
    std::ofstream(machine.DriveFolder('C') / "WORDS.LST") << "HOUSE\x01";
    faulty.RunOutOfMemoryReading(c.file);
    machine.Type(c.keys);
    System fresh(machine.Parts());
    std::string farewell;
    int status = -1;
    EXPECT_NO_THROW(status = RunTrainer(fresh, "", &farewell));
    EXPECT_EQ(status, 1);
    EXPECT_EQ(farewell, "Out of memory");
    EXPECT_EQ(machine.PendingKeys(), 0u);
  }
}

}  // namespace
}  // namespace travo
