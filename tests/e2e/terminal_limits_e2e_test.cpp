// The terminal program at the edges of its process: every signal that ends
// it, small terminals, a small stack, little memory.
#include <gtest/gtest.h>
#include <signal.h>

#include <cstring>
#include <memory>
#include <string>

#include "support/pty_terminal.h"
#include "support/scratch_folder.h"

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define TRAVO_UNDER_ASAN 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__)
#define TRAVO_UNDER_ASAN 1
#endif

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

// From the least address space the loader can start the program in, up to
// enough for the menu: whatever stops the program says it was memory.
TEST_F(TerminalLimitsTest, TooLittleMemoryIsNamedAsSuch) {
#ifdef TRAVO_UNDER_ASAN
  GTEST_SKIP() << "the address sanitizer cannot run under a limit of the address space";
#else
  int memoryNamed = 0;
  bool menuShown = false;
  for (int kilobytes = 4000; kilobytes <= 64000 && !menuShown; kilobytes += 100) {
    SCOPED_TRACE("ulimit -v " + std::to_string(kilobytes));
    PtyTerminal::Options options = Options();
    options.arguments = {"-c", "ulimit -v " + std::to_string(kilobytes) + " && exec \"$0\"",
                         TRAVO_EXECUTABLE};
    PtyTerminal terminal("/bin/sh", options);
    const auto ended = [&] { return IsWaiting(terminal) || terminal.WaitForExit(0).has_value(); };
    ASSERT_TRUE(terminal.WaitFor(ended, 10)) << terminal.ScreenText();
    if (IsWaiting(terminal)) {
      menuShown = true;
      ::kill(terminal.Pid(), SIGTERM);
      terminal.WaitForExit(10);
      continue;
    }
    const std::string& output = terminal.Output();
    // Below what the loader or the C++ runtime needs the program never runs.
    if (output.find("error while loading shared libraries") != std::string::npos ||
        output.find("terminate called without an active exception") != std::string::npos) {
      continue;
    }
    EXPECT_EQ(output.find("terminal type"), std::string::npos) << output;
    EXPECT_EQ(output.find("terminate called"), std::string::npos) << output;
    if (output.find("memory") != std::string::npos) {
      ++memoryNamed;
    } else {
      ADD_FAILURE() << output;
    }
    EXPECT_FALSE(terminal.AltScreen());
  }
  EXPECT_TRUE(menuShown);
  EXPECT_GT(memoryNamed, 0);
#endif
}

// The shell's ulimit -s sets both limits; ulimit -S -s the soft one alone,
// which the trainer raises to what it needs.
TEST_F(TerminalLimitsTest, ASmallStackIsRaisedOrNamedNeverACrash) {
  const auto start = [&](const std::string& limit) {
    PtyTerminal::Options options = Options();
    options.arguments = {"-c", limit + " && exec \"$0\"", TRAVO_EXECUTABLE};
    return std::make_unique<PtyTerminal>("/bin/sh", options);
  };
  {
    const auto terminal = start("ulimit -s 100");
    EXPECT_EQ(terminal->WaitForExit(10), std::optional<int>(2));
    EXPECT_NE(
        terminal->Output().find("the stack is limited to 100 KB; the trainer needs 512 KB (ulimit -s 512)"),
        std::string::npos)
        << terminal->Output();
    EXPECT_FALSE(terminal->AltScreen());
  }
  std::vector<std::string> limits = {"ulimit -S -s 100"};
#ifndef TRAVO_UNDER_ASAN
  limits.push_back("ulimit -s 512");  // what it asks for is enough (a sanitizer's frames are larger)
#endif
  for (const std::string& limit : limits) {
    SCOPED_TRACE(limit);
    const auto terminal = start(limit);
    ASSERT_TRUE(terminal->WaitFor([&] { return IsWaiting(*terminal); }, 10)) << terminal->Output();
    // The deepest the trainer goes: hot-key windows one inside another, past the sixteen it opens.
    for (int i = 0; i < 7; ++i) {
      terminal->Send("\x1bOP");
      terminal->Pump(0.05);
      terminal->Send("\x1bm");
      terminal->Pump(0.05);
      terminal->Send(
          "\x1b"
          "c");
      terminal->Pump(0.05);
    }
    EXPECT_FALSE(terminal->WaitForExit(0.5).has_value()) << terminal->ScreenText();
    ::kill(terminal->Pid(), SIGTERM);
    EXPECT_EQ(terminal->WaitForExit(10), std::optional<int>(128 + SIGTERM));
  }
}

}  // namespace
}  // namespace travo
