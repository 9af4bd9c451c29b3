#include "platform/presenting_parts.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace travo {
namespace {

// Notes each call it gets, and each time the screen is presented, in order.
class CallLog final : public Display, public FileSystem {
 public:
  VideoMemory& Video() override { return video_; }
  void Present() override { log += "present "; }

  int ReadFile(std::string_view, std::string&) override { return Note("read"); }
  int ReadBlocks(std::string_view, std::size_t, const BlockReader& take) override {
    Note("blocks");
    for (int block = 1; block <= blocksInFile; ++block) {
      log += "block" + std::to_string(block) + " ";
      if (!take(Block{})) break;
    }
    return 0;
  }
  int ReplaceFile(std::string_view, std::string_view) override { return Note("replace"); }
  bool FileExists(std::string_view) override { return Note("exists") != 0; }
  int CreateNewFile(std::string_view) override { return Note("create"); }
  int DeleteFile(std::string_view) override { return Note("delete"); }
  int ListNames(std::string_view, std::string_view, std::vector<std::string>&) override {
    return Note("list");
  }

  std::string log;
  int blocksInFile = 0;

 private:
  int Note(const char* call) {
    log += call;
    log += ' ';
    return 0;
  }
  VideoMemory video_;
};

// Each call reaches the disk as itself (an exclusive create is no
// check-then-replace), with the screen presented once before it.
TEST(PresentingFileSystemTest, EveryCallIsPresentedAndPassedOnAsItself) {
  struct Case {
    const char* call;
    void (*step)(FileSystem&);
  };
  const Case cases[] = {
      {"read",
       [](FileSystem& f) {
         std::string bytes;
         f.ReadFile("A.LST", bytes);
       }},
      {"replace", [](FileSystem& f) { f.ReplaceFile("A.LST", "x"); }},
      {"exists", [](FileSystem& f) { f.FileExists("A.LST"); }},
      {"create", [](FileSystem& f) { f.CreateNewFile("A.LST"); }},
      {"delete", [](FileSystem& f) { f.DeleteFile("A.LST"); }},
      {"list",
       [](FileSystem& f) {
         std::vector<std::string> names;
         f.ListNames("", ".LST", names);
       }},
  };
  for (const Case& c : cases) {
    CallLog machine;
    PresentingFileSystem files(machine, machine);
    c.step(files);
    EXPECT_EQ(machine.log, std::string("present ") + c.call + " ") << c.call;
  }
}

// A read of one block is over before a screen could be seen: presenting
// first would send the half-drawn screen's cells twice. A longer read shows
// the screen once, as its second block comes in, and hands every block on.
TEST(PresentingFileSystemTest, ABlockReadPresentsOnlyWhenItNeedsASecondBlock) {
  struct Case {
    int blocksInFile;
    const char* log;
  };
  const Case cases[] = {
      {0, "blocks "},
      {1, "blocks block1 "},
      {3, "blocks block1 block2 present block3 "},
  };
  for (const Case& c : cases) {
    CallLog machine;
    machine.blocksInFile = c.blocksInFile;
    PresentingFileSystem files(machine, machine);
    int taken = 0;
    files.ReadBlocks("A.LST", 16, [&](const FileSystem::Block&) { return ++taken > 0; });
    EXPECT_EQ(machine.log, c.log) << c.blocksInFile;
    EXPECT_EQ(taken, c.blocksInFile);
  }
}

}  // namespace
}  // namespace travo
