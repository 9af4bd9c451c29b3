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
  int ReadBlocks(std::string_view, std::size_t, const BlockReader&) override { return Note("blocks"); }
  int ReplaceFile(std::string_view, std::string_view) override { return Note("replace"); }
  bool FileExists(std::string_view) override { return Note("exists") != 0; }
  int CreateNewFile(std::string_view) override { return Note("create"); }
  int DeleteFile(std::string_view) override { return Note("delete"); }
  int ListNames(std::string_view, std::string_view, std::vector<std::string>&) override {
    return Note("list");
  }

  std::string log;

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
      {"blocks",
       [](FileSystem& f) { f.ReadBlocks("A.LST", 16, [](const FileSystem::Block&) { return true; }); }},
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

}  // namespace
}  // namespace travo
