#include "travo/lists/load_list.h"

#include <filesystem>

#include "platform/forwarding_file_system.h"
#include "support/screen_fixture.h"
#include "travo/errors/error_handler.h"
#include "travo/lists/pick_list_file.h"

namespace travo {
namespace {

using testing::ScreenTest;

const std::string kPets = std::string(
    "HOUSE\x01^MAISON\x01"
    "CAT\x01^CHAT\x01"
    "OX\x01^BOEUF\x01"
    "DOG\x01");

class PickerTest : public ScreenTest {
 protected:
  std::string Pick() {
    std::string picked = "(none)";
    Run([&] { picked = PickListFile(sys); });
    return picked;
  }
  // The cell text of grid cell k on the screen, blanks removed at the end.
  std::string Cell(int k) const {
    std::string text = Text(k % 16 + 4, k / 16 * 18 + 5, 16);
    return text.substr(0, text.find_last_not_of(' ') + 1);
  }
};

// The picker's screen is a screen case (tests/screens/load_list); the help
// text is longer than the 40 columns the status row shows of it at a time.
TEST_F(PickerTest, TheHelpLineNamesTheArrowKeys) {
  WriteFile('C', "A.LST", "");
  EXPECT_EQ(Pick(), "(none)");
  EXPECT_EQ(sys.status.helpLineText.substr(43, 20), "Use the arrow keys (");
  EXPECT_EQ(sys.status.helpLineText.substr(63, 4), "\x1b\x1a\x18\x19");
  EXPECT_EQ(sys.status.helpLineText.substr(67, 17), " HOME,END) to mov");
}

TEST_F(PickerTest, EnterReturnsTheNameButBeepsPastTheLastName) {
  for (const char* name : {"B.LST", "A.LST", "A1.LST"}) WriteFile('C', name, "");
  vp.Press(keys::Scan(key::kDown));
  vp.Press(keys::kEnter);
  EXPECT_EQ(Pick(), "A1.LST");
  vp.Press(keys::Scan(key::kEnd));
  vp.Press(keys::kEnter);
  vp.Press(keys::Scan(key::kUp));
  vp.Press(keys::kEnter);
  EXPECT_EQ(Pick(), "B.LST");
  EXPECT_EQ(vp.BeepCount(), 1);
  vp.Press(keys::kEsc);
  EXPECT_EQ(Pick(), "");
}

TEST_F(PickerTest, EndAndDownWithSeventyFilesStandPastTheLastName) {
  for (int i = 1; i <= 70; ++i)
    WriteFile('C', "F" + std::string(i < 10 ? "0" : "") + std::to_string(i) + ".LST", "");
  vp.Press(keys::Scan(key::kEnd));
  Pick();
  EXPECT_EQ(Cell(0), "F65");
  EXPECT_EQ(Cell(5), "F70");
  EXPECT_EQ(Cell(6), "");
  EXPECT_EQ(Attr(10, 5), sys.colours.menuSelectColour);
  vp.Press(keys::Scan(key::kEnd));
  vp.Press(keys::Scan(key::kDown));
  vp.Press(keys::kEnter);
  Pick();
  EXPECT_EQ(Attr(11, 5), sys.colours.menuSelectColour);
  EXPECT_EQ(vp.BeepCount(), 1);
}

TEST_F(PickerTest, F10AnsweredNoOrEscOrOnAnEmptyCell) {
  for (const char* name : {"B.LST", "A.LST"}) WriteFile('C', name, "x");
  vp.Press(keys::Scan(key::kF10));
  vp.Type("n");
  Pick();
  EXPECT_TRUE(FileThere('C', "A.LST"));
  EXPECT_NE(sys.status.helpLineText.find("to move select file....Press [Enter]"), std::string::npos);
  EXPECT_EQ(Cell(0), "A");

  vp.Press(keys::Scan(key::kF10));
  vp.Press(keys::kEsc);
  sys.status.helpLineText.clear();
  EXPECT_EQ(Pick(), "");
  EXPECT_TRUE(FileThere('C', "A.LST"));
  // Unlike the user picker, the help text comes back before the picker leaves.
  EXPECT_NE(sys.status.helpLineText.find("to move select file"), std::string::npos);

  const int beeps = vp.BeepCount();
  vp.Press(keys::Scan(key::kEnd));
  vp.Press(keys::Scan(key::kF10));
  vp.Type("y");
  Pick();
  EXPECT_EQ(vp.BeepCount(), beeps);
  EXPECT_TRUE(FileThere('C', "A.LST"));
  EXPECT_TRUE(FileThere('C', "B.LST"));
}

TEST_F(PickerTest, ADriveThatIsNotReadyGivesTheNoticeAndNoName) {
  struct Case {
    char drive;
    std::string dataDrive;
    std::string notice;
  };
  const Case cases[] = {
      {'B', "B:", "Drive B: Not Ready..Check Your SETUP OPTIONS"},
      {'C', "", "Drive  Not Ready..Check Your SETUP OPTIONS"},
  };
  vp.SetIdleLimit(10);
  for (const auto& c : cases) {
    vp.RemoveDrive(c.drive);
    sys.state.dataDrive = c.dataDrive;
    std::string shown;
    double shownAt = -1;
    vp.OnWait([&](VirtualPlatform& p) {
      std::string row;
      for (int column = 1; column <= 80; ++column)
        row.push_back(static_cast<char>(p.Video().At(12, column).code));
      if (row.find(c.notice) != std::string::npos && shownAt < 0) {
        shown = c.notice;
        shownAt = p.MonotonicSeconds();
      }
    });
    const double start = vp.MonotonicSeconds();
    EXPECT_EQ(Pick(), "") << c.notice;
    EXPECT_EQ(shown, c.notice);
    EXPECT_NEAR(vp.MonotonicSeconds() - start, 4.0, 0.05) << c.notice;
    EXPECT_EQ(sys.state.lastError, 71);  // through the handler
  }
  EXPECT_EQ(vp.BeepCount(), 2);
}

class LoadListTest : public PickerTest {
 protected:
  LoadListTest() { WriteFile('C', "PETS.LST", kPets); }
  std::vector<std::string> Words() const {
    std::vector<std::string> words;
    for (int i = 1; i <= sys.words.Count(); ++i) {
      std::string entry = sys.words.Entry(i);
      words.push_back(entry.substr(0, entry.find_last_not_of(' ') + 1));
    }
    return words;
  }
};

TEST_F(LoadListTest, TheSizeAnswerChoosesTheWordLength) {
  struct Case {
    std::string answer;
    std::vector<std::string> words;
    int wordSize;
  };
  const std::vector<std::string> all = {"HOUSE", "^MAISON", "CAT", "^CHAT", "OX", "^BOEUF", "DOG"};
  const Case cases[] = {
      {"5", {"HOUSE", "^MAISON"}, 5},
      {"2.5", {"OX", "^BOEUF"}, 2},
      {"3", {"CAT", "^CHAT", "DOG"}, 3},
      {"all", all, 0},
      {"", all, 0},
      {"0", all, 0},
      {"-1", all, 0},
      {"17", all, 0},
  };
  for (const auto& c : cases) {
    sys.state.listModified = true;
    sys.state.listNeedsSort = false;
    sys.state.saved.options[1] = 9;
    sys.state.saved.options[2] = 99;
    vp.Press(keys::kEnter);
    vp.Type(c.answer);
    vp.Press(keys::kEnter);
    Run([&] { LoadList(sys, false); });
    EXPECT_EQ(Words(), c.words) << c.answer;
    EXPECT_EQ(sys.state.saved.loadWordSize, c.wordSize) << c.answer;
    const auto count = static_cast<std::int16_t>(c.words.size());
    EXPECT_EQ(sys.words.Count(), count);
    EXPECT_EQ(sys.state.saved.options[1], 1);
    EXPECT_EQ(sys.state.saved.options[2], count);
    EXPECT_EQ(sys.state.drillFirst, 1);
    EXPECT_EQ(sys.state.drillLast, count);
    EXPECT_FALSE(sys.state.listModified);
    EXPECT_TRUE(sys.state.listNeedsSort);
    EXPECT_EQ(sys.state.saved.listFileName, "PETS.LST");
  }
  EXPECT_EQ(Text(11, 36, 9), " Loading ");
  EXPECT_EQ(Text(12, 35, 11), "PLEASE WAIT");
  EXPECT_TRUE(sys.status.helpLineText.empty());
}

// A long list takes a while to read: the user sees "PLEASE WAIT" while it
// is read, not only once the read is over.
TEST_F(LoadListTest, PleaseWaitIsOnTheScreenWhileTheListIsRead) {
  class WatchedReads final : public ForwardingFileSystem {
   public:
    explicit WatchedReads(VirtualPlatform& vp) : ForwardingFileSystem(vp.Disk()), vp_(vp) {}
    int ReadBlocks(std::string_view path, std::size_t blockLength, const BlockReader& take) override {
      std::string row;
      for (int column = 35; column < 46; ++column)
        row.push_back(static_cast<char>(vp_.Presented().At(12, column).code));
      seenWhileReading.push_back(row);
      return ForwardingFileSystem::ReadBlocks(path, blockLength, take);
    }
    std::vector<std::string> seenWhileReading;

   private:
    VirtualPlatform& vp_;
  };
  WatchedReads reads(vp);
  vp.UseFileSystem(&reads);
  vp.Press(keys::kEnter);
  vp.Press(keys::kEnter);
  Run([&] { LoadList(sys, false); });
  vp.UseFileSystem(nullptr);
  EXPECT_EQ(reads.seenWhileReading, std::vector<std::string>{"PLEASE WAIT"});
  EXPECT_EQ(sys.words.Count(), 7);
}

TEST_F(LoadListTest, TheSizeQuestionShowsItsHelpText) {
  vp.Press(keys::kEnter);
  Run([&] { LoadList(sys, false); });
  EXPECT_NE(
      sys.status.helpLineText.find("You can select the length of words you wish to load..Type a number "
                                   "from 1 to 16 or type the word [ALL]...Pressing just [Enter] selects ALL"),
      std::string::npos);
}

TEST_F(LoadListTest, EscLeavesTheListAndItsNameAlone) {
  LoadWords({"KEEP", "^GARDER"});
  sys.state.saved.listFileName = "OLD.LST";
  sys.state.listNeedsSort = false;
  sys.state.saved.loadWordSize = 4;
  vp.Press(keys::kEsc);
  Run([&] { LoadList(sys, false); });
  EXPECT_EQ(sys.state.saved.listFileName, "OLD.LST");
  EXPECT_FALSE(sys.state.listNeedsSort);
  EXPECT_EQ(sys.state.saved.loadWordSize, 4);

  // Esc at the size question: the profile saved later must still describe
  // the list in memory, loaded from OLD.LST with words of 4 letters.
  vp.Press(keys::kEnter);
  vp.Type("5");
  vp.Press(keys::kEsc);
  Run([&] { LoadList(sys, false); });
  EXPECT_EQ(Words(), (std::vector<std::string>{"KEEP", "^GARDER"}));
  EXPECT_EQ(sys.state.saved.listFileName, "OLD.LST");
  EXPECT_EQ(sys.state.saved.loadWordSize, 4);
  EXPECT_FALSE(sys.state.listNeedsSort);
}

TEST_F(LoadListTest, AQuietLoadKeepsTheProfileRangeAndSize) {
  sys.state.saved.listFileName = "PETS.LST";
  sys.state.saved.loadWordSize = 3;
  sys.state.saved.options[1] = 2;
  sys.state.saved.options[2] = 30;
  sys.state.listModified = true;
  sys.state.listNeedsSort = false;
  Run([&] { LoadList(sys, true); });
  EXPECT_EQ(Words(), (std::vector<std::string>{"CAT", "^CHAT", "DOG"}));
  EXPECT_EQ(sys.state.saved.options[1], 2);
  EXPECT_EQ(sys.state.saved.options[2], 30);
  EXPECT_EQ(sys.state.drillLast, 3);
  EXPECT_FALSE(sys.state.listModified);
  // The editor alphabetizes it when the user's options ask for that.
  EXPECT_TRUE(sys.state.listNeedsSort);
}

TEST_F(LoadListTest, AQuietLoadOfAMissingFileEmptiesTheListAndCreatesTheFile) {
  LoadWords({"OLD"});
  sys.state.dataDrive = "B:";
  sys.state.saved.listFileName = "GONE.LST";
  Run([&] { LoadList(sys, true); });
  EXPECT_EQ(sys.words.Count(), 0);
  EXPECT_TRUE(FileThere('B', "GONE.LST"));
  EXPECT_EQ(ReadFile('B', "GONE.LST"), "");
  EXPECT_EQ(sys.state.saved.listFileName, "GONE.LST");
  vp.RemoveDrive('B');
  LoadWords({"OLD"});
  Run([&] { LoadList(sys, true); });
  EXPECT_EQ(sys.words.Count(), 0);
  EXPECT_EQ(sys.words.FirstByte(1), ' ');
}

TEST_F(LoadListTest, AFileThatCannotBeReadLeavesAnEmptyList) {
  std::filesystem::create_directory(vp.DriveFolder('C') / "FOLDER.LST");
  LoadWords({"OLD", "^ALT", "MORE"});
  sys.state.saved.listFileName = "FOLDER.LST";
  vp.Press(keys::kEnter);  // the key the unexpected-error number waits for
  EXPECT_THROW(LoadList(sys, true), BackToMainMenu);
  EXPECT_EQ(sys.words.Count(), 0);
  EXPECT_EQ(sys.words.FirstByte(1), ' ');
}

TEST_F(LoadListTest, AFileLongerThanTheListSaysSoOnLoading) {
  struct Case {
    const char* name;
    int records;
    bool quiet;
    bool told;
  };
  const Case cases[] = {
      {"one word too many", 101, false, true},
      {"also when choosing a user", 150, true, true},
      {"a list that just fits", 100, false, false},
  };
  const std::string notice = "List has more than 100 words..Only the first 100 were loaded";
  sys.state.wordCapacity = 100;
  vp.SetIdleLimit(10);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::string bytes;
    for (int i = 0; i < c.records; ++i) bytes += "W" + std::to_string(i) + "\x01";
    WriteFile('C', "LONG.LST", bytes);
    sys.state.saved.listFileName = "LONG.LST";
    if (!c.quiet) {
      vp.Press(keys::kEnter);  // LONG comes before PETS
      vp.Press(keys::kEnter);
    }
    double shownFor = 0;
    double last = -1;
    vp.OnWait([&](VirtualPlatform& p) {
      if (last >= 0) shownFor += p.MonotonicSeconds() - last;
      last = -1;
      std::string row;
      for (int column = 1; column <= 80; ++column)
        row.push_back(static_cast<char>(p.Video().At(12, column).code));
      if (row.find(notice) != std::string::npos) last = p.MonotonicSeconds();
    });
    const int beeps = vp.BeepCount();
    Run([&] { LoadList(sys, c.quiet); });
    EXPECT_EQ(sys.state.saved.listFileName, "LONG.LST");
    EXPECT_EQ(sys.words.Count(), std::min(c.records, 100));
    EXPECT_EQ(vp.BeepCount() - beeps, c.told ? 1 : 0);
    EXPECT_NEAR(shownFor + (last >= 0 ? vp.MonotonicSeconds() - last : 0), c.told ? 4.0 : 0.0, 0.05);
  }
}

TEST_F(LoadListTest, LoadsFromTheDataDrive) {
  WriteFile('B', "BLIST.LST", "ON B\x01");
  sys.state.dataDrive = "B:";
  vp.Press(keys::kEnter);
  vp.Press(keys::kEnter);
  Run([&] { LoadList(sys, false); });
  EXPECT_EQ(sys.state.saved.listFileName, "BLIST.LST");
  EXPECT_EQ(Words(), (std::vector<std::string>{"ON B"}));
}

}  // namespace
}  // namespace travo
