/*
 * Opens question, single-key and notice windows on row 12 and compares their cells, cursor and
 * timing with fixed numbers. Keys are queued before the call, because the call itself blocks until
 * it gets one. Where no ending key is queued, Run returns with the window still readable. Where
 * the call finishes by itself, the window is already gone, so an OnWait handler reads the cells
 * during the wait.
 */
#include "key/boxes.h"

#include "graphic/screen_ops.h"
#include "key/edit_line.h"
#include "support/screen_fixture.h"

namespace travo {
namespace {

using testing::ScreenTest;
using Boxes = ScreenTest;

TEST_F(Boxes, AskQuestionCentresPromptAndFieldAndPutsTheScreenBack) {
  WriteAt(sys, 30, 12, 1, std::string(80, 'u'));
  LocateCursor(sys, 3, 4);
  // Neither Enter nor Esc follows, so the question is still open when the cells are read below.
  vp.Type("12");
  std::string answer;
  ExitKey exitKey = ExitKey::kCtrlA;
  Run([&] { AskQuestion(sys, answer, "Enter new flash speed (1-999):", 3, EditMode::kNumber, exitKey); });
  // Inside the question: the window from 21 to 57, the answer from 53.
  EXPECT_EQ(Text(11, 21, 1), "\xDA");
  EXPECT_EQ(Text(11, 57, 1), "\xBF");
  // Prompt and field make 30 + 3 = 33 columns, and half of that, 16.5, rounds to the even 16. The
  // edges are then 37 - 16 = 21 and 41 + 16 = 57. The prompt starts two columns inside, and the
  // field follows it directly at 23 + 30 = 53.
  EXPECT_EQ(Text(12, 23, 30), "Enter new flash speed (1-999):");
  EXPECT_EQ(Attr(12, 23), sys.colours.questionColour[WindowSlot::kMessageBox]);
  EXPECT_EQ(Text(12, 53, 2), "12");
  EXPECT_EQ(Attr(12, 53), sys.colours.dataColour[WindowSlot::kMessageBox]);

  vp.Press(keys::kEsc);
  std::string again;
  AskQuestion(sys, again, "Enter new flash speed (1-999):", 3, EditMode::kNumber, exitKey);
  EXPECT_EQ(exitKey, ExitKey::kEsc);
  EXPECT_EQ(Text(12), std::string(80, 'u'));
  EXPECT_EQ(sys.video.cursorRow, 3);
  EXPECT_EQ(sys.video.cursorColumn, 4);
}

// An exact half goes to the even side: 43 + 8 = 51 gives 25.5, so h is 26 and the edges are 37 -
// 26 = 11 and 41 + 26 = 67.
TEST_F(Boxes, HalfWidthRoundsToTheEvenNeighbour) {
  struct Case {
    int promptLength;
    int maxLen;
    int left;
    int right;
  };
  // (L + maxLen) = 25 gives h 12; 27 gives 14.
  const Case cases[] = {{21, 4, 25, 53}, {23, 4, 23, 55}, {43, 8, 11, 67}};
  for (const auto& c : cases) {
    vp.Press(keys::kEnter);
    std::string answer;
    ExitKey exitKey = ExitKey::kEnter;
    std::string prompt(static_cast<std::size_t>(c.promptLength), 'p');
    vp.OnWait([&](VirtualPlatform& p) {
      EXPECT_EQ(p.Video().At(11, c.left).code, 0xDA) << c.promptLength;
      EXPECT_EQ(p.Video().At(11, c.right).code, 0xBF) << c.promptLength;
    });
    AskQuestion(sys, answer, prompt, static_cast<std::int16_t>(c.maxLen), EditMode::kAnyCase, exitKey);
  }
}

TEST_F(Boxes, AskKeyFoldsLettersAndReturnsExtendedKeysWhole) {
  vp.Type("y");
  EXPECT_EQ(AskKey(sys, "Exit program (Y/N):").Text(), "Y");
  vp.Press(keys::Scan(key::kUp));
  // The length is given because a plain literal would end at the leading NUL and compare as empty.
  EXPECT_EQ(AskKey(sys, "Exit program (Y/N):").Text(), std::string("\0H", 2));
}

TEST_F(Boxes, AskKeyPlacesItsWindowAndCursor) {
  std::string message = "Exit program (Y/N):";  // 19 characters, h 9
  Run([&] { AskKey(sys, message); });
  // Half of 19 is cut to 9 here: 37 - 9 = 28 and 42 + 9 = 51. The cursor waits right behind the
  // message, at 30 + 19 = 49.
  EXPECT_EQ(Text(11, 28, 1), "\xDA");
  EXPECT_EQ(Text(11, 51, 1), "\xBF");
  EXPECT_EQ(Text(12, 30, 19), message);
  EXPECT_EQ(Screen().cursorColumn, 49);
  EXPECT_TRUE(Screen().cursorVisible);
}

TEST_F(Boxes, NoticeEndsOnAKeyWhichGoesNoFurther) {
  // Both keys arrive together, so the empty queue at the end shows that the notice drops the
  // second one as well.
  vp.PressAt(1.0, keys::Char('x'));
  vp.PressAt(1.0, keys::Char('z'));
  double start = vp.MonotonicSeconds();
  ShowNotice(sys, "FILE SAVED", 5);
  EXPECT_NEAR(vp.MonotonicSeconds() - start, 1.0, 0.011);
  EXPECT_EQ(vp.PendingKeys(), 0u);
}

TEST_F(Boxes, NoticeLastsItsSecondsAndSitsTwoColumnsRightOfAskKey) {
  WriteAt(sys, 30, 12, 1, std::string(80, 'u'));
  std::string message = "No Words Loaded";  // 15 characters, h 8 (7.5 to even)
  vp.OnWait([&](VirtualPlatform& p) {
    // The left edge is 39 - 8 = 31, where AskKey counts from 37; the right edge is 42 + 8 = 50.
    EXPECT_EQ(p.Video().At(11, 31).code, 0xDA);
    EXPECT_EQ(p.Video().At(11, 50).code, 0xBF);
    EXPECT_EQ(p.Video().At(12, 33).code, 'N');
    EXPECT_EQ(p.Video().At(12, 33).attr, sys.colours.warningColour[WindowSlot::kMessageBox]);
  });
  double start = vp.MonotonicSeconds();
  ShowNotice(sys, message, 2);
  EXPECT_NEAR(vp.MonotonicSeconds() - start, 2.0, 0.011);
  EXPECT_EQ(Text(12), std::string(80, 'u'));
}

}  // namespace
}  // namespace travo
