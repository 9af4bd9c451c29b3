/*
 * Checks the memory figures that are derived from system readings, and the parsing of the /proc
 * texts behind them. ProcessMemory accepts a function that supplies the readings, so most cases
 * use made-up numbers. The last test uses the real readings, in a child process with a lowered
 * address space limit.
 */
#include "platform/posix/memory_readings.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <climits>
#include <fstream>
#include <iterator>
#include <string>

#include "platform/posix/process_memory.h"

namespace travo {
namespace {

constexpr std::int64_t kKiB = 1024;
constexpr std::int64_t kMiB = 1024 * kKiB;

TEST(MemoryFigures, StringAndMemoryAreTheSmallerOfTheLimitsRoomAndTheMemoryAvailable) {
  struct Case {
    const char* what;
    // In order: the address space limit, the bytes mapped, the memory available and the stack
    // limit. An empty entry means the value is not known.
    MemoryReadings readings;
    std::int64_t shown;
  };
  // With 8000 KiB allowed and 7468 mapped, 532 KiB are left, less than the memory available. A
  // limit of 8 MiB with 9 mapped would give -1 and is shown as 0. Results above INT32_MAX are cut
  // to it.
  const Case cases[] = {
      {"the machine tells nothing", {}, INT32_MAX},
      {"memory available only", {{}, {}, 500 * kMiB, {}}, 500 * kMiB},
      {"more available than a figure holds", {{}, {}, 64 * 1024 * kMiB, {}}, INT32_MAX},
      {"ulimit -v 8000 with 7468 KiB mapped", {8000 * kKiB, 7468 * kKiB, 4096 * kMiB, {}}, 532 * kKiB},
      {"the limit's room above the memory available", {1024 * kMiB, 100 * kMiB, 200 * kMiB, {}}, 200 * kMiB},
      {"a limit already passed", {8 * kMiB, 9 * kMiB, 4096 * kMiB, {}}, 0},
      {"a limit without the mapped figure", {8 * kMiB, {}, {}, {}}, 8 * kMiB},
      {"a limit far above a figure", {16 * 1024 * kMiB, 10 * kMiB, {}, {}}, INT32_MAX},
  };
  for (const Case& c : cases) {
    ProcessMemory memory([&] { return c.readings; });
    const MemoryFigures figures = memory.Figures();
    EXPECT_EQ(figures.freeStringSpace, c.shown) << c.what;
    EXPECT_EQ(figures.freeTableSpace, c.shown) << c.what;
  }
}

TEST(MemoryFigures, TheStackFigureFollowsTheStackLimit) {
  ProcessMemory limited([] { return MemoryReadings{{}, {}, {}, 8 * kMiB}; });
  const std::int64_t left = limited.Figures().stackLeft;
  EXPECT_GT(left, 7 * kMiB);
  // At least 64 KiB are held back from the limit, and the bound above allows less than 1 MiB to be
  // taken off in all.
  EXPECT_LE(left, 8 * kMiB - 64 * kKiB);
  ProcessMemory unlimited([] { return MemoryReadings{}; });
  EXPECT_GT(unlimited.Figures().stackLeft, INT32_MAX - kMiB);
}

TEST(MemoryReadings, ProcFilesAreReadAsTheyAreWritten) {
  const std::string meminfo =
      "MemTotal:       16318412 kB\nMemFree:          512000 kB\nMemAvailable:    9876543 kB\nBuffers: 1 "
      "kB\n";
  EXPECT_EQ(MemAvailableOf(meminfo), 9876543 * kKiB);
  EXPECT_EQ(MemAvailableOf("MemTotal: 100 kB\nMemFree: 50 kB\n"), std::nullopt);  // kernels before 3.14
  EXPECT_EQ(MemAvailableOf("MemAvailable: lots\n"), std::nullopt);
  // Twenty digits do not fit in 64 bits, so there is no value instead of a wrapped one.
  EXPECT_EQ(MemAvailableOf("MemAvailable: 99999999999999999999 kB\n"), std::nullopt);
  EXPECT_EQ(MemAvailableOf(""), std::nullopt);
  // The first number counts pages: 1867 times 4096 is 7647232 bytes, or 7468 KiB.
  EXPECT_EQ(MappedBytesOf("1867 1267 1045 48 0 285 0\n", 4096), 1867 * 4096);
  EXPECT_EQ(MappedBytesOf("", 4096), std::nullopt);
  // The number itself still fits in 64 bits, but multiplying it by the page size would overflow.
  EXPECT_EQ(MappedBytesOf("9223372036854775807 1 1\n", 4096), std::nullopt);
}

std::int64_t MappedBytesNow() {
  std::ifstream statm("/proc/self/statm");
  const std::string text{std::istreambuf_iterator<char>(statm), {}};
  // -1 stands for an unreadable figure, which the caller's check for a positive number turns into
  // a failure.
  return MappedBytesOf(text, ::sysconf(_SC_PAGESIZE)).value_or(-1);
}

TEST(MemoryReadings, AProcessUnderALoweredAddressSpaceLimitSeesTheRoomLeft) {
  const std::int64_t mapped = MappedBytesNow();
  ASSERT_GT(mapped, 0);
  // The limit is set in a child because it would hold for the whole process, and an ordinary user
  // cannot raise a lowered hard limit again.
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    const rlimit limit{static_cast<rlim_t>(mapped + 64 * kMiB), static_cast<rlim_t>(mapped + 64 * kMiB)};
    // The child reports through its exit code: 2 when the limit could not be set, 1 for a wrong
    // figure, 0 for success.
    if (::setrlimit(RLIMIT_AS, &limit) != 0) ::_exit(2);
    const std::int64_t shown = ProcessMemory().Figures().freeTableSpace;
    // Reading the figures maps a little; nothing else does.
    ::_exit(shown <= 64 * kMiB && shown > 60 * kMiB ? 0 : 1);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
}

}  // namespace
}  // namespace travo
