// Every save path of the program under every write fault: the old file stays
// whole, nothing half-written is left, and the program goes on the way the
// error handler decides for the number.
#include <sys/mount.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <ostream>
#include <set>

#include "support/faulty_file_system.h"
#include "support/screen_fixture.h"
#include "travo/errors/error_handler.h"
#include "travo/lists/word_list_file.h"
#include "travo/options/colour_file.h"
#include "travo/shell/main_menu.h"
#include "travo/users/user_profile.h"

namespace travo {
namespace {

using testing::FaultyFileSystem;
using testing::ScreenTest;
using testing::WriteFault;

struct FaultCase {
  WriteFault fault;
  int number;  // what the write reports
  const char* name;
};

void PrintTo(const FaultCase& c, std::ostream* out) { *out << c.name; }

const FaultCase kFaults[] = {
    {WriteFault::kDiskFull, error::kDiskFull, "DiskFull"},
    {WriteFault::kPermissionDenied, error::kPermissionDenied, "PermissionDenied"},
    {WriteFault::kNotReady, error::kDiskNotReady, "NotReady"},
    {WriteFault::kHalfWritten, error::kDeviceIo, "HalfWritten"},
};

const std::string kOldList = "OLD\x01WORDS\x01^KEPT\x01";
const std::string kOldProfile =
    " 2 \r\n 9 \r\n 1 \r\n 1 \r\n 1 \r\n 1 \r\n 1 \r\n 1 \r\n 1 \r\n 75 \r\nOLD.LST\r\n 0 \r\n";
const std::string kOldColours = "1,30,30,111\r\n27,31,30,29,79,24,207\r\n";

class WriteFaultTest : public ScreenTest, public ::testing::WithParamInterface<FaultCase> {
 protected:
  WriteFaultTest() {
    vp.UseFileSystem(&faulty);
    vp.SetIdleLimit(3);
    vp.OnWait([this](VirtualPlatform& p) { Watch(p.Video()); });
  }

  // The file the save would replace, and the folder as it is before.
  void PutOldFile(const std::string& name, const std::string& bytes) {
    oldName_ = name;
    oldBytes_ = bytes;
    WriteFile('C', name, bytes);
    namesBefore_ = NamesInC();
  }
  void ExpectOldFileWhole() const {
    EXPECT_EQ(ReadFile('C', oldName_), oldBytes_);
    EXPECT_EQ(NamesInC(), namesBefore_);  // no temporary file left over
  }
  std::set<std::string> NamesInC() const {
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(vp.DriveFolder('C'))) {
      names.insert(entry.path().filename().string());
    }
    return names;
  }

  // The exit status, or -1 while the program goes on.
  int RunMenu() {
    faulty.Inject(GetParam().fault);
    int status = -1;
    Run([&] { status = MainMenuLoop(sys); });
    return status;
  }

  bool Continues() const { return GetParam().number == error::kDiskNotReady; }
  int HandlerCalls() const {
    return GetParam().number == error::kPermissionDenied ? 1 + kPermissionRetries : 1;
  }
  std::string Number() const { return " " + std::to_string(GetParam().number) + " "; }

  bool Seen(const std::string& text) const { return seen_.count(text) != 0; }
  bool OnScreen(const std::string& text) const {
    for (int row = 1; row <= 25; ++row) {
      if (Text(row).find(text) != std::string::npos) return true;
    }
    return false;
  }
  bool MenuOnScreen() const { return Text(9, 33, 15) == "B - Begin Drill"; }

  FaultyFileSystem faulty{vp.Disk()};
  std::string shownNumber;  // what the handler wrote at row 1, column 1 in blinking white

 private:
  void Watch(const VideoMemory& video) {
    std::string screen;
    for (const Cell& cell : video.Cells()) screen.push_back(static_cast<char>(cell.code));
    for (const char* text : {"FILE SAVED", "FILE NOT SAVED", "Exit program (Y/N):"}) {
      if (screen.find(text) != std::string::npos) seen_.insert(text);
    }
    if (video.At(1, 2).attr == 143 && screen[1] >= '0' && screen[1] <= '9') {
      shownNumber = screen.substr(0, screen.find(' ', 1) + 1);
    }
  }

  std::string oldName_;
  std::string oldBytes_;
  std::set<std::string> namesBefore_;
  std::set<std::string> seen_;
};

std::string FaultName(const ::testing::TestParamInfo<FaultCase>& info) { return info.param.name; }

TEST_P(WriteFaultTest, SaveListFromTheEditor) {
  PutOldFile("WORDS.LST", kOldList);
  LoadWords({"HOUSE", "^MAISON", "CAT"});
  sys.state.saved.listFileName = "OTHER.LST";
  vp.TypeAt(0, "e");
  vp.PressAt(1, keys::Scan(key::kF5));
  vp.TypeAt(2, "WORDS\r");
  vp.TypeAt(3, "y");  // overwrite
  // Dismisses the number the handler shows; in the editor it only moves the cursor.
  vp.PressAt(6, keys::Scan(key::kDown));
  EXPECT_EQ(RunMenu(), -1);

  ExpectOldFileWhole();
  EXPECT_EQ(faulty.ReplaceCalls(), HandlerCalls());
  EXPECT_EQ(sys.state.saved.listFileName, "OTHER.LST");
  EXPECT_TRUE(sys.state.listModified);
  EXPECT_FALSE(Seen("FILE SAVED"));
  if (Continues()) {
    EXPECT_TRUE(Seen("FILE NOT SAVED"));
    EXPECT_EQ(vp.BeepCount(), 2);  // the overwrite question, then the failure
    EXPECT_EQ(shownNumber, "");
    EXPECT_TRUE(OnScreen("[F5]-Save List"));
    EXPECT_TRUE(OnScreen("Current File:OTHER.LST"));
  } else {
    EXPECT_FALSE(Seen("FILE NOT SAVED"));
    EXPECT_EQ(shownNumber, Number());
    EXPECT_TRUE(MenuOnScreen());
  }
}

TEST_P(WriteFaultTest, SaveListAskedForByTheMenuAtQuit) {
  PutOldFile("WORDS.LST", kOldList);
  LoadWords({"HOUSE", "^MAISON", "CAT"});
  sys.state.saved.listFileName = "OTHER.LST";
  sys.state.listModified = true;
  vp.TypeAt(0, "q");
  vp.TypeAt(1, "y");  // save the list
  vp.TypeAt(2, "WORDS\r");
  vp.TypeAt(3, "y");  // overwrite
  // Dismisses the number the handler shows, or declines the exit question.
  vp.PressAt(6, keys::Scan(key::kDown));
  EXPECT_EQ(RunMenu(), -1);

  ExpectOldFileWhole();
  EXPECT_EQ(faulty.ReplaceCalls(), HandlerCalls());
  EXPECT_EQ(sys.state.saved.listFileName, "OTHER.LST");
  EXPECT_TRUE(sys.state.listModified);
  EXPECT_FALSE(Seen("FILE SAVED"));
  EXPECT_TRUE(MenuOnScreen());
  if (Continues()) {
    EXPECT_TRUE(Seen("FILE NOT SAVED"));
    EXPECT_TRUE(Seen("Exit program (Y/N):"));
    EXPECT_EQ(shownNumber, "");
  } else {
    EXPECT_FALSE(Seen("FILE NOT SAVED"));
    EXPECT_FALSE(Seen("Exit program (Y/N):"));
    EXPECT_EQ(shownNumber, Number());
  }
}

TEST_P(WriteFaultTest, ProfileOfTheUserWhoLeaves) {
  PutOldFile("ANN.SET", kOldProfile);
  sys.state.userName = "ANN";
  sys.state.saved.options[3] = 2;
  sys.state.saved.flashSpeed = 12.5f;
  vp.TypeAt(0, "u");
  EXPECT_EQ(RunMenu(), -1);

  ExpectOldFileWhole();
  EXPECT_EQ(faulty.ReplaceCalls(), 1);  // never retried: a beep and on
  EXPECT_EQ(vp.BeepCount(), 1);
  EXPECT_EQ(shownNumber, "");
  EXPECT_TRUE(OnScreen(" Load User File "));
  EXPECT_EQ(sys.state.lastError, 0);
}

TEST_P(WriteFaultTest, ProfileAtQuit) {
  PutOldFile("ANN.SET", kOldProfile);
  sys.state.userName = "ANN";
  sys.state.saved.options[3] = 2;
  vp.TypeAt(0, "qy");
  EXPECT_EQ(RunMenu(), 0);

  ExpectOldFileWhole();
  EXPECT_EQ(faulty.ReplaceCalls(), 1);
  EXPECT_EQ(vp.BeepCount(), 2);  // the exit question, then the failure
  EXPECT_EQ(shownNumber, "");
}

TEST_P(WriteFaultTest, ColourFileAtQuit) {
  PutOldFile("TRAVO.CLY", kOldColours);
  sys.state.coloursChanged = true;
  sys.colours.boxColour[WindowSlot::kMemoryWindow] = 99;
  vp.TypeAt(0, "qy");
  vp.TypeAt(1, "x");  // dismisses the number the handler shows
  vp.TypeAt(2, "qy");
  EXPECT_EQ(RunMenu(), 0);

  ExpectOldFileWhole();
  // The second Quit does not try again: it ends the program.
  EXPECT_EQ(faulty.ReplaceCalls(), HandlerCalls());
  EXPECT_FALSE(sys.state.coloursChanged);
  if (Continues()) {
    EXPECT_EQ(shownNumber, "");
    EXPECT_EQ(vp.PendingKeys(), 3u);  // ended at the first Quit
  } else {
    EXPECT_EQ(shownNumber, Number());
    EXPECT_EQ(vp.PendingKeys(), 0u);
  }
}

TEST_P(WriteFaultTest, AFileThatWasNotThereIsNotCreated) {
  LoadWords({"HOUSE", "^MAISON", "CAT"});
  sys.state.userName = "ANN";
  faulty.Inject(GetParam().fault);
  struct Writer {
    const char* file;
    std::function<void()> write;
  };
  const Writer writers[] = {
      {"NEW.LST", [&] { WriteListFile(sys, "NEW.LST"); }},
      {"ANN.SET", [&] { SaveUserProfile(sys); }},
      {"TRAVO.CLY", [&] { WriteColourFile(sys, "TRAVO.CLY", 20); }},
  };
  for (const Writer& writer : writers) {
    vp.Type("x");  // for the handler's number
    try {
      writer.write();
    } catch (const BackToMainMenu&) {
    }
    EXPECT_FALSE(FileThere('C', writer.file)) << writer.file;
  }
  EXPECT_TRUE(NamesInC().empty());
}

INSTANTIATE_TEST_SUITE_P(Faults, WriteFaultTest, ::testing::ValuesIn(kFaults), FaultName);

// Quit after a colour change, answering the failure's report with `answer`,
// then Quit again: the exit status, or -1 while the program goes on.
int QuitTwice(VirtualPlatform& machine, System& sys, const std::string& answer) {
  sys.state.coloursChanged = true;
  machine.SetIdleLimit(3);
  machine.TypeAt(0, "qy");
  machine.TypeAt(1, answer);
  machine.TypeAt(2, "qy");
  int status = -1;
  try {
    status = MainMenuLoop(sys);
  } catch (const StopProgram& stop) {
    status = stop.exitStatus;
  } catch (const ScenarioEnd&) {
  }
  return status;
}

// Whatever the colour file's write meets, the failure is reported at most
// once and the next Quit ends the program.
TEST(ColourFileAtQuit, EndsAfterEveryNumberTheWriteCanReport) {
  struct Case {
    int number;
    const char* answer;  // to the printer box, or the key that dismisses a shown number
    int writes;          // the one write with the retries the handler makes of it
    int status;
  };
  const Case cases[] = {
      {error::kDeviceTimeout, "\x1b", 1, 0},
      {error::kDeviceFault, "\x1b", 1, 0},
      {error::kOutOfPaper, "\x1b", 1, 0},
      {error::kBadFileNumber, "x", 1, 0},
      {error::kFileNotFound, "x", 1, 0},
      {error::kDeviceIo, "x", 1, 0},
      {error::kDiskFull, "x", 1, 0},
      {error::kInputPastEnd, "x", 1, 0},
      {error::kBadFileName, "x", 1, 0},
      {error::kPermissionDenied, "x", 1 + kPermissionRetries, 0},
      {error::kDiskNotReady, "x", 1, 0},
      {error::kTooFewFiles, "x", 1, 1},
      {error::kPathNotFound, "x", 1, 0},
      {5, "x", 1, 0},
      {32767, "x", 1, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.number);
    VirtualPlatform machine;
    FaultyFileSystem faulty(machine.Disk());
    machine.UseFileSystem(&faulty);
    faulty.InjectNumber(c.number);
    System sys(machine.Parts());
    EXPECT_EQ(QuitTwice(machine, sys, c.answer), c.status);
    EXPECT_EQ(faulty.ReplaceCalls(), c.writes);
    EXPECT_FALSE(sys.state.coloursChanged);
  }
}

// A real full disk, where the test may mount a small one.
TEST_F(ScreenTest, ColourFileAtQuitOnAFullDisk) {
  const std::string folder = vp.DriveFolder('C').string();
  if (::mount("travo-full", folder.c_str(), "tmpfs", MS_NOSUID | MS_NODEV, "size=16k") != 0) {
    GTEST_SKIP() << "cannot mount a small tmpfs here: " << std::strerror(errno);
  }
  struct Unmount {
    const std::string& folder;
    ~Unmount() { ::umount2(folder.c_str(), MNT_DETACH); }
  } unmount{folder};
  WriteFile('C', "TRAVO.CLY", kOldColours);
  {
    std::ofstream fill(vp.DriveFolder('C') / "FILL", std::ios::binary);
    for (int i = 0; i < 64; ++i) fill << std::string(1024, 'f');
  }
  std::string shown;
  vp.OnWait([&](VirtualPlatform& p) {
    if (shown.empty() && p.Video().At(1, 2).attr == 143) {
      for (int column = 1; column <= 4; ++column)
        shown.push_back(static_cast<char>(p.Video().At(1, column).code));
    }
  });
  sys.state.userName = "ANN";
  EXPECT_EQ(QuitTwice(vp, sys, "x"), 0);
  EXPECT_EQ(vp.PendingKeys(), 0u);
  EXPECT_EQ(shown, " 61 ");
  EXPECT_EQ(vp.BeepCount(), 4);  // the exit question and the profile's failure, at both Quits
  EXPECT_EQ(ReadFile('C', "TRAVO.CLY"), kOldColours);
  std::set<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(folder))
    names.insert(entry.path().filename().string());
  EXPECT_EQ(names, (std::set<std::string>{"TRAVO.CLY", "FILL"}));
}

}  // namespace
}  // namespace travo
