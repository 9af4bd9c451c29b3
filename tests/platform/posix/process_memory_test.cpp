#include "platform/posix/process_memory.h"

#include <gtest/gtest.h>

#include <climits>

namespace travo {
namespace {

// Uses a good deal of stack before asking.
__attribute__((noinline)) std::int64_t StackLeftDeeper(ProcessMemory& memory) {
  volatile char ballast[64 * 1024];
  ballast[0] = 1;
  ballast[sizeof ballast - 1] = ballast[0];
  return memory.Figures().stackLeft;
}

// Notes the depth, as the key poll does, with a good deal of stack in use.
__attribute__((noinline)) void PollDeeper(ProcessMemory& memory) {
  volatile char ballast[64 * 1024];
  ballast[0] = 1;
  ballast[sizeof ballast - 1] = ballast[0];
  memory.NoteStackDepth();
  ballast[0] = 2;  // no tail call: the note must be taken with the ballast in place
}

TEST(ProcessMemoryTest, StackLeftIsWhatRemainsAtTheDeepestUseSoFar) {
  ProcessMemory memory;
  const MemoryFigures top = memory.Figures();
  PollDeeper(memory);
  const std::int64_t afterDeepPoll = memory.Figures().stackLeft;
  memory.NoteStackDepth();
  const std::int64_t later = memory.Figures().stackLeft;
  const std::int64_t deeper = StackLeftDeeper(memory);
  EXPECT_GT(top.stackLeft, 0);
  EXPECT_LE(top.stackLeft, INT32_MAX);
  EXPECT_LT(deeper, top.stackLeft - 60 * 1024);
  // It never rises again.
  EXPECT_LT(afterDeepPoll, top.stackLeft - 60 * 1024);
  EXPECT_EQ(later, afterDeepPoll);
  EXPECT_GT(top.freeTableSpace, 0);
  EXPECT_LE(top.freeTableSpace, INT32_MAX);
  EXPECT_GT(top.freeStringSpace, 0);
  EXPECT_LE(top.freeStringSpace, INT32_MAX);
}

}  // namespace
}  // namespace travo
