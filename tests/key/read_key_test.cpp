/*
 * Types keys into a virtual platform, calls ReadKey, and checks both the key it returns and what
 * the call leaves on the screen and in sys.status. A test queues its input first, with Type, Press
 * or TypeAt, because ReadKey takes keys from that queue. With pollOnce the call comes back even
 * when nothing was typed, so the tests use it to step the work done between keys: the lock signs,
 * the hot key line, the scrolling help text and the clock. That state lives in sys and carries
 * over from one call to the next within a test.
 */
#include "key/read_key.h"

#include <algorithm>
#include <vector>

#include "graphic/screen_ops.h"
#include "support/screen_fixture.h"

namespace travo {
namespace {

using testing::ScreenTest;
using ReadKeyTest = ScreenTest;

TEST_F(ReadKeyTest, PollOnceWithNothingTypedReturnsEmptyAfterOneRefresh) {
  sys.status.hotKeyLineOn = false;
  vp.SetLocks({true, true, false});
  KeyPress press = ReadKey(sys, {.pollOnce = true}, WindowSlot::kMainMenu);
  EXPECT_TRUE(press.Empty());
  EXPECT_EQ(Text(25, 70, 8), "NUM CAPS");
  EXPECT_FALSE(sys.video.cursorVisible);
  // With the locks off, the same eight cells must turn blank again, in the status row's colour;
  // signs left standing would report a lock that is no longer on.
  vp.SetLocks({false, false, false});
  ReadKey(sys, {.pollOnce = true}, WindowSlot::kMainMenu);
  EXPECT_EQ(Text(25, 70, 8), std::string(8, ' '));
  EXPECT_EQ(Attr(25, 70), sys.colours.questionColour[WindowSlot::kStatusRow]);
}

TEST_F(ReadKeyTest, FoldsSmallLettersOnlyWhenAsked) {
  struct Case {
    const char* typed;
    bool keepCase;
    const char* text;
  };
  // The brace is the byte right after z (0x7B after 0x7A), so it catches a folding range that is
  // one too long.
  const Case cases[] = {
      {"q", false, "Q"}, {"q", true, "q"}, {"1", false, "1"}, {"\x82", false, "\x82"}, {"{", false, "{"}};
  for (const auto& c : cases) {
    vp.Type(c.typed);
    KeyPress press = ReadKey(sys, {.keepCase = c.keepCase}, WindowSlot::kMainMenu);
    EXPECT_EQ(press.Text(), c.text) << c.typed;
    // The cast matters for \x82: where char is signed it would compare as -126 instead of 130.
    EXPECT_EQ(press.ascii, static_cast<std::uint8_t>(c.text[0]));
    EXPECT_EQ(press.scan, 0);
  }
}

TEST_F(ReadKeyTest, FoldsTheSmallLettersOfTheMachinesCodePage) {
  struct Case {
    int codePage;
    const char* typed;
    const char* text;
  };
  const Case cases[] = {
      {866, "\xAA", "\x8A"},  // к to К
      {866, "\xE8", "\x98"},  // ш to Ш
      {866, "\xF1", "\xF0"},  // ё to Ё
      {866, "\xB0", "\xB0"},  // a shade is no letter
      {737, "\x9A", "\x82"},  // γ to Γ
      {850, "\x82", "\x90"},  // é to É
      {437, "\x82", "\x82"},  // only a to z, as 437 always had it
      {857, "i", "I"},        // a command letter, not Turkish's İ
      {857, "\x8D", "I"},     // ı to I
  };
  for (const auto& c : cases) {
    std::string problem;
    const std::optional<CodePage> page = MakeCodePage(c.codePage, problem);
    ASSERT_TRUE(page.has_value()) << problem;
    vp.SetCodePage(*page);
    vp.Type(c.typed);
    EXPECT_EQ(ReadKey(sys, {}, WindowSlot::kMainMenu).Text(), c.text)
        << c.codePage << " " << ::testing::PrintToString(c.typed);
    // The first ReadKey took the key, so it is typed again. With keepCase the byte must come back
    // as typed, whatever the page could fold.
    vp.Type(c.typed);
    EXPECT_EQ(ReadKey(sys, {.keepCase = true}, WindowSlot::kMainMenu).Text(), c.typed) << c.codePage;
  }
}

TEST_F(ReadKeyTest, ExtendedKeysCarryTheirScanCode) {
  vp.Press(keys::Scan(key::kDown));
  KeyPress press = ReadKey(sys, {}, WindowSlot::kMainMenu);
  EXPECT_EQ(press.scan, 80);
  EXPECT_EQ(press.ascii, 0);
  // Scan code 80 is the letter P in ASCII, so the text is a zero byte and P. The length 2 is
  // needed, since a plain literal would end at the zero.
  EXPECT_EQ(press.Text(), std::string("\0P", 2));
}

TEST_F(ReadKeyTest, WritesTheHotKeyLineAndTheUserName) {
  sys.state.userName = "MIKE";
  ReadKey(sys, {.pollOnce = true}, WindowSlot::kMainMenu);
  EXPECT_EQ(Text(25, 24, 33), "F1-Setup Options   F2-Flash Speed");
  EXPECT_EQ(Text(25, 4, 9), "User:MIKE");
  sys.status.hotKeyLineOn = false;
  // Blanks the row by hand, so that a hot key line found afterwards could only come from the next
  // call.
  WriteAt(sys, 7, 25, 1, std::string(80, ' '));
  ReadKey(sys, {.pollOnce = true}, WindowSlot::kMainMenu);
  EXPECT_EQ(Text(25, 24, 10), std::string(10, ' '));
}

TEST_F(ReadKeyTest, HelpLineScrollsOneColumnPerTenthOfASecond) {
  std::string text = "Press [Enter] for all of the words";
  StartHelpText(sys, text);
  EXPECT_FALSE(sys.status.hotKeyLineOn);
  EXPECT_EQ(Text(25, 3, 76), std::string(76, ' '));
  // The text has 34 characters, so the padded line has 120. The window on it is 40 wide, which
  // makes 80 the last position before the text starts over at 1.
  ASSERT_EQ(sys.status.helpLineText.size(), text.size() + 86);
  ReadKey(sys, {.pollOnce = true}, WindowSlot::kMainMenu);
  EXPECT_EQ(sys.status.helpLine.position, 2);
  EXPECT_EQ(Text(25, 20, 40), sys.status.helpLineText.substr(1, 40));
  vp.SetIdleLimit(1e6);
  int steps = 1;
  int last = sys.status.helpLine.position;
  double start = vp.MonotonicSeconds();
  while (sys.status.helpLine.position != 1 && steps < 1000) {
    ReadKey(sys, {.pollOnce = true}, WindowSlot::kMainMenu);
    // Several polls can pass between two scroll steps; only a changed position counts as a step.
    if (sys.status.helpLine.position == last) continue;
    last = sys.status.helpLine.position;
    ++steps;
    if (last == static_cast<int>(sys.status.helpLineText.size()) - 40) {
      EXPECT_EQ(Text(25, 20, 40), std::string(40, '.'));
    }
  }
  // Positions 2 to 80 and the return to 1 make 80 steps. The first was taken before the clock was
  // read, so 79 tenths of a second, about 7.9, should have passed.
  EXPECT_EQ(steps, static_cast<int>(sys.status.helpLineText.size()) - 40);
  EXPECT_NEAR(vp.MonotonicSeconds() - start, 0.1 * (steps - 1), 0.011 * steps);
}

// One poll finds a key and the other finds nothing; both must leave exactly one note.
TEST_F(ReadKeyTest, EveryPollTellsTheMemoryMeterHowDeepTheStackIs) {
  vp.Type("a");
  const int before = vp.StackNotes();
  ReadKey(sys, {.pollOnce = true}, WindowSlot::kMainMenu);
  ReadKey(sys, {.pollOnce = true}, WindowSlot::kMainMenu);
  EXPECT_EQ(vp.StackNotes() - before, 2);
}

TEST_F(ReadKeyTest, HelpLineOffStillClearsTheRowButNeverScrolls) {
  sys.state.helpLineOn = false;
  WriteAt(sys, 7, 25, 3, "F1-Setup");
  StartHelpText(sys, "anything");
  vp.SetIdleLimit(60);
  for (int i = 0; i < 30; ++i) ReadKey(sys, {.pollOnce = true}, WindowSlot::kMainMenu);
  EXPECT_EQ(Text(25, 3, 76), std::string(67, ' ') + std::string(9, ' '));
  EXPECT_EQ(sys.status.helpLine.position, 1);
}

TEST_F(ReadKeyTest, MenuClockIsRefreshedOnlyWhileItIsOnScreen) {
  vp.SetClock(2026, 12, 22, 9, 5, 33);
  WriteAt(sys, 0, 5, 65, " 1:00:00 AM");
  ReadKey(sys, {.pollOnce = true}, WindowSlot::kMainMenu);
  EXPECT_EQ(Text(5, 65, 11), " 9:05:33 AM");
  EXPECT_EQ(Attr(5, 65), sys.colours.infoColour[WindowSlot::kClockPanel]);
  // Column 66 holds the hour's last digit. A frame bar there means something else covers the
  // clock, and the poll must not write over it.
  WriteAt(sys, 0, 5, 66, "\xB3");
  ReadKey(sys, {.pollOnce = true}, WindowSlot::kMainMenu);
  EXPECT_EQ(Text(5, 66, 1), "\xB3");
}

TEST_F(ReadKeyTest, AHotKeyWindowLeftByAJumpNoLongerCounts) {
  // The scenario ends inside three setup windows, as the error handler's jump would leave them.
  for (int i = 0; i < 3; ++i) vp.Press(keys::Scan(key::kF1));
  Run([&] { ReadKey(sys, {}, WindowSlot::kMainMenu); });
  EXPECT_EQ(sys.status.hotKeyWindows, 0);
  int deepest = 0;
  // The count is back down once the windows are gone, so its peak has to be sampled during the
  // waits.
  vp.OnWait([&](VirtualPlatform&) { deepest = std::max(deepest, sys.status.hotKeyWindows); });
  // Presses exactly as many keys as windows are allowed. If the three left windows still counted,
  // the limit would be reached three presses early.
  for (int i = 0; i < kMostHotKeyWindows; ++i) vp.Press(keys::Alt(key::kAltM));
  Run([&] { ReadKey(sys, {}, WindowSlot::kMainMenu); });
  EXPECT_EQ(deepest, kMostHotKeyWindows);
  EXPECT_EQ(vp.BeepCount(), 0);
}

// The window's close button is answered by the key reader: each of its waits
// must be one that a close request ends, or the click waits for a key.
TEST_F(ReadKeyTest, EveryWaitOfItEndsOnACloseRequestToo) {
  std::vector<bool> closeEndsWait;
  vp.OnWait([&](VirtualPlatform& p) { closeEndsWait.push_back(p.WaitingInKeyReader()); });
  // The key arrives only after a second, which forces ReadKey to wait. Without a wait nothing
  // would be recorded, and the count of zero below would prove nothing.
  vp.TypeAt(1.0, "a");
  EXPECT_EQ(ReadKey(sys, {}, WindowSlot::kMainMenu).ascii, 'A');
  ASSERT_FALSE(closeEndsWait.empty());
  EXPECT_EQ(std::count(closeEndsWait.begin(), closeEndsWait.end(), false), 0);
}

TEST_F(ReadKeyTest, FlushKeysDropsEverythingTypedAhead) {
  vp.Type("abc");
  FlushKeys(sys);
  EXPECT_EQ(vp.PendingKeys(), 0u);
}

}  // namespace
}  // namespace travo
