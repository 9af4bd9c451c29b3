#include "travo/users/user_profile.h"

#include <filesystem>

#include "graphic/screen_ops.h"
#include "support/screen_fixture.h"
#include "support/sparse_file.h"
#include "travo/users/profile_file.h"

namespace travo {
namespace {

using testing::ScreenTest;
using UserProfile = ScreenTest;

const std::string kDefaultProfile =
    " 1 \r\n 25 \r\n 1 \r\n 1 \r\n 1 \r\n 1 \r\n 1 \r\n 1 \r\n 1 \r\n 50 \r\nNONE\r\n 0 \r\n";

TEST(ProfileFile, DefaultProfileIsTwelveLinesInIntegerAndDecimalForm) {
  ProgramState state;
  EXPECT_EQ(ProfileText(state), kDefaultProfile);
}

TEST(ProfileFile, FlashSpeedAndNegativeValuesKeepTheirForm) {
  struct Case {
    float speed;
    const char* line;
  };
  const Case cases[] = {{12.5f, " 12.5 \r\n"}, {0.5f, " .5 \r\n"}, {50, " 50 \r\n"}, {999, " 999 \r\n"}};
  for (const auto& c : cases) {
    ProgramState state;
    state.flashSpeed = c.speed;
    state.options[2] = -3;
    state.loadWordSize = 16;
    std::string text = ProfileText(state);
    EXPECT_EQ(text.substr(5, 5), "-3 \r\n");
    EXPECT_NE(text.find("\r\n" + std::string(c.line)), std::string::npos) << c.speed;
    EXPECT_EQ(text.substr(text.size() - 6), " 16 \r\n") << c.speed;
  }
}

TEST(ProfileFile, ReadsBackWhatItWrites) {
  ProgramState written;
  written.options = {0, 3, 40, 2, 2, 2, 3, 4, 5, 2};
  written.flashSpeed = 0.5f;
  written.listFileName = "FRENCH.LST";
  written.loadWordSize = 7;
  ProgramState read;
  ApplyProfileText(read, ProfileText(written));
  EXPECT_EQ(read.options, written.options);
  EXPECT_EQ(read.flashSpeed, 0.5f);
  EXPECT_EQ(read.listFileName, "FRENCH.LST");
  EXPECT_EQ(read.loadWordSize, 7);
}

TEST(ProfileFile, FieldsThatCannotBeReadKeepTheirValues) {
  struct Case {
    const char* name;
    std::string bytes;
    std::array<std::int16_t, 10> options;
    float speed;
    const char* list;
    std::int16_t size;
  };
  const Case cases[] = {
      {"ends after two", "2\r\n30\r\n", {0, 2, 30, 1, 1, 1, 1, 1, 1, 1}, 50, "NONE", 0},
      {"empty", "", {0, 1, 25, 1, 1, 1, 1, 1, 1, 1}, 50, "NONE", 0},
      {"not numbers",
       " X \r\n 30 \r\n 2Q \r\n 1 \r\n 1 \r\n 1 \r\n 1 \r\n 1 \r\n 1 \r\n FAST \r\nA.LST\r\n five \r\n",
       {0, 1, 30, 1, 1, 1, 1, 1, 1, 1},
       50,
       "A.LST",
       0},
      {"beyond 16 bits",
       " 40000 \r\n-32769 \r\n 32767 \r\n",
       {0, 1, 25, 32767, 1, 1, 1, 1, 1, 1},
       50,
       "NONE",
       0},
      {"longer than twelve",
       " 2 \r\n 3 \r\n 2 \r\n 2 \r\n 2 \r\n 2 \r\n 2 \r\n 2 \r\n 2 \r\n 75 \r\nB.LST\r\n 4 \r\n 9 \r\n 9 "
       "\r\n",
       {0, 2, 3, 2, 2, 2, 2, 2, 2, 2},
       75,
       "B.LST",
       4},
      {"fields on one line",
       "1,2,3,4,5,6,7,8,9,10,C.LST\r\n11",
       {0, 1, 2, 3, 4, 5, 6, 7, 8, 9},
       10,
       "C.LST",
       11},
      {"speed outside what F2 takes",
       " 1 \r\n 25 \r\n 1 \r\n 1 \r\n 1 \r\n 1 \r\n 1 \r\n 1 \r\n 1 \r\n 1E+30 \r\nE.LST\r\n 0 \r\n",
       {0, 1, 25, 1, 1, 1, 1, 1, 1, 1},
       50,
       "E.LST",
       0},
      {"speed that a single rounds to 1000",
       " 1 \r\n 25 \r\n 1 \r\n 1 \r\n 1 \r\n 1 \r\n 1 \r\n 1 \r\n 1 \r\n 999.99999 \r\nG.LST\r\n 0 \r\n",
       {0, 1, 25, 1, 1, 1, 1, 1, 1, 1},
       50,
       "G.LST",
       0},
      {"speed of zero",
       " 1 \r\n 25 \r\n 1 \r\n 1 \r\n 1 \r\n 1 \r\n 1 \r\n 1 \r\n 1 \r\n 0 \r\nF.LST\r\n 0 \r\n",
       {0, 1, 25, 1, 1, 1, 1, 1, 1, 1},
       50,
       "F.LST",
       0},
      {"word size outside 0 to 16",
       " 1 \r\n 25 \r\n 1 \r\n 1 \r\n 1 \r\n 1 \r\n 1 \r\n 1 \r\n 1 \r\n 50 \r\nD.LST\r\n 17 \r\n",
       {0, 1, 25, 1, 1, 1, 1, 1, 1, 1},
       50,
       "D.LST",
       0},
  };
  for (const auto& c : cases) {
    ProgramState state;
    state.loadWordSize = 0;
    ApplyProfileText(state, c.bytes);
    EXPECT_EQ(state.options, c.options) << c.name;
    EXPECT_EQ(state.flashSpeed, c.speed) << c.name;
    EXPECT_EQ(state.listFileName, c.list) << c.name;
    EXPECT_EQ(state.loadWordSize, c.size) << c.name;
  }
}

// The name is a path on the data drive and is shown in a field of twelve cells.
TEST(ProfileFile, ListNamesThatAreNoListFileNameBecomeNone) {
  struct Case {
    std::string line;
    const char* expected;
  };
  const Case cases[] = {{"FRENCH.LST", "FRENCH.LST"},
                        {"12345678.LST", "12345678.LST"},
                        {"A.LST", "A.LST"},
                        {"french.lst", "french.lst"},
                        {"CAF\x90.LST", "CAF\x90.LST"},
                        {"MY LIST.LST", "MY LIST.LST"},
                        {"123456789.LST", "NONE"},
                        {std::string(300, 'W') + ".LST", "NONE"},
                        {std::string(300, 'W'), "NONE"},
                        {".LST", "NONE"},
                        {"FRENCH", "NONE"},
                        {"FRENCH.TXT", "NONE"},
                        {"FRENCH.LSTX", "NONE"},
                        {"A.B.LST", "NONE"},
                        {"\x1b[2J.LST", "NONE"},
                        {"../SECRET.LST", "NONE"},
                        {"..", "NONE"},
                        {".", "NONE"},
                        {"A:WORDS.LST", "NONE"},
                        {"SUB/W.LST", "NONE"},
                        {"SUB\\W.LST", "NONE"},
                        {"/etc/passwd", "NONE"},
                        {std::string("W\0.LST", 6), "NONE"}};
  for (const auto& c : cases) {
    ProgramState state;
    ApplyProfileText(state,
                     std::string(" 1 \r\n 25 \r\n 1 \r\n 1 \r\n 1 \r\n 1 \r\n 1 \r\n 1 \r\n 1 \r\n 50 \r\n") +
                         c.line + "\r\n 7 \r\n");
    EXPECT_EQ(state.listFileName, c.expected) << c.line;
    EXPECT_EQ(state.loadWordSize, 7) << c.line;
  }
}

TEST(ProfileFile, ALineIsReadOnlyToItsFirst255Bytes) {
  struct Case {
    const char* name;
    std::string bytes;
    std::array<std::int16_t, 10> options;
    const char* list;
  };
  const std::string rest = " 1 \r\n 1 \r\n 1 \r\n 1 \r\n 1 \r\n 1 \r\n 1 \r\n 50 \r\n";
  const Case cases[] = {
      {"a number beyond the cut is not read",
       " 2" + std::string(300, ' ') + "9\r\n 30 \r\n" + rest + "A.LST\r\n",
       {0, 2, 30, 1, 1, 1, 1, 1, 1, 1},
       "A.LST"},
      {"a number within it is",
       " 2" + std::string(250, ' ') + "9\r\n 30 \r\n",
       {0, 2, 9, 30, 1, 1, 1, 1, 1, 1},
       "NONE"},
      {"a name cut at the end of the line",
       " 1 \r\n 25 \r\n" + rest + std::string(251, ' ') + "A.LST\r\n",
       {0, 1, 25, 1, 1, 1, 1, 1, 1, 1},
       "NONE"},
      {"the fields of one long line",
       "1,2,3,4,5,6,7,8,9,10,B.LST" + std::string(10000, ' ') + "X,11\r\n",
       {0, 1, 2, 3, 4, 5, 6, 7, 8, 9},
       "B.LST"},
  };
  for (const auto& c : cases) {
    ProgramState state;
    ApplyProfileText(state, c.bytes);
    EXPECT_EQ(state.options, c.options) << c.name;
    EXPECT_EQ(state.listFileName, c.list) << c.name;
  }
}

TEST(ProfileFile, AnEmptyListNameIsNoListAndSurvivesAWriteAndARead) {
  ProgramState read;
  ApplyProfileText(read, "1,25,1,1,1,1,1,1,1,50,,5");
  EXPECT_EQ(read.listFileName, "NONE");
  EXPECT_EQ(read.loadWordSize, 5);
  ProgramState again;
  ApplyProfileText(again, ProfileText(read));
  EXPECT_EQ(again.listFileName, read.listFileName);
  EXPECT_EQ(again.loadWordSize, 5);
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
  sys.state.lastError = 53;
  vp.RemoveDrive('C');
  SaveUserProfile(sys);
  EXPECT_EQ(vp.BeepCount(), 1);
  EXPECT_EQ(sys.state.lastError, 0);
}

TEST_F(UserProfile, LoadRestoresEveryFieldAndTheFlagsDerivedFromThem) {
  sys.state.userName = "ANNE";
  sys.state.options[3] = 2;
  sys.state.options[7] = 3;
  sys.state.flashSpeed = 12.5f;
  sys.state.listFileName = "STATES.LST";
  sys.state.loadWordSize = 5;
  SaveUserProfile(sys);
  EXPECT_NE(ReadFile('C', "ANNE.SET").find("\r\n 12.5 \r\nSTATES.LST\r\n 5 \r\n"), std::string::npos);

  ProgramState& state = sys.state;
  state = ProgramState{};
  state.userName = "ANNE";
  LoadUserProfile(sys);
  EXPECT_EQ(state.options[3], 2);
  EXPECT_TRUE(state.answerLowercase);
  EXPECT_EQ(state.dataDrive, "B:");
  EXPECT_EQ(state.flashSpeed, 12.5f);
  EXPECT_EQ(state.listFileName, "STATES.LST");
  EXPECT_EQ(state.loadWordSize, 5);
  EXPECT_EQ(state.lastError, 0);
}

TEST_F(UserProfile, ShortProfileKeepsTheDefaultsForWhatIsMissing) {
  WriteFile('C', "SHORT.SET", " 1 \r\n 25 \r\n 2 \r\n");
  sys.state.userName = "SHORT";
  sys.state.flashSpeed = 80;
  sys.state.listFileName = "OLD.LST";
  LoadUserProfile(sys);
  EXPECT_TRUE(sys.state.answerLowercase);
  EXPECT_EQ(sys.state.flashSpeed, 50);
  EXPECT_EQ(sys.state.listFileName, "NONE");
  EXPECT_EQ(sys.state.lastError, 0);
}

TEST_F(UserProfile, NoUserGetsTheDefaultsAfterAUserWithLowercase) {
  sys.state.options[3] = 2;
  sys.state.answerLowercase = true;
  sys.state.flashSpeed = 7;
  LoadUserProfile(sys);
  EXPECT_FALSE(sys.state.answerLowercase);
  EXPECT_EQ(sys.state.flashSpeed, 50);
  EXPECT_EQ(sys.state.options[3], 1);
}

TEST_F(UserProfile, MissingProfileAsksWhetherToCreateTheUser) {
  LoadWords({"CHAT", "^CAT"});
  sys.state.userName = "NEW";
  vp.Type("n");
  Run([&] { LoadUserProfile(sys); });
  EXPECT_EQ(sys.state.userName, "\x01");
  EXPECT_EQ(sys.state.wordCount, 2);
  EXPECT_EQ(vp.BeepCount(), 1);

  sys.state.userName = "NEW";
  sys.state.options[3] = 2;
  vp.Type("x");
  vp.OnWait([&](VirtualPlatform& p) {
    std::string row;
    for (int c = 1; c <= 80; ++c) row.push_back(static_cast<char>(p.Video().At(12, c).code));
    EXPECT_NE(row.find("Create New User File (Y/N):"), std::string::npos);
  });
  Run([&] { LoadUserProfile(sys); });
  EXPECT_EQ(sys.state.userName, "NEW");
  EXPECT_EQ(sys.state.wordCount, 0);
  EXPECT_EQ(sys.words.Entry(1), std::string(16, ' '));
  EXPECT_FALSE(sys.state.answerLowercase);
  EXPECT_EQ(sys.state.lastError, 0);
  EXPECT_FALSE(FileThere('C', "NEW.SET"));
}

const std::string kFrenchList =
    "CHAT\x01^CAT\x01"
    "CHIEN\x01^DOG\x01";

TEST_F(UserProfile, EscInThePickerDropsTheUserAfterSavingIt) {
  sys.state.userName = "MIKE";
  sys.state.options[2] = 40;
  sys.state.flashSpeed = 30;
  vp.Press(keys::kEsc);
  Run([&] { ChooseUser(sys); });
  EXPECT_EQ(sys.state.userName, "");
  EXPECT_EQ(sys.state.options[2], 25);
  EXPECT_EQ(sys.state.flashSpeed, 50);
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
  EXPECT_EQ(sys.state.wordCount, 4);
  EXPECT_EQ(sys.words.Entry(3), "CHIEN" + std::string(11, ' '));
  EXPECT_EQ(sys.state.options[1], 2);
  EXPECT_EQ(sys.state.options[2], 3);
  EXPECT_TRUE(sys.state.answerLowercase);
  EXPECT_EQ(sys.state.flashSpeed, 12.5f);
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
  EXPECT_EQ(sys.state.listFileName, "NONE");
  EXPECT_EQ(sys.state.wordCount, 0);
  EXPECT_EQ(sys.state.menuChoice, "L");
}

TEST_F(UserProfile, AHugeProfileIsReadByItsStartAndWrittenBackShort) {
  const std::string fields = " 2 \r\n 30 \r\n 1 \r\n 1 \r\n 1 \r\n 1 \r\n 1 \r\n 1 \r\n 1 \r\n 75 \r\n";
  // Ten megabytes on one line, where the list name would be.
  WriteFile('C', "ANN.SET", fields + std::string(10 << 20, 'N') + "\r\n 4 \r\n");
  sys.state.userName = "ANN";
  LoadUserProfile(sys);
  EXPECT_EQ(sys.state.options[2], 30);
  EXPECT_EQ(sys.state.flashSpeed, 75);
  EXPECT_EQ(sys.state.listFileName, "NONE");
  SaveUserProfile(sys);
  EXPECT_EQ(ReadFile('C', "ANN.SET").substr(fields.size()), "NONE\r\n 0 \r\n");

  const std::string problem = testing::MakeSparseFile(
      (vp.DriveFolder('C') / "BOB.SET").string(), testing::kTerabyte, {{0, fields + "BOB.LST\r\n 4 \r\n"}});
  if (!problem.empty()) GTEST_SKIP() << problem;
  sys.state.userName = "BOB";
  LoadUserProfile(sys);
  EXPECT_EQ(sys.state.options[2], 30);
  EXPECT_EQ(sys.state.listFileName, "BOB.LST");
  EXPECT_EQ(sys.state.loadWordSize, 4);
}

TEST_F(UserProfile, EscAtTheDeleteQuestionKeepsTheCurrentUser) {
  sys.state.userName = "MIKE";
  sys.state.options[2] = 40;
  vp.Press(keys::Scan(key::kF10));
  vp.Press(keys::kEsc);
  Run([&] { ChooseUser(sys); });
  EXPECT_EQ(vp.PendingKeys(), 0u);
  EXPECT_EQ(sys.state.userName, "MIKE");
  EXPECT_EQ(sys.state.options[2], 40);
  EXPECT_TRUE(FileThere('C', "MIKE.SET"));
}

}  // namespace
}  // namespace travo
