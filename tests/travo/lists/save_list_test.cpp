/*
 * Drives the save dialog with scripted keys and then checks the bytes on disk, the remembered file
 * name, the modified flag and the notices on row 12. The keys are queued before Save() runs, and
 * hooks on the virtual platform watch the screen or answer a question while the dialog is still
 * open. Wrappers around the disk stand in for a replace that fails and for a name that another
 * trainer takes between the look and the write. The last test plays that race with two real
 * processes, held in step by pipes.
 */
#include "travo/lists/save_list.h"

#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>

#include "graphic/screen_ops.h"
#include "platform/forwarding_file_system.h"
#include "support/screen_fixture.h"
#include "travo/errors/error_handler.h"

namespace travo {
namespace {

using testing::ScreenTest;

// The disk, except that every replace fails with `failure`.
class FailingReplace : public ForwardingFileSystem {
 public:
  FailingReplace(FileSystem& disk, int failure) : ForwardingFileSystem(disk), failure_(failure) {}
  // Nothing reaches the disk here, so the old file's bytes must still be there after the reported
  // error.
  int ReplaceFile(std::string_view, std::string_view) override { return failure_; }

 private:
  int failure_;
};

// The disk, except that the first look at a name finds nothing: another
// trainer saves under it between that look and the write.
class TakenMeanwhile : public ForwardingFileSystem {
 public:
  explicit TakenMeanwhile(FileSystem& disk) : ForwardingFileSystem(disk) {}
  bool FileExists(std::string_view path) override {
    // The false answer is given once per object; later looks see what is really on the disk.
    if (looked_) return ForwardingFileSystem::FileExists(path);
    looked_ = true;
    return false;
  }

 private:
  bool looked_ = false;
};

// The disk, except that the first look at a name waits, once it has found
// nothing, until the other trainer has looked too: both are then sure the
// name is free, and both write.
class LooksAtOnce : public ForwardingFileSystem {
 public:
  // `looked` is the write end of the pipe that reports to the parent, `go` the read end of the
  // pipe the parent closes to let both trainers continue.
  LooksAtOnce(FileSystem& disk, int looked, int go) : ForwardingFileSystem(disk), looked_(looked), go_(go) {}
  bool FileExists(std::string_view path) override {
    const bool exists = ForwardingFileSystem::FileExists(path);
    if (looked_ >= 0) {
      char byte = 'l';
      // The byte tells the parent that this trainer has looked. The read then blocks until every
      // write end of the other pipe is closed, which shows as a count of 0. Anything else ends the
      // child with 9, a code the test accepts from neither trainer.
      if (::write(looked_, &byte, 1) != 1 || ::read(go_, &byte, 1) != 0) ::_exit(9);
      // Later looks in the same save go straight to the disk; waiting twice would send the parent
      // a byte it does not expect.
      looked_ = -1;
    }
    return exists;
  }

 private:
  int looked_;
  int go_;
};

class SaveListTest : public ScreenTest {
 protected:
  SaveListTest() {
    // The empty third entry must leave no trace in the file: the saved bytes run from ^MAISON
    // straight on to CAT.
    LoadWords({"HOUSE", "^MAISON", "", "CAT"});
    sys.state.saved.listFileName = "OLD.LST";
    // The dialog uses row 12, so a full row of u shows afterwards whether it put the old text
    // back.
    WriteAt(sys, 30, 12, 1, std::string(80, 'u'));
  }
  // Runs the dialog, noting whether "FILE SAVED" was shown.
  void Save() {
    // The notices no longer stand on row 12 once the dialog has returned, so they have to be
    // caught during its waits.
    vp.OnWait([&](VirtualPlatform& p) {
      std::string row;
      for (int column = 1; column <= 80; ++column)
        row.push_back(static_cast<char>(p.Video().At(12, column).code));
      if (row.find("FILE SAVED") != std::string::npos) savedNotice = true;
      if (row.find("FILE NOT SAVED") != std::string::npos) failedNotice = true;
    });
    Run([&] { SaveList(sys); });
  }
  // Save() sets these two but does not clear them; a test that saves repeatedly and checks one
  // resets it first.
  bool savedNotice = false;
  bool failedNotice = false;
};

TEST_F(SaveListTest, SavesUnderTheTypedNameOnTheDataDrive) {
  struct Case {
    std::string dataDrive;
    char drive;
  };
  // With no data drive set the file goes to C; with "B:" the same typed name lands on B, where it
  // is again new, so neither turn raises a question or a beep.
  for (const Case& c : {Case{"", 'C'}, Case{"B:", 'B'}}) {
    sys.state.dataDrive = c.dataDrive;
    sys.state.listModified = true;
    savedNotice = false;
    vp.Type("list12");
    vp.Press(keys::kEnter);
    Save();
    EXPECT_EQ(ReadFile(c.drive, "LIST12.LST"),
              "HOUSE\x01^MAISON\x01"
              "CAT\x01")
        << c.drive;
    EXPECT_EQ(sys.state.saved.listFileName, "LIST12.LST");
    // A successful save leaves the flag as it was: SaveList does not clear it itself.
    EXPECT_TRUE(sys.state.listModified);
    EXPECT_TRUE(savedNotice);
    EXPECT_EQ(vp.BeepCount(), 0);
    EXPECT_EQ(Text(12), std::string(80, 'u'));
    EXPECT_TRUE(sys.status.helpLineText.empty());
  }
}

TEST_F(SaveListTest, AsksWithItsHelpText) {
  // No keys are queued, so the run ends with the prompt still waiting and its text can be read
  // from the screen.
  Save();
  EXPECT_EQ(Text(12, 23, 24), "Enter file name to save:");
  EXPECT_NE(sys.status.helpLineText.find(
                "A file name can be up to 8 letters long..Example:  BEELIST  OR  LIST1288"),
            std::string::npos);
}

TEST_F(SaveListTest, AnExistingFileIsReplacedOnlyAfterYes) {
  struct Case {
    PcKey answer;
    bool replaced;
  };
  // Only Y replaces the file. N, Esc and even a cursor key count as no.
  const Case cases[] = {{keys::Char('y'), true},
                        {keys::Char('n'), false},
                        {keys::kEsc, false},
                        {keys::Scan(key::kDown), false}};
  for (const auto& c : cases) {
    sys.state.dataDrive = "B:";
    // The Y turn changes the remembered name, so each turn starts from OLD.LST again.
    sys.state.saved.listFileName = "OLD.LST";
    WriteFile('B', "LIST12.LST", "PREVIOUS CONTENT\x01");
    // A file of the same name on C must survive, which proves that both the question and the write
    // concern the data drive.
    WriteFile('C', "LIST12.LST", "ON C\x01");
    const int beeps = vp.BeepCount();
    vp.Type("LIST12");
    vp.Press(keys::kEnter);
    vp.Press(c.answer);
    Save();
    EXPECT_EQ(vp.BeepCount(), beeps + 1);
    EXPECT_EQ(ReadFile('B', "LIST12.LST"), c.replaced ? "HOUSE\x01^MAISON\x01"
                                                        "CAT\x01"
                                                      : "PREVIOUS CONTENT\x01");
    EXPECT_EQ(ReadFile('C', "LIST12.LST"), "ON C\x01");
    EXPECT_EQ(sys.state.saved.listFileName, c.replaced ? "LIST12.LST" : "OLD.LST");
  }
}

TEST_F(SaveListTest, SavingOverAFileLongerThanTheListSaysWhatIsLost) {
  struct Case {
    const char* name;
    std::string file;
    std::string question;
    PcKey answer;
  };
  std::string full;
  for (int i = 0; i < 100; ++i) full += "W" + std::to_string(i) + "\x01";
  const std::string longer = "File has more than 100 words..Overwrite and lose the rest (Y/N):";
  const std::string plain = "File already exists..Overwrite file (Y/N):";
  // The list takes 100 words. W0 to W99 fill it, so MORE is word 101 and brings up the longer
  // question. In the last case an empty entry, a blank one and an unterminated TAIL follow the 100
  // words; none of them counts, so the plain question is asked.
  const Case cases[] = {
      {"one word more", full + "MORE\x01", longer, keys::Char('n')},
      {"and saved after yes", full + "MORE\x01", longer, keys::Char('y')},
      {"a file the list can hold", full + "\x01  \x01TAIL", plain, keys::Char('y')},
  };
  sys.state.wordCapacity = 100;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    WriteFile('C', "LONG.LST", c.file);
    std::string asked;
    vp.OnScriptEmpty([&](VirtualPlatform& p) {
      std::string row;
      for (int column = 1; column <= 80; ++column)
        row.push_back(static_cast<char>(p.Video().At(12, column).code));
      // The answer is pressed only once the question is on the screen, so its wording can be
      // recorded first. The check on `asked` limits this to one answer per save.
      if (asked.empty() && row.find("(Y/N):") != std::string::npos) {
        asked = row;
        p.Press(c.answer);
        return true;
      }
      return false;
    });
    const int beeps = vp.BeepCount();
    vp.Type("LONG");
    vp.Press(keys::kEnter);
    Save();
    EXPECT_NE(asked.find(c.question), std::string::npos) << asked;
    EXPECT_EQ(vp.BeepCount(), beeps + 1);
    const bool replaced = c.answer == keys::Char('y');
    EXPECT_EQ(ReadFile('C', "LONG.LST"), replaced ? "HOUSE\x01^MAISON\x01"
                                                    "CAT\x01"
                                                  : c.file);
  }
}

TEST_F(SaveListTest, NothingHappensForAnEmptyListEscOrAnEmptyName) {
  // With no words the dialog does not even open: row 12 and the help line stay untouched.
  sys.words.SetCount(0);
  Save();
  EXPECT_EQ(Text(12), std::string(80, 'u'));
  EXPECT_TRUE(sys.status.helpLineText.empty());

  LoadWords({"WORD"});
  for (const PcKey& ending : {keys::kEsc, keys::kEnter}) {
    // Esc must discard a name already typed, while Enter is tried with nothing typed at all.
    vp.Type(ending == keys::kEsc ? "ESCAPED" : "");
    vp.Press(ending);
    Save();
  }
  EXPECT_FALSE(FileThere('C', "ESCAPED.LST"));
  EXPECT_FALSE(FileThere('C', ".LST"));
  EXPECT_EQ(sys.state.saved.listFileName, "OLD.LST");
  EXPECT_FALSE(savedNotice);
}

TEST_F(SaveListTest, ADriveThatIsNotReadyIsNotReportedAsSaved) {
  vp.RemoveDrive('B');
  sys.state.dataDrive = "B:";
  // Starting from false shows that the failed save itself sets the flag, so the unsaved words are
  // still asked about later.
  sys.state.listModified = false;
  vp.Type("LOST");
  vp.Press(keys::kEnter);
  Save();
  EXPECT_TRUE(failedNotice);
  EXPECT_FALSE(savedNotice);
  EXPECT_EQ(sys.state.saved.listFileName, "OLD.LST");
  EXPECT_TRUE(sys.state.listModified);
  EXPECT_EQ(sys.state.lastError, 71);  // through the handler
  EXPECT_EQ(Text(12), std::string(80, 'u'));
}

TEST_F(SaveListTest, AFailedReplaceKeepsTheOldFileAndGoesBackToTheMenu) {
  WriteFile('C', "KEEP.LST", "OLD WORDS\x01");
  FailingReplace failing(vp.Disk(), error::kDiskFull);
  vp.UseFileSystem(&failing);
  sys.state.listModified = false;
  vp.Type("KEEP");
  vp.Press(keys::kEnter);
  vp.Type("y");
  vp.Press(keys::kEnter);  // the key that dismisses the error number
  // A failed replace leaves SaveList by an exception, unlike the drive that is not ready, where it
  // shows a notice and returns.
  EXPECT_THROW(SaveList(sys), BackToMainMenu);
  EXPECT_EQ(ReadFile('C', "KEEP.LST"), "OLD WORDS\x01");
  EXPECT_EQ(Text(1, 1, 4), " 61 ");
  EXPECT_EQ(sys.state.saved.listFileName, "OLD.LST");
  EXPECT_TRUE(sys.state.listModified);
}

TEST_F(SaveListTest, ANameTakenMeanwhileIsAskedAboutAsIfItHadExisted) {
  for (const PcKey& answer : {keys::Char('n'), keys::Char('y')}) {
    const bool yes = answer == keys::Char('y');
    SCOPED_TRACE(yes ? "yes" : "no");
    WriteFile('C', "RACE.LST", "THE OTHER TRAINER'S\x01");
    // A new wrapper for each answer, because its false "not there" works only once.
    TakenMeanwhile taken(vp.Disk());
    vp.UseFileSystem(&taken);
    sys.state.saved.listFileName = "OLD.LST";
    savedNotice = false;
    std::string asked;
    vp.OnScriptEmpty([&](VirtualPlatform& p) {
      std::string row;
      for (int column = 1; column <= 80; ++column)
        row.push_back(static_cast<char>(p.Video().At(12, column).code));
      if (!asked.empty() || row.find("(Y/N):") == std::string::npos) return false;
      asked = row;
      p.Press(answer);
      return true;
    });
    const int beeps = vp.BeepCount();
    vp.Type("RACE");
    vp.Press(keys::kEnter);
    Save();
    // The platform holds a pointer to `taken`, which dies at the end of this turn, so it is
    // detached first.
    vp.UseFileSystem(nullptr);
    EXPECT_NE(asked.find("File already exists..Overwrite file (Y/N):"), std::string::npos) << asked;
    EXPECT_EQ(vp.BeepCount(), beeps + 1);
    EXPECT_EQ(savedNotice, yes);
    EXPECT_EQ(ReadFile('C', "RACE.LST"), yes ? "HOUSE\x01^MAISON\x01"
                                               "CAT\x01"
                                             : "THE OTHER TRAINER'S\x01");
    EXPECT_EQ(sys.state.saved.listFileName, yes ? "RACE.LST" : "OLD.LST");
  }
}

// Two trainers on one folder save under one new name at the same moment,
// each having found it free: one list is saved, the other trainer is asked
// (and told no here), and the file is whole, the saved one's.
TEST_F(SaveListTest, TwoTrainersSavingOneNewNameAtOnceNeverBothSave) {
  // Each round uses a name of its own, PAIR0 to PAIR39, so both trainers start with the name free.
  for (int round = 0; round < 40; ++round) {
    SCOPED_TRACE(round);
    const std::string name = "PAIR" + std::to_string(round);
    int looked[2];
    // Carries no data: its closing is the signal. End of file arrives only when all copies of the
    // write end are gone, so each child closes the copy it inherited before it starts to save.
    int start[2];
    ASSERT_EQ(::pipe(looked), 0);
    ASSERT_EQ(::pipe(start), 0);
    pid_t trainers[2] = {-1, -1};
    for (int t = 0; t < 2; ++t) {
      trainers[t] = ::fork();
      ASSERT_GE(trainers[t], 0);
      // The parent goes on to fork the second trainer; only a child runs the rest of the loop
      // body, and it ends in _exit without returning to the test runner.
      if (trainers[t] != 0) continue;
      // The child: its own list, the name, and no to any question.
      ::close(start[1]);
      ::close(looked[0]);
      LooksAtOnce together(vp.Disk(), looked[1], start[0]);
      vp.UseFileSystem(&together);
      LoadWords({t == 0 ? "FIRST" : "SECOND", t == 0 ? "^ONE" : "^TWO"});
      bool asked = false;
      vp.OnScriptEmpty([&](VirtualPlatform& p) {
        std::string row;
        for (int column = 1; column <= 80; ++column)
          row.push_back(static_cast<char>(p.Video().At(12, column).code));
        if (asked || row.find("File already exists..Overwrite file (Y/N):") == std::string::npos)
          return false;
        asked = true;
        p.Press(keys::Char('n'));
        return true;
      });
      vp.Type(name);
      vp.Press(keys::kEnter);
      Save();
      ::_exit((savedNotice ? 1 : 0) + (asked ? 2 : 0));
    }
    ::close(looked[1]);
    ::close(start[0]);
    // One byte from each child means both have found the name free. Until then the parent keeps
    // its write end of `start` open and neither can write the list.
    char byte = 0;
    for (int t = 0; t < 2; ++t)
      ASSERT_EQ(::read(looked[0], &byte, 1), 1) << "trainer " << t << " never looked";
    ::close(looked[0]);
    ::close(start[1]);  // both go on at once
    // The exit code adds 1 for a saved notice and 2 for a question. One trainer must end with 1
    // and the other with 2; two 1s would mean both believed they had saved, and 3 that one was
    // asked, said no and saved all the same.
    int outcome[2] = {0, 0};
    for (int t = 0; t < 2; ++t) {
      int status = 0;
      // A signal can interrupt the wait before the child has ended, so it is simply repeated.
      while (::waitpid(trainers[t], &status, 0) < 0 && errno == EINTR) {
      }
      ASSERT_TRUE(WIFEXITED(status));
      outcome[t] = WEXITSTATUS(status);
    }
    // 1: saved, 2: asked and kept the other's file.
    ASSERT_TRUE((outcome[0] == 1 && outcome[1] == 2) || (outcome[0] == 2 && outcome[1] == 1))
        << outcome[0] << " " << outcome[1];
    EXPECT_EQ(ReadFile('C', name + ".LST"), outcome[0] == 1 ? "FIRST\x01^ONE\x01" : "SECOND\x01^TWO\x01");
  }
}

}  // namespace
}  // namespace travo
