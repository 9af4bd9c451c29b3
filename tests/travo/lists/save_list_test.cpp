/*
 * Plays scripted keys into the save dialog and checks the bytes that reach the disk, the
 * remembered file name, the modified flag and the state of the screen afterwards. The keys must be
 * queued before the dialog runs; if they run out first, the run ends with the dialog still on
 * screen, and one test reads the question that way. Notices that are gone again by the time the
 * dialog returns are caught by a hook that samples row 12 while the program waits.
 */
#include "travo/lists/save_list.h"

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
  // Returns the code without reaching the base class, so the target keeps its contents while other
  // file calls still go through to the disk.
  int ReplaceFile(std::string_view, std::string_view) override { return failure_; }

 private:
  int failure_;
};

// Starts each test with a list whose third entry is empty, a previously saved name, and row 12,
// where the dialog asks, full of 'u'. When that row is 80 'u' again, the dialog has put the screen
// back.
class SaveListTest : public ScreenTest {
 protected:
  SaveListTest() {
    LoadWords({"HOUSE", "^MAISON", "", "CAT"});
    sys.state.saved.listFileName = "OLD.LST";
    WriteAt(sys, 30, 12, 1, std::string(80, 'u'));
  }
  // Runs the dialog, noting whether "FILE SAVED" was shown.
  void Save() {
    // The notices are off the screen when SaveList returns, so they have to be read during a wait.
    // The hook sets the flags and does not clear them; a test that checks them in a loop must
    // reset them itself.
    vp.OnWait([&](VirtualPlatform& p) {
      std::string row;
      for (int column = 1; column <= 80; ++column)
        row.push_back(static_cast<char>(p.Video().At(12, column).code));
      // The text FILE NOT SAVED does not contain FILE SAVED, so a single notice sets one flag.
      if (row.find("FILE SAVED") != std::string::npos) savedNotice = true;
      if (row.find("FILE NOT SAVED") != std::string::npos) failedNotice = true;
    });
    Run([&] { SaveList(sys); });
  }
  bool savedNotice = false;
  bool failedNotice = false;
};

TEST_F(SaveListTest, SavesUnderTheTypedNameOnTheDataDrive) {
  struct Case {
    std::string dataDrive;
    char drive;
  };
  // An empty data drive means that the file goes to C:, while "B:" sends it there instead.
  for (const Case& c : {Case{"", 'C'}, Case{"B:", 'B'}}) {
    sys.state.dataDrive = c.dataDrive;
    // Set before the save and still expected afterwards: a successful save does not clear this
    // flag, while the failing saves below set it.
    sys.state.listModified = true;
    savedNotice = false;
    vp.Type("list12");
    vp.Press(keys::kEnter);
    Save();
    // Each entry is followed by \x01, and the empty third one leaves no trace. The literal is
    // split before CAT because C and A are hex digits and would be read as part of the \x01
    // escape.
    EXPECT_EQ(ReadFile(c.drive, "LIST12.LST"),
              "HOUSE\x01^MAISON\x01"
              "CAT\x01")
        << c.drive;
    EXPECT_EQ(sys.state.saved.listFileName, "LIST12.LST");
    EXPECT_TRUE(sys.state.listModified);
    EXPECT_TRUE(savedNotice);
    // The name is new on each drive, so there is no overwrite question and no beep.
    EXPECT_EQ(vp.BeepCount(), 0);
    EXPECT_EQ(Text(12), std::string(80, 'u'));
    EXPECT_TRUE(sys.status.helpLineText.empty());
  }
}

TEST_F(SaveListTest, AsksWithItsHelpText) {
  // No key is queued, so the run stops at the question and leaves it on screen to be read.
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
  // Of these answers only y replaces the file; n, Esc and an unrelated key such as Down count as
  // no.
  const Case cases[] = {{keys::Char('y'), true},
                        {keys::Char('n'), false},
                        {keys::kEsc, false},
                        {keys::Scan(key::kDown), false}};
  for (const auto& c : cases) {
    sys.state.dataDrive = "B:";
    // Put back on each pass, because the case answered with y leaves LIST12.LST here.
    sys.state.saved.listFileName = "OLD.LST";
    WriteFile('B', "LIST12.LST", "PREVIOUS CONTENT\x01");
    // A file of the same name on C: must stay as it is, since the save is meant for the data drive
    // B:.
    WriteFile('C', "LIST12.LST", "ON C\x01");
    // The beep count runs on through the cases, so the difference is compared: one beep for the
    // question, whatever the answer.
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
  // W0 to W99, exactly the 100 words that wordCapacity is set to below.
  for (int i = 0; i < 100; ++i) full += "W" + std::to_string(i) + "\x01";
  const std::string longer = "File has more than 100 words..Overwrite and lose the rest (Y/N):";
  const std::string plain = "File already exists..Overwrite file (Y/N):";
  // A 101st word brings the longer question. An empty entry, a blank one and a TAIL without its
  // closing \x01 do not count as words, so the third file gets the plain question although it also
  // goes on after word 100.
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
    // Answers once the queued keys are used up and the question is on row 12. The check on asked
    // limits it to one answer; later calls return false, so the run is not fed further keys.
    vp.OnScriptEmpty([&](VirtualPlatform& p) {
      std::string row;
      for (int column = 1; column <= 80; ++column)
        row.push_back(static_cast<char>(p.Video().At(12, column).code));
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
  // With a count of 0 the dialog must return before asking: no key is queued, so a question would
  // stay on row 12 and its help text on the help line.
  sys.words.SetCount(0);
  Save();
  EXPECT_EQ(Text(12), std::string(80, 'u'));
  EXPECT_TRUE(sys.status.helpLineText.empty());

  LoadWords({"WORD"});
  for (const PcKey& ending : {keys::kEsc, keys::kEnter}) {
    // Esc drops a name already typed, and Enter on an empty field must not produce a file called
    // just .LST.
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
  // Starts false so that the true expected below comes from the failed save.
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
  // KEEP.LST exists, so the overwrite question comes first, and y lets the save go on to the
  // replace that fails.
  vp.Type("y");
  vp.Press(keys::kEnter);  // the key that dismisses the error number
  // Called directly, without Save(), so the notice flags are not kept here and the exception is
  // caught by the macro.
  EXPECT_THROW(SaveList(sys), BackToMainMenu);
  EXPECT_EQ(ReadFile('C', "KEEP.LST"), "OLD WORDS\x01");
  EXPECT_EQ(Text(1, 1, 4), " 61 ");
  EXPECT_EQ(sys.state.saved.listFileName, "OLD.LST");
  EXPECT_TRUE(sys.state.listModified);
}

}  // namespace
}  // namespace travo
