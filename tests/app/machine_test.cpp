#include "app/machine.h"

#include <gtest/gtest.h>

#include <string>

namespace travo {
namespace {

// Notes what the user would see and hear, in order.
class RecordingFrontEnd final : public FrontEnd {
 public:
  VideoMemory& Video() override { return video_; }
  void Present() override { log += "present "; }
  std::optional<PcKey> ReadKeyNoWait() override { return std::nullopt; }
  LockState Locks() override { return {}; }
  void WaitForInput(double) override { log += "wait "; }
  void WaitUntil(double) override { log += "wait "; }
  void Bell() override { log += "bell "; }

  std::string log;

 private:
  VideoMemory video_;
};

TEST(MachineTest, TheScreenIsPresentedBeforeSoundsAndFileSteps) {
  struct Case {
    const char* what;
    void (*step)(Platform&);
    const char* log;
  };
  const Case cases[] = {
      {"beep", [](Platform& p) { p.speaker.Beep(); }, "present bell wait "},
      {"tone", [](Platform& p) { p.speaker.Tone(100, 5); }, "present bell wait "},
      {"tune", [](Platform& p) { p.speaker.PlayBackground("MBCDE"); }, "present bell "},
      {"file read",
       [](Platform& p) {
         std::string bytes;
         p.files.ReadFile("NOSUCH.LST", bytes);
       },
       "present "},
      {"file check", [](Platform& p) { p.files.FileExists("NOSUCH.LST"); }, "present "},
      {"file list",
       [](Platform& p) {
         std::vector<std::string> names;
         p.files.ListNames("", ".LST", names);
       },
       "present "},
  };
  for (const Case& c : cases) {
    RecordingFrontEnd frontEnd;
    const CodePage page = MakeDefaultCodePage();
    Machine machine(frontEnd, false, page);
    Platform parts = machine.Parts();
    c.step(parts);
    EXPECT_EQ(frontEnd.log, c.log) << c.what;
  }
}

}  // namespace
}  // namespace travo
