#include "travo/error_handler.h"

#include "graphic/screen_ops.h"
#include "support/screen_fixture.h"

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

}  // namespace
}  // namespace travo
