#include "platform/terminal/terminal_platform.h"

#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <vector>

#include "support/redirected_terminal.h"

namespace travo {
namespace {

std::string Describe(const PcKey& key) {
  if (key.text.size() == 2) return "ext " + std::to_string(static_cast<unsigned char>(key.text[1]));
  return "chr " + std::to_string(static_cast<unsigned char>(key.text[0]));
}

std::vector<std::string> ReadKeys(TerminalPlatform& platform, std::size_t count, double seconds) {
  std::vector<std::string> keys;
  const double end = platform.MonotonicSeconds() + seconds;
  while (keys.size() < count && platform.MonotonicSeconds() < end) {
    if (auto key = platform.ReadKeyNoWait()) {
      keys.push_back(Describe(*key));
    } else {
      platform.WaitForInput(end, InputWait::kOther);
    }
  }
  return keys;
}

// Runs `body` with a platform on a redirected terminal. Checks belong after
// it returns: while it runs, test output would go to the pty.
testing::AssertionResult WithPlatform(
    const std::function<void(TerminalPlatform&, RedirectedTerminal&)>& body) {
  std::string problem;
  bool opened = false;
  {
    RedirectedTerminal terminal("xterm-256color");
    if (!terminal.ok()) return testing::AssertionFailure() << "no pseudo-terminal";
    if (auto platform = TerminalPlatform::Open(problem)) {
      opened = true;
      body(*platform, terminal);
    }
    terminal.Drain();
  }
  if (!opened) return testing::AssertionFailure() << problem;
  return testing::AssertionSuccess();
}

TEST(TerminalPlatformTest, KeysComeFromTheKeyboard) {
  std::vector<std::string> keys;
  ASSERT_TRUE(WithPlatform([&](TerminalPlatform& platform, RedirectedTerminal& terminal) {
    terminal.Type("\x1b[A\xc3\xa9q\x1b[1;5D\r");
    keys = ReadKeys(platform, 5, 5);
  }));
  EXPECT_EQ(keys, (std::vector<std::string>{"ext 72", "chr 130", "chr 113", "ext 115", "chr 13"}));
}

TEST(TerminalPlatformTest, LoneEscapeEndsTheWaitOnceTheDelayHasPassed) {
  std::vector<std::string> keys;
  double waited = 0;
  bool noKeyBeforeTheDelay = false;
  ASSERT_TRUE(WithPlatform([&](TerminalPlatform& platform, RedirectedTerminal& terminal) {
    terminal.Type("\x1b");
    const double start = platform.MonotonicSeconds();
    platform.WaitForInput(start + 0.005, InputWait::kOther);
    noKeyBeforeTheDelay = !platform.ReadKeyNoWait().has_value();
    platform.WaitForInput(start + 30, InputWait::kOther);
    waited = platform.MonotonicSeconds() - start;
    keys = ReadKeys(platform, 1, 1);
  }));
  EXPECT_TRUE(noKeyBeforeTheDelay);
  EXPECT_LT(waited, 30);
  EXPECT_EQ(keys, std::vector<std::string>{"chr 27"});
}

TEST(TerminalPlatformTest, WaitsLastUntilTheirDeadline) {
  double inputWait = 0, plainWait = 0, tone = 0;
  bool keyAfterWait = true;
  std::string output;
  ASSERT_TRUE(WithPlatform([&](TerminalPlatform& platform, RedirectedTerminal& terminal) {
    terminal.Drain();
    double start = platform.MonotonicSeconds();
    platform.WaitForInput(start + 0.05, InputWait::kOther);
    inputWait = platform.MonotonicSeconds() - start;
    keyAfterWait = platform.ReadKeyNoWait().has_value();

    terminal.Type("x");  // typing does not cut this one short
    start = platform.MonotonicSeconds();
    platform.WaitUntil(start + 0.05);
    plainWait = platform.MonotonicSeconds() - start;

    start = platform.MonotonicSeconds();
    platform.Tone(440, 1.82);
    tone = platform.MonotonicSeconds() - start;
    output = terminal.Drain();
  }));
  EXPECT_GE(inputWait, 0.05);
  EXPECT_FALSE(keyAfterWait);
  EXPECT_GE(plainWait, 0.05);
  EXPECT_GE(tone, 0.1);
  EXPECT_NE(output.find('\a'), std::string::npos);
}

TEST(TerminalPlatformTest, ProgramDateMovesTheDateOnly) {
  CivilTime set, afterRefused, leap;
  bool accepted = false, refused = true, leapAccepted = false;
  ASSERT_TRUE(WithPlatform([&](TerminalPlatform& platform, RedirectedTerminal&) {
    accepted = platform.SetProgramDate(1990, 3, 15);
    set = platform.Now();
    refused = platform.SetProgramDate(1990, 2, 31);
    afterRefused = platform.Now();
    leapAccepted = platform.SetProgramDate(2000, 2, 29);
    leap = platform.Now();
  }));
  EXPECT_TRUE(accepted);
  EXPECT_EQ(set.year, 1990);
  EXPECT_EQ(set.month, 3);
  EXPECT_EQ(set.day, 15);
  EXPECT_EQ(set.weekday, 4);  // a Thursday
  EXPECT_FALSE(refused);
  EXPECT_EQ(afterRefused.year, 1990);
  EXPECT_EQ(afterRefused.month, 3);
  EXPECT_EQ(afterRefused.day, 15);
  EXPECT_TRUE(leapAccepted);
  EXPECT_EQ(leap.day, 29);
  EXPECT_EQ(leap.weekday, 2);  // a Tuesday
  EXPECT_GE(leap.secondsSinceMidnight, 0);
  EXPECT_LT(leap.secondsSinceMidnight, 86400);
  EXPECT_NEAR(leap.secondsSinceMidnight, leap.hour * 3600 + leap.minute * 60 + leap.second, 1.0);
}

// Uses a good deal of stack before asking.
__attribute__((noinline)) std::int64_t StackLeftDeeper(TerminalPlatform& platform) {
  volatile char ballast[64 * 1024];
  ballast[0] = 1;
  ballast[sizeof ballast - 1] = ballast[0];
  return platform.Figures().stackLeft;
}

// Polls the keyboard with a good deal of stack in use.
__attribute__((noinline)) void PollDeeper(TerminalPlatform& platform) {
  volatile char ballast[64 * 1024];
  ballast[0] = 1;
  ballast[sizeof ballast - 1] = ballast[0];
  platform.ReadKeyNoWait();
  platform.WaitForInput(platform.MonotonicSeconds(), InputWait::kOther);
}

TEST(TerminalPlatformTest, MemoryFigures) {
  MemoryFigures top;
  std::int64_t deeper = 0, afterDeepPoll = 0, later = 0;
  ASSERT_TRUE(WithPlatform([&](TerminalPlatform& platform, RedirectedTerminal&) {
    top = platform.Figures();
    PollDeeper(platform);
    afterDeepPoll = platform.Figures().stackLeft;
    platform.ReadKeyNoWait();
    later = platform.Figures().stackLeft;
    deeper = StackLeftDeeper(platform);
  }));
  EXPECT_GT(top.stackLeft, 0);
  EXPECT_LE(top.stackLeft, INT32_MAX);
  EXPECT_LT(deeper, top.stackLeft - 60 * 1024);
  // What is left at the deepest use so far: it never rises again.
  EXPECT_LT(afterDeepPoll, top.stackLeft - 60 * 1024);
  EXPECT_EQ(later, afterDeepPoll);
  EXPECT_GT(top.freeTableSpace, 0);
  EXPECT_LE(top.freeTableSpace, INT32_MAX);
  EXPECT_GT(top.freeStringSpace, 0);
  EXPECT_LE(top.freeStringSpace, INT32_MAX);
}

}  // namespace
}  // namespace travo
