#include "travo/users/user_profile.h"

#include <filesystem>

#include "formats/profile_text.h"
#include "graphic/screen_ops.h"
#include "support/screen_fixture.h"
#include "support/sparse_file.h"

namespace travo {
namespace {

using testing::ScreenTest;
using UserProfile = ScreenTest;

const std::string kDefaultProfile =
    " 1 \r\n 25 \r\n 1 \r\n 1 \r\n 1 \r\n 1 \r\n 1 \r\n 1 \r\n 1 \r\n 50 \r\nNONE\r\n 0 \r\n";

TEST(ProfileFile, DefaultProfileIsTwelveLinesInIntegerAndDecimalForm) {
  ProgramState state;
  EXPECT_EQ(ProfileText(state.saved), kDefaultProfile);
}

// The trainer's state reads and writes its profile fields through the text.
TEST(ProfileFile, ReadsAndWritesTheStatesProfileFields) {
  ProgramState written;
  written.saved.options = {0, 3, 40, 2, 2, 2, 3, 4, 5, 2};
  written.saved.flashSpeed = 0.5f;
  written.saved.listFileName = "FRENCH.LST";
  written.saved.loadWordSize = 7;
  ProgramState read;
  read.userName = "ANNA";
  ApplyProfileText(read.saved, ProfileText(written.saved));
  EXPECT_EQ(read.saved.options, written.saved.options);
  EXPECT_EQ(read.saved.flashSpeed, 0.5f);
  EXPECT_EQ(read.saved.listFileName, "FRENCH.LST");
  EXPECT_EQ(read.saved.loadWordSize, 7);
  EXPECT_EQ(read.userName, "ANNA");
  // A short text keeps what the state held.
  ApplyProfileText(read.saved, " 9 \r\n");
  EXPECT_EQ(read.saved.options[1], 9);
  EXPECT_EQ(read.saved.options[2], 40);
  EXPECT_EQ(read.saved.listFileName, "FRENCH.LST");
}

TEST_F(UserProfile, SaveWritesTheProfileOfTheCurrentUserOnly) {
  SaveUserProfile(sys);
  EXPECT_TRUE(std::filesystem::is_empty(vp.DriveFolder('C')));
  sys.state.userName = "MIKE";
  SaveUserProfile(sys);
  EXPECT_EQ(ReadFile('C', "MIKE.SET"), kDefaultProfile);
  EXPECT_FALSE(FileThere('B', "MIKE.SET"));
  EXPECT_EQ(vp.BeepCount(), 0);
}

TEST_F(UserProfile, SaveThatCannotWriteBeepsAndGoesOn) {
  sys.state.userName = "MIKE";
  vp.RemoveDrive('C');
  SaveUserProfile(sys);
  EXPECT_EQ(vp.BeepCount(), 1);
  EXPECT_EQ(sys.state.lastError, 0);  // never through the handler
}

TEST_F(UserProfile, LoadRestoresEveryFieldAndTheFlagsDerivedFromThem) {
  sys.state.userName = "ANNE";
  sys.state.saved.options[3] = 2;
  sys.state.saved.options[7] = 3;
  sys.state.saved.flashSpeed = 12.5f;
  sys.state.saved.listFileName = "STATES.LST";
  sys.state.saved.loadWordSize = 5;
  SaveUserProfile(sys);
  EXPECT_NE(ReadFile('C', "ANNE.SET").find("\r\n 12.5 \r\nSTATES.LST\r\n 5 \r\n"), std::string::npos);

  ProgramState& state = sys.state;
  state = ProgramState{};
  state.userName = "ANNE";
  LoadUserProfile(sys);
  EXPECT_EQ(state.saved.options[3], 2);
  EXPECT_TRUE(state.answerLowercase);
  EXPECT_EQ(state.dataDrive, "B:");
  EXPECT_EQ(state.saved.flashSpeed, 12.5f);
  EXPECT_EQ(state.saved.listFileName, "STATES.LST");
  EXPECT_EQ(state.saved.loadWordSize, 5);
  EXPECT_EQ(state.lastError, 0);
}

// A hand-edited profile with choices no setup window offers: they are shown
// and saved as the nearest choice, and every other line is written back as
// it was.
TEST_F(UserProfile, ChoicesOutOfRangeAreLoadedAndSavedAsTheNearest) {
  const std::string lines[] = {" 3 ",  " 40 ", " 0 ",  " -1 ",   " 99 ",     " 0 ",
                               " 99 ", " 99 ", " -1 ", " 12.5 ", "PETS.LST", " 4 "};
  const std::string nearest[] = {" 3 ", " 40 ", " 1 ", " 1 ",    " 2 ",      " 1 ",
                                 " 7 ", " 2 ",  " 1 ", " 12.5 ", "PETS.LST", " 4 "};
  std::string file;
  std::string expected;
  for (const std::string& line : lines) file += line + "\r\n";
  for (const std::string& line : nearest) expected += line + "\r\n";
  WriteFile('C', "HAND.SET", file);
  sys.state.altFileCount = 2;  // NONE and one table found
  sys.state.altFileNames[2] = "FRENCH";
  sys.state.userName = "HAND";
  LoadUserProfile(sys);
  EXPECT_EQ(sys.state.saved.options, (std::array<std::int16_t, 10>{0, 3, 40, 1, 1, 2, 1, 7, 2, 1}));
  SaveUserProfile(sys);
  EXPECT_EQ(ReadFile('C', "HAND.SET"), expected);
}

TEST_F(UserProfile, ShortProfileKeepsTheDefaultsForWhatIsMissing) {
  WriteFile('C', "SHORT.SET", " 1 \r\n 25 \r\n 2 \r\n");
  sys.state.userName = "SHORT";
  sys.state.saved.flashSpeed = 80;
  sys.state.saved.listFileName = "OLD.LST";
  LoadUserProfile(sys);
  EXPECT_TRUE(sys.state.answerLowercase);
  EXPECT_EQ(sys.state.saved.flashSpeed, 50);
  EXPECT_EQ(sys.state.saved.listFileName, "NONE");
  EXPECT_EQ(sys.state.lastError, 0);
}

TEST_F(UserProfile, NoUserGetsTheDefaultsAfterAUserWithLowercase) {
  sys.state.saved.options[3] = 2;
  sys.state.answerLowercase = true;
  sys.state.saved.flashSpeed = 7;
  LoadUserProfile(sys);
  EXPECT_FALSE(sys.state.answerLowercase);
  EXPECT_EQ(sys.state.saved.flashSpeed, 50);
  EXPECT_EQ(sys.state.saved.options[3], 1);
}

TEST_F(UserProfile, MissingProfileAsksWhetherToCreateTheUser) {
  LoadWords({"CHAT", "^CAT"});
  sys.state.userName = "NEW";
  vp.Type("n");
  Run([&] { LoadUserProfile(sys); });
  EXPECT_EQ(sys.state.userName, "\x01");
  EXPECT_EQ(sys.words.Count(), 2);
  EXPECT_EQ(vp.BeepCount(), 1);

  sys.state.userName = "NEW";
  sys.state.saved.options[3] = 2;
  vp.Type("x");
  vp.OnWait([&](VirtualPlatform& p) {
    std::string row;
    for (int c = 1; c <= 80; ++c) row.push_back(static_cast<char>(p.Video().At(12, c).code));
    EXPECT_NE(row.find("Create New User File (Y/N):"), std::string::npos);
  });
  Run([&] { LoadUserProfile(sys); });
  EXPECT_EQ(sys.state.userName, "NEW");
  EXPECT_EQ(sys.words.Count(), 0);
  EXPECT_EQ(sys.words.Entry(1), std::string(16, ' '));
  EXPECT_FALSE(sys.state.answerLowercase);
  EXPECT_EQ(sys.state.lastError, 53);  // through the handler
  EXPECT_FALSE(FileThere('C', "NEW.SET"));
}

const std::string kFrenchList =
    "CHAT\x01^CAT\x01"
    "CHIEN\x01^DOG\x01";

TEST_F(UserProfile, EscInThePickerDropsTheUserAfterSavingIt) {
  sys.state.userName = "MIKE";
  sys.state.saved.options[2] = 40;
  sys.state.saved.flashSpeed = 30;
  vp.Press(keys::kEsc);
  Run([&] { ChooseUser(sys); });
  EXPECT_EQ(sys.state.userName, "");
  EXPECT_EQ(sys.state.saved.options[2], 25);
  EXPECT_EQ(sys.state.saved.flashSpeed, 50);
  EXPECT_EQ(sys.state.menuChoice, "L");
  EXPECT_EQ(ReadFile('C', "MIKE.SET").substr(0, 11), " 1 \r\n 40 \r\n");
}

TEST_F(UserProfile, NoUserAndEscWritesNothing) {
  vp.Press(keys::kEsc);
  Run([&] { ChooseUser(sys); });
  EXPECT_EQ(sys.state.userName, "");
  EXPECT_TRUE(std::filesystem::is_empty(vp.DriveFolder('C')));
}

TEST_F(UserProfile, DecliningANewUserBringsThePickerBack) {
  vp.Press(keys::Scan(key::kF5));
  vp.Type("new\rn");
  vp.Press(keys::Scan(key::kF5));
  vp.Type("zed\ry");
  Run([&] { ChooseUser(sys); });
  EXPECT_EQ(vp.PendingKeys(), 0u);
  EXPECT_EQ(sys.state.userName, "ZED");
  EXPECT_EQ(sys.state.menuChoice, "L");
  EXPECT_FALSE(FileThere('C', "NEW.SET"));
}

TEST_F(UserProfile, AddingWithAnEmptyNameGivesNoUser) {
  sys.state.userName = "MIKE";
  vp.Press(keys::Scan(key::kF5));
  vp.Press(keys::kEnter);
  Run([&] { ChooseUser(sys); });
  EXPECT_EQ(sys.state.userName, "");
  EXPECT_EQ(vp.PendingKeys(), 0u);
}

TEST_F(UserProfile, ChosenProfileLoadsItsListQuietlyAndItsKeyTable) {
  WriteFile('C', "MIKE.SET",
            " 2 \r\n 3 \r\n 2 \r\n 1 \r\n 1 \r\n 1 \r\n 1 \r\n 2 \r\n 1 \r\n 12.5 \r\nFRENCH.LST\r\n 0 \r\n");
  WriteFile('C', "FRENCH.LST", kFrenchList);
  WriteFile('C', "FRENCH.ALT", "18,130\r\n30,133\r\n");
  sys.state.altFileNames[2] = "FRENCH";
  sys.state.altFileCount = 2;
  vp.Press(keys::kEnter);
  Run([&] { ChooseUser(sys); });
  EXPECT_EQ(sys.state.userName, "MIKE");
  EXPECT_EQ(sys.words.Count(), 4);
  EXPECT_EQ(sys.words.Entry(3), "CHIEN" + std::string(11, ' '));
  EXPECT_EQ(sys.state.saved.options[1], 2);
  EXPECT_EQ(sys.state.saved.options[2], 3);
  EXPECT_TRUE(sys.state.answerLowercase);
  EXPECT_EQ(sys.state.saved.flashSpeed, 12.5f);
  EXPECT_EQ(sys.state.menuChoice, "B");
  EXPECT_EQ(sys.state.altKeyCount, 2);
  EXPECT_EQ(sys.state.altKeyTable[2].code, 133);
}

TEST_F(UserProfile, ProfileNamingAPathOutsideTheFolderLoadsNoList) {
  WriteFile(
      'C', "EVE.SET",
      " 1 \r\n 25 \r\n 1 \r\n 1 \r\n 1 \r\n 1 \r\n 1 \r\n 1 \r\n 1 \r\n 50 \r\n../C/FRENCH.LST\r\n 0 \r\n");
  WriteFile('C', "FRENCH.LST", kFrenchList);
  WriteFile('B', "FRENCH.LST", kFrenchList);
  vp.Press(keys::kEnter);
  Run([&] { ChooseUser(sys); });
  EXPECT_EQ(sys.state.userName, "EVE");
  EXPECT_EQ(sys.state.saved.listFileName, "NONE");
  EXPECT_EQ(sys.words.Count(), 0);
  EXPECT_EQ(sys.state.menuChoice, "L");
}

TEST_F(UserProfile, AHugeProfileIsReadByItsStartAndWrittenBackShort) {
  const std::string fields = " 2 \r\n 30 \r\n 1 \r\n 1 \r\n 1 \r\n 1 \r\n 1 \r\n 1 \r\n 1 \r\n 75 \r\n";
  // Ten megabytes on one line, where the list name would be.
  WriteFile('C', "ANN.SET", fields + std::string(10 << 20, 'N') + "\r\n 4 \r\n");
  sys.state.userName = "ANN";
  LoadUserProfile(sys);
  EXPECT_EQ(sys.state.saved.options[2], 30);
  EXPECT_EQ(sys.state.saved.flashSpeed, 75);
  EXPECT_EQ(sys.state.saved.listFileName, "NONE");
  SaveUserProfile(sys);
  EXPECT_EQ(ReadFile('C', "ANN.SET").substr(fields.size()), "NONE\r\n 0 \r\n");

  const std::string problem = testing::MakeSparseFile(
      (vp.DriveFolder('C') / "BOB.SET").string(), testing::kTerabyte, {{0, fields + "BOB.LST\r\n 4 \r\n"}});
  if (!problem.empty()) GTEST_SKIP() << problem;
  sys.state.userName = "BOB";
  LoadUserProfile(sys);
  EXPECT_EQ(sys.state.saved.options[2], 30);
  EXPECT_EQ(sys.state.saved.listFileName, "BOB.LST");
  EXPECT_EQ(sys.state.saved.loadWordSize, 4);
}

TEST_F(UserProfile, EscAtTheDeleteQuestionKeepsTheCurrentUser) {
  sys.state.userName = "MIKE";
  sys.state.saved.options[2] = 40;
  vp.Press(keys::Scan(key::kF10));
  vp.Press(keys::kEsc);
  Run([&] { ChooseUser(sys); });
  EXPECT_EQ(vp.PendingKeys(), 0u);
  EXPECT_EQ(sys.state.userName, "MIKE");
  EXPECT_EQ(sys.state.saved.options[2], 40);
  EXPECT_TRUE(FileThere('C', "MIKE.SET"));
}

}  // namespace
}  // namespace travo
