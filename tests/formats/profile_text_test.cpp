#include "formats/profile_text.h"

#include <gtest/gtest.h>

namespace travo {
namespace {

const std::string kDefaultProfile =
    " 1 \r\n 25 \r\n 1 \r\n 1 \r\n 1 \r\n 1 \r\n 1 \r\n 1 \r\n 1 \r\n 50 \r\nNONE\r\n 0 \r\n";

TEST(ProfileText, ANewUsersProfileIsTwelveLinesInIntegerAndDecimalForm) {
  EXPECT_EQ(ProfileText(UserProfile{}), kDefaultProfile);
}

TEST(ProfileText, FlashSpeedAndNegativeValuesKeepTheirForm) {
  struct Case {
    float speed;
    const char* line;
  };
  const Case cases[] = {{12.5f, " 12.5 \r\n"}, {0.5f, " .5 \r\n"}, {50, " 50 \r\n"}, {999, " 999 \r\n"}};
  for (const auto& c : cases) {
    UserProfile state;
    state.flashSpeed = c.speed;
    state.options[2] = -3;
    state.loadWordSize = 16;
    std::string text = ProfileText(state);
    EXPECT_EQ(text.substr(5, 5), "-3 \r\n");
    EXPECT_NE(text.find("\r\n" + std::string(c.line)), std::string::npos) << c.speed;
    EXPECT_EQ(text.substr(text.size() - 6), " 16 \r\n") << c.speed;
  }
}

TEST(ProfileText, ReadsBackWhatItWrites) {
  UserProfile written;
  written.options = {0, 3, 40, 2, 2, 2, 3, 4, 5, 2};
  written.flashSpeed = 0.5f;
  written.listFileName = "FRENCH.LST";
  written.loadWordSize = 7;
  UserProfile read;
  ApplyProfileText(read, ProfileText(written));
  EXPECT_EQ(read.options, written.options);
  EXPECT_EQ(read.flashSpeed, 0.5f);
  EXPECT_EQ(read.listFileName, "FRENCH.LST");
  EXPECT_EQ(read.loadWordSize, 7);
}

TEST(ProfileText, FieldsThatCannotBeReadKeepTheirValues) {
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
      {"beyond 16 bits", " 40000 \r\n-32769 \r\n 32767 \r\n", {0, 1, 25, 2, 1, 1, 1, 1, 1, 1}, 50, "NONE", 0},
      {"longer than twelve",
       " 2 \r\n 3 \r\n 2 \r\n 2 \r\n 2 \r\n 2 \r\n 2 \r\n 2 \r\n 2 \r\n 75 \r\nB.LST\r\n 4 \r\n 9 \r\n 9 "
       "\r\n",
       {0, 2, 3, 2, 2, 2, 2, 2, 2, 2},
       75,
       "B.LST",
       4},
      {"fields on one line",
       "1,2,3,4,5,6,7,8,9,10,C.LST\r\n11",
       {0, 1, 2, 2, 2, 2, 3, 7, 8, 2},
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
    UserProfile state;
    state.loadWordSize = 0;
    ApplyProfileText(state, c.bytes);
    EXPECT_EQ(state.options, c.options) << c.name;
    EXPECT_EQ(state.flashSpeed, c.speed) << c.name;
    EXPECT_EQ(state.listFileName, c.list) << c.name;
    EXPECT_EQ(state.loadWordSize, c.size) << c.name;
  }
}

TEST(ProfileText, AChoiceOutsideItsRangeBecomesTheNearestAndNothingElseChanges) {
  struct Case {
    const char* value;
    std::array<std::int16_t, 10> options;
  };
  const Case cases[] = {
      {"0", {0, 7, 30, 1, 1, 1, 1, 1, 1, 1}},      {"-1", {0, 7, 30, 1, 1, 1, 1, 1, 1, 1}},
      {"-32768", {0, 7, 30, 1, 1, 1, 1, 1, 1, 1}}, {"99", {0, 7, 30, 2, 2, 2, 3, 7, 99, 2}},
      {"2.5", {0, 7, 30, 2, 2, 2, 2, 2, 2, 2}},  // rounds to 2, in range everywhere
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.value);
    std::string bytes = " 7 \r\n 30 \r\n";
    for (int i = 3; i <= 9; ++i) bytes += " " + std::string(c.value) + " \r\n";
    bytes += " 12.5 \r\nPETS.LST\r\n 4 \r\n";
    UserProfile state;
    ApplyProfileText(state, bytes);
    EXPECT_EQ(state.options, c.options);
    EXPECT_EQ(state.flashSpeed, 12.5f);
    EXPECT_EQ(state.listFileName, "PETS.LST");
    EXPECT_EQ(state.loadWordSize, 4);
  }
  // Every choice in range stays as it is.
  UserProfile highest;
  highest.options = {0, -5, 9999, 2, 2, 2, 3, 7, 10, 2};
  UserProfile read;
  ApplyProfileText(read, ProfileText(highest));
  EXPECT_EQ(read.options, highest.options);
}

// The name is a path on the data drive and is shown in a field of twelve cells.
TEST(ProfileText, ListNamesThatAreNoListFileNameBecomeNone) {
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
    UserProfile state;
    ApplyProfileText(state,
                     std::string(" 1 \r\n 25 \r\n 1 \r\n 1 \r\n 1 \r\n 1 \r\n 1 \r\n 1 \r\n 1 \r\n 50 \r\n") +
                         c.line + "\r\n 7 \r\n");
    EXPECT_EQ(state.listFileName, c.expected) << c.line;
    EXPECT_EQ(state.loadWordSize, 7) << c.line;
  }
}

TEST(ProfileText, ALineIsReadOnlyToItsFirst255Bytes) {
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
       {0, 2, 9, 2, 1, 1, 1, 1, 1, 1},  // 30 is beyond option 3's choices
       "NONE"},
      {"a name cut at the end of the line",
       " 1 \r\n 25 \r\n" + rest + std::string(251, ' ') + "A.LST\r\n",
       {0, 1, 25, 1, 1, 1, 1, 1, 1, 1},
       "NONE"},
      {"the fields of one long line",
       "1,2,3,4,5,6,7,8,9,10,B.LST" + std::string(10000, ' ') + "X,11\r\n",
       {0, 1, 2, 2, 2, 2, 3, 7, 8, 2},
       "B.LST"},
  };
  for (const auto& c : cases) {
    UserProfile state;
    ApplyProfileText(state, c.bytes);
    EXPECT_EQ(state.options, c.options) << c.name;
    EXPECT_EQ(state.listFileName, c.list) << c.name;
  }
}

TEST(ProfileText, AnEmptyListNameIsNoListAndSurvivesAWriteAndARead) {
  UserProfile read;
  ApplyProfileText(read, "1,25,1,1,1,1,1,1,1,50,,5");
  EXPECT_EQ(read.listFileName, "NONE");
  EXPECT_EQ(read.loadWordSize, 5);
  UserProfile again;
  ApplyProfileText(again, ProfileText(read));
  EXPECT_EQ(again.listFileName, read.listFileName);
  EXPECT_EQ(again.loadWordSize, 5);
}

}  // namespace
}  // namespace travo
