#include "platform/terminal/terminal_front_end.h"

#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <vector>

#include "platform/posix/system_clock.h"
#include "support/redirected_terminal.h"

namespace travo {
namespace {

std::string Describe(const PcKey& key) {
  return key.IsExtended() ? "ext " + std::to_string(key.scan) : "chr " + std::to_string(key.code);
}

std::vector<std::string> ReadKeys(TerminalFrontEnd& platform, std::size_t count, double seconds) {
  std::vector<std::string> keys;
  const double end = SystemClock::Monotonic() + seconds;
  while (keys.size() < count && SystemClock::Monotonic() < end) {
    if (auto key = platform.ReadKeyNoWait()) {
      keys.push_back(Describe(*key));
    } else {
      platform.WaitForInput(end);
    }
  }
  return keys;
}

// Runs `body` with a platform on a redirected terminal. Checks belong after
// it returns: while it runs, test output would go to the pty.
testing::AssertionResult WithPlatform(
    const std::function<void(TerminalFrontEnd&, RedirectedTerminal&)>& body) {
  const CodePage page = MakeDefaultCodePage();
  std::string problem;
  bool opened = false;
  {
    RedirectedTerminal terminal("xterm-256color");
    if (!terminal.ok()) return testing::AssertionFailure() << "no pseudo-terminal";
    if (auto platform = TerminalFrontEnd::Open(page, problem)) {
      opened = true;
      body(*platform, terminal);
    }
    terminal.Drain();
  }
  if (!opened) return testing::AssertionFailure() << problem;
  return testing::AssertionSuccess();
}

TEST(TerminalFrontEndTest, KeysComeFromTheKeyboard) {
  std::vector<std::string> keys;
  ASSERT_TRUE(WithPlatform([&](TerminalFrontEnd& platform, RedirectedTerminal& terminal) {
    terminal.Type("\x1b[A\xc3\xa9q\x1b[1;5D\r");
    keys = ReadKeys(platform, 5, 5);
  }));
  EXPECT_EQ(keys, (std::vector<std::string>{"ext 72", "chr 130", "chr 113", "ext 115", "chr 13"}));
}

TEST(TerminalFrontEndTest, LoneEscapeEndsTheWaitOnceTheDelayHasPassed) {
  std::vector<std::string> keys;
  double waited = 0;
  bool noKeyBeforeTheDelay = false;
  ASSERT_TRUE(WithPlatform([&](TerminalFrontEnd& platform, RedirectedTerminal& terminal) {
    terminal.Type("\x1b");
    const double start = SystemClock::Monotonic();
    platform.WaitForInput(start + 0.005);
    noKeyBeforeTheDelay = !platform.ReadKeyNoWait().has_value();
    platform.WaitForInput(start + 30);
    waited = SystemClock::Monotonic() - start;
    keys = ReadKeys(platform, 1, 1);
  }));
  EXPECT_TRUE(noKeyBeforeTheDelay);
  EXPECT_LT(waited, 30);
  EXPECT_EQ(keys, std::vector<std::string>{"chr 27"});
}

TEST(TerminalFrontEndTest, WaitsLastUntilTheirDeadlineAndTheBellRings) {
  double inputWait = 0, plainWait = 0;
  bool keyAfterWait = true;
  std::string output;
  ASSERT_TRUE(WithPlatform([&](TerminalFrontEnd& platform, RedirectedTerminal& terminal) {
    terminal.Drain();
    double start = SystemClock::Monotonic();
    platform.WaitForInput(start + 0.05);
    inputWait = SystemClock::Monotonic() - start;
    keyAfterWait = platform.ReadKeyNoWait().has_value();

    terminal.Type("x");  // typing does not cut this one short
    start = SystemClock::Monotonic();
    platform.WaitUntil(start + 0.05);
    plainWait = SystemClock::Monotonic() - start;

    platform.Bell();
    output = terminal.Drain();
  }));
  EXPECT_GE(inputWait, 0.05);
  EXPECT_FALSE(keyAfterWait);
  EXPECT_GE(plainWait, 0.05);
  EXPECT_NE(output.find('\a'), std::string::npos);
}

}  // namespace
}  // namespace travo
