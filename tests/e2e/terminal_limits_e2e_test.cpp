// The terminal program at the edges of its process: every signal that ends
// it, small terminals, a small stack, little memory.
#include <gtest/gtest.h>
#include <signal.h>

#include <cstring>
#include <string>

#include "support/pty_terminal.h"
#include "support/scratch_folder.h"

namespace travo {
namespace {

class TerminalLimitsTest : public ::testing::Test {
 protected:
  PtyTerminal::Options Options() const {
    PtyTerminal::Options options;
    options.environment = {{"TRAVO_DRIVE_C", scratch_.Path().string()}, {"TRAVO_SOUND", "off"}};
    return options;
  }
  static bool IsWaiting(const PtyTerminal& terminal) {
    return terminal.AltScreen() && terminal.RowText(25).find("F1-Setup") != std::string::npos;
  }

  ScratchFolder scratch_{"travo-limits"};
};

// Those of SIGTERM's kind that a timer, a CPU limit (ulimit -t), a profiler or
// another program may send.
TEST_F(TerminalLimitsTest, EverySignalThatEndsTheProgramGivesTheTerminalBack) {
  std::vector<int> signals = {SIGALRM, SIGUSR1, SIGUSR2, SIGXCPU, SIGVTALRM, SIGPROF, SIGPIPE,
                              SIGTRAP, SIGSYS,  SIGPOLL, SIGPWR,  SIGRTMIN,  SIGRTMAX};
#ifdef SIGSTKFLT
  signals.push_back(SIGSTKFLT);
#endif
  for (const int signal : signals) {
    SCOPED_TRACE(std::to_string(signal) + " " + ::strsignal(signal));
    PtyTerminal terminal(TRAVO_EXECUTABLE, Options());
    ASSERT_TRUE(terminal.WaitFor([&] { return IsWaiting(terminal); }, 10)) << terminal.ScreenText();
    EXPECT_FALSE(terminal.EchoesLines());
    ::kill(terminal.Pid(), signal);
    EXPECT_EQ(terminal.WaitForExit(10), std::optional<int>(128 + signal));
    EXPECT_FALSE(terminal.AltScreen());
    EXPECT_TRUE(terminal.CursorVisible());
    EXPECT_TRUE(terminal.EchoesLines());
    EXPECT_EQ(terminal.RowText(1).rfind("shell prompt $ ", 0), 0u) << terminal.ScreenText();
  }
}

TEST_F(TerminalLimitsTest, ANarrowTerminalShowsTheWholeRequest) {
  PtyTerminal::Options options = Options();
  options.rows = 10;
  options.columns = 35;
  PtyTerminal terminal(TRAVO_EXECUTABLE, options);
  const auto screen = [&] {
    std::string text;
    for (int row = 1; row <= 10; ++row) {
      const std::string line = terminal.RowText(row);
      const std::size_t first = line.find_first_not_of(' ');
      if (first != std::string::npos)
        text += (text.empty() ? "" : " ") + line.substr(first, line.find_last_not_of(' ') - first + 1);
    }
    return text;
  };
  EXPECT_TRUE(terminal.WaitFor(
      [&] { return screen() == "Please enlarge the terminal to 80x25 (it is 35x10 now)"; }, 10))
      << terminal.ScreenText();
  ::kill(terminal.Pid(), SIGTERM);
  EXPECT_EQ(terminal.WaitForExit(10), std::optional<int>(128 + SIGTERM));
}

}  // namespace
}  // namespace travo
