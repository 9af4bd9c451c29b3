#include "platform/terminal/terminal_restore.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <functional>
#include <string>

namespace travo {
namespace {

struct ChildResult {
  std::string written;  // what the child wrote to the terminal's descriptor
  int exitCode = -1;    // -1 when a signal ended it
  int signal = 0;
};

// Runs `body` in a child process whose "terminal" is a pipe read back here.
ChildResult RunChild(const std::function<int(int terminal)>& body) {
  ChildResult result;
  int pipeEnds[2];
  if (::pipe(pipeEnds) != 0) return result;
  const pid_t pid = ::fork();
  if (pid == 0) {
    ::close(pipeEnds[0]);
    const rlimit noCore{0, 0};
    ::setrlimit(RLIMIT_CORE, &noCore);
    ::_exit(body(pipeEnds[1]));
  }
  ::close(pipeEnds[1]);
  char buffer[256];
  for (ssize_t got; (got = ::read(pipeEnds[0], buffer, sizeof buffer)) > 0;) {
    result.written.append(buffer, static_cast<std::size_t>(got));
  }
  ::close(pipeEnds[0]);
  int status = 0;
  ::waitpid(pid, &status, 0);
  if (WIFEXITED(status)) result.exitCode = WEXITSTATUS(status);
  if (WIFSIGNALED(status)) result.signal = WTERMSIG(status);
  return result;
}

volatile bool keepRecursing = true;

__attribute__((noinline)) int Recurse(int depth) {
  volatile char ballast[4096];
  ballast[0] = static_cast<char>(depth);
  const int deeper = keepRecursing ? Recurse(depth + 1) : 0;
  return deeper + ballast[0];
}

TEST(TerminalRestoreTest, StackOverflowStillGivesTheTerminalBack) {
  const ChildResult result = RunChild([](int terminal) {
    // A small stack, so the overflow comes quickly.
    const rlimit stack{1 << 20, 1 << 20};
    ::setrlimit(RLIMIT_STACK, &stack);
    TerminalRestore restore(terminal);
    restore.SetLeaveSequence("left full screen");
    return Recurse(0) == 0 ? 0 : 1;
  });
  EXPECT_EQ(result.signal, SIGSEGV) << "exit code " << result.exitCode;
  EXPECT_EQ(result.written, "left full screen");
}

// The program ignores SIGXFSZ once, in main; the terminal keeps it so, and a
// write past `ulimit -f` fails like one to a full disk instead of ending the program.
TEST(TerminalRestoreTest, LeavesTheIgnoredFileSizeSignalIgnored) {
  char path[] = "/tmp/travo_fsize_XXXXXX";
  const int file = ::mkstemp(path);
  ASSERT_GE(file, 0);
  const ChildResult result = RunChild([file](int terminal) {
    std::signal(SIGXFSZ, SIG_IGN);
    bool failed = false;
    {
      TerminalRestore restore(terminal);
      const rlimit limit{4, 4};
      ::setrlimit(RLIMIT_FSIZE, &limit);
      const ssize_t first = ::write(file, "abcdef", 6);
      const ssize_t second = ::write(file, "gh", 2);
      failed = first == 4 && second == -1 && errno == EFBIG;
    }
    struct sigaction after {};
    ::sigaction(SIGXFSZ, nullptr, &after);
    return failed && after.sa_handler == SIG_IGN ? 0 : 1;
  });
  ::close(file);
  ::unlink(path);
  EXPECT_EQ(result.signal, 0);
  EXPECT_EQ(result.exitCode, 0);
}

}  // namespace
}  // namespace travo
