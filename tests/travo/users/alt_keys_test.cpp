#include "travo/users/alt_keys.h"

#include <filesystem>
#include <set>

#include "support/screen_fixture.h"
#include "support/sparse_file.h"
#include "travo/errors/error_handler.h"

namespace travo {
namespace {

using testing::ScreenTest;
using AltKeys = ScreenTest;

std::string Pairs(int count) {
  std::string text;
  for (int i = 1; i <= count; ++i) text += std::to_string(i) + "," + std::to_string(100 + i) + "\r\n";
  return text;
}

TEST_F(AltKeys, WithoutFilesOnlyNoneIsOffered) {
  WriteFile('B', "FRENCH.ALT", Pairs(2));
  ListAltKeyFiles(sys);
  EXPECT_EQ(sys.state.altFileCount, 1);
  EXPECT_EQ(sys.state.altFileNames[1], "NONE");
  EXPECT_EQ(sys.state.altFileNames[2], "");
  LoadAltKeyTable(sys);
  EXPECT_EQ(sys.state.altKeyCount, 0);
}

TEST_F(AltKeys, NineFilesOfferOnlyTheFirstEightFound) {
  for (int i = 1; i <= 9; ++i) WriteFile('C', "KEYS" + std::to_string(i) + ".ALT", Pairs(1));
  ListAltKeyFiles(sys);
  EXPECT_EQ(sys.state.altFileCount, 9);
  EXPECT_EQ(sys.state.altFileNames[1], "NONE");
  std::set<std::string> offered(sys.state.altFileNames.begin() + 2, sys.state.altFileNames.begin() + 10);
  EXPECT_EQ(offered.size(), 8u);
  for (const std::string& name : offered) EXPECT_EQ(name.substr(0, 4), "KEYS") << name;
  EXPECT_EQ(sys.state.altFileNames[10], "");
}

TEST_F(AltKeys, OffersOnlyNamesThatOpenTheFileFound) {
  WriteFile('C', "A.B.ALT", "");
  WriteFile('C', "NINECHARS.ALT", "");
  WriteFile('C', "K1.alt", "");
  std::filesystem::create_directory(vp.DriveFolder('C') / "DIR.ALT");
  ListAltKeyFiles(sys);
  ASSERT_EQ(sys.state.altFileCount, 3);
  std::set<std::string> offered(sys.state.altFileNames.begin() + 2, sys.state.altFileNames.begin() + 4);
  EXPECT_EQ(offered, (std::set<std::string>{"DIR", "K1"}));
}

class AltTable : public ScreenTest {
 protected:
  void Choose(const std::string& name, const std::string& bytes) {
    WriteFile('C', name + ".ALT", bytes);
    sys.state.altFileNames[2] = name;
    sys.state.altFileCount = 2;
    sys.state.saved.options[8] = 2;
  }
};

TEST_F(AltTable, LoadsTheChosenFileUpToTwentyPairs) {
  struct Case {
    const char* name;
    std::string bytes;
    int count;
    int lastScan;
    int lastCode;
  };
  const Case cases[] = {
      {"twenty-five pairs", Pairs(25), 20, 20, 120},
      {"one pair per line", "18,130\r\n19,138\r\n", 2, 19, 138},
      {"blanks and line ends", "  18 , 130  19\r\n138\r\n\r\n", 2, 19, 138},
      {"last pair cut short", "18,130\r\n19\r\n", 1, 18, 130},
      {"pair that is not numbers", "18,130\r\nX,Y\r\n19,138\r\n", 2, 19, 138},
      {"Ctrl-Z inside the file", "18,130\x1a+,7\r\n19,138\r\n", 2, 19, 138},
      {"empty file", "", 0, 0, 0},
  };
  for (const auto& c : cases) {
    Choose("TABLE", c.bytes);
    LoadAltKeyTable(sys);
    ASSERT_EQ(sys.state.altKeyCount, c.count) << c.name;
    if (c.count == 0) continue;
    EXPECT_EQ(sys.state.altKeyTable[static_cast<std::size_t>(c.count)].scan, c.lastScan) << c.name;
    EXPECT_EQ(sys.state.altKeyTable[static_cast<std::size_t>(c.count)].code, c.lastCode) << c.name;
    EXPECT_EQ(sys.state.altKeyTable[1].scan, c.count == 20 ? 1 : 18) << c.name;
  }
}

TEST_F(AltTable, NoTableForNoneAMissingFileOrAChoiceBeyondTheList) {
  Choose("GONE", Pairs(3));
  LoadAltKeyTable(sys);
  ASSERT_EQ(sys.state.altKeyCount, 3);

  std::filesystem::remove(vp.DriveFolder('C') / "GONE.ALT");
  sys.state.lastError = 0;
  LoadAltKeyTable(sys);
  EXPECT_EQ(sys.state.altKeyCount, 0);
  EXPECT_EQ(sys.state.lastError, 53);  // through the handler

  WriteFile('C', "NONE.ALT", Pairs(4));
  sys.state.saved.options[8] = 1;
  LoadAltKeyTable(sys);
  EXPECT_EQ(sys.state.altKeyCount, 4);
  std::filesystem::remove(vp.DriveFolder('C') / "NONE.ALT");
  LoadAltKeyTable(sys);
  EXPECT_EQ(sys.state.altKeyCount, 0);

  WriteFile('C', "GONE.ALT", Pairs(3));
  for (const int choice : {0, 3, 5, -1, 11}) {
    sys.state.option(Option::kAlternateKeys) = static_cast<std::int16_t>(choice);
    LoadAltKeyTable(sys);
    EXPECT_EQ(sys.state.altKeyCount, 0) << choice;
  }
}

TEST_F(AltTable, UsesTheFirstEightCharactersOfTheChoice) {
  WriteFile('C', "LONGNAME.ALT", Pairs(2));
  sys.state.altFileNames[2] = "LONGNAMES ";
  sys.state.altFileCount = 2;
  sys.state.saved.options[8] = 2;
  LoadAltKeyTable(sys);
  EXPECT_EQ(sys.state.altKeyCount, 2);
}

TEST_F(AltTable, ASparseTerabyteIsReadByItsStart) {
  Choose("HUGE", "");
  const std::string problem = testing::MakeSparseFile((vp.DriveFolder('C') / "HUGE.ALT").string(),
                                                      testing::kTerabyte, {{0, "18,130\r\n19,138\r\n"}});
  if (!problem.empty()) GTEST_SKIP() << problem;
  LoadAltKeyTable(sys);
  ASSERT_EQ(sys.state.altKeyCount, 2);
  EXPECT_EQ(sys.state.altKeyTable[2].code, 138);
}

TEST_F(AltTable, ACodeOutsideZeroTo255IsAnUnexpectedError) {
  for (const char* bytes : {"18,130\r\n19,256\r\n", "18,130\r\n-1,138\r\n", "18,130\r\n99999999999,1\r\n"}) {
    Choose("BAD", Pairs(3));
    LoadAltKeyTable(sys);
    ASSERT_EQ(sys.state.altKeyCount, 3);
    Choose("BAD", bytes);
    vp.Type("x");
    EXPECT_THROW(LoadAltKeyTable(sys), BackToMainMenu) << bytes;
    EXPECT_EQ(sys.state.altKeyCount, 0) << bytes;
    EXPECT_EQ(sys.state.lastError, 6) << bytes;
    EXPECT_EQ(Text(1, 1, 3), " 6 ") << bytes;
    EXPECT_EQ(vp.PendingKeys(), 0u);
  }
}

}  // namespace
}  // namespace travo
