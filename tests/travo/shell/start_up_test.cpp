/*
 * Checks what start-up leaves behind before the first menu: switches, option flags, word table
 * size, colours and notice line. The first two tests call HasSwitch and ApplyOptionFlags directly.
 * The StartUpTest cases prepare a virtual machine through its clock, free memory, video mode or
 * files on drive C, run StartUp, and then read the System and the screen. The preparation has to
 * come before StartUp, which reads these things as it runs.
 */
#include "travo/shell/start_up.h"

#include <fstream>

#include "context/program_state.h"
#include "support/screen_fixture.h"
#include "support/virtual_platform.h"
#include "travo/shell/version.h"

namespace travo {
namespace {

TEST(CommandLine, SwitchesCountAnywhereInTheUpperCasedLine) {
  struct Case {
    const char* line;
    bool mono;
    bool noSnow;
  };
  // Lower case counts and so does a switch in the middle of other text, but the letter needs its
  // own slash: "/MN" turns on only /M, and "-m n" turns on nothing.
  const Case cases[] = {
      {"/m", true, false},  {"/M/N", true, true}, {"xx/Nyy/M", true, true},
      {"/MN", true, false}, {"", false, false},   {"-m n", false, false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(HasSwitch(c.line, "/M"), c.mono) << c.line;
    EXPECT_EQ(HasSwitch(c.line, "/N"), c.noSnow) << c.line;
  }
}

TEST(ApplyOptionFlags, DerivesTheFlagsAndTheDataDrive) {
  ProgramState state;
  state.saved.options = {0, 1, 25, 2, 2, 2, 1, 3, 1, 2};
  ApplyOptionFlags(state);
  EXPECT_TRUE(state.answerLowercase);
  EXPECT_FALSE(state.helpLineOn);
  EXPECT_TRUE(state.flashAlternate);
  EXPECT_TRUE(state.alphabetize);
  EXPECT_EQ(state.dataDrive, "B:");
  // The same state is used again, so flags that the first call set have to be cleared by the
  // second.
  state.saved.options = {0, 1, 25, 1, 1, 1, 1, 7, 1, 1};
  ApplyOptionFlags(state);
  EXPECT_FALSE(state.answerLowercase);
  EXPECT_TRUE(state.helpLineOn);
  EXPECT_EQ(state.dataDrive, "F:");
  // Entry 7 of the options picks the drive: 3 gave B: and 7 gave F:, while 1 stands for no drive
  // prefix, which is also the result for a number out of range.
  state.saved.options[7] = 1;
  ApplyOptionFlags(state);
  EXPECT_EQ(state.dataDrive, "");
  state.saved.options[7] = 40;  // a hand-edited profile
  ApplyOptionFlags(state);
  EXPECT_EQ(state.dataDrive, "");
}

class StartUpTest : public ::testing::Test {
 protected:
  // Runs start-up up to the first wait for a key after the date screen.
  bool Start(std::string_view commandLine) {
    try {
      return StartUp(sys, commandLine);
    } catch (const ScenarioEnd&) {
      // Running out of keys means that start-up got as far as waiting for one, which counts as
      // started; false is left for a StartUp that gave up by itself.
      return true;
    }
  }
  // Must stay above sys, which is built from its parts: members are initialised in the order they
  // are declared.
  VirtualPlatform vp;
  System sys{vp.Parts()};
};

TEST_F(StartUpTest, SizesTheWordTableFromFreeMemory) {
  struct Case {
    long long free;
    bool starts;
    float capacity;
  };
  // The rows fit (free - 10000) / 16, capped at 5000: 11600 gives exactly 100, the smallest table
  // that starts, and 11598 gives 1598 / 16 = 99.875, which is refused.
  const Case cases[] = {
      {11600, true, 100}, {11598, false, 99.875f}, {90001, true, 5000}, {1 << 30, true, 5000}};
  for (const auto& c : cases) {
    VirtualPlatform machine;
    machine.SetFreeTableSpace(c.free);
    System fresh(machine.Parts());
    bool started = StartUp(fresh, "");
    EXPECT_EQ(started, c.starts) << c.free;
    EXPECT_FLOAT_EQ(fresh.state.wordCapacity, c.capacity) << c.free;
    if (!c.starts) {
      std::string row;
      for (int col = 1; col <= 13; ++col) row.push_back(static_cast<char>(machine.Video().At(1, col).code));
      EXPECT_EQ(row, "Out of memory");
    }
  }
}

TEST_F(StartUpTest, LeavesTheFirstMenuOnUserFileWithTheDefaults) {
  ASSERT_TRUE(Start(""));
  EXPECT_EQ(sys.state.menuChoice, "U");
  EXPECT_EQ(sys.state.colourFileLetter, "Y");
  EXPECT_EQ(sys.words.Count(), 0);
  EXPECT_EQ(sys.state.saved.listFileName, "NONE");
  EXPECT_EQ(sys.state.saved.flashSpeed, 50);
  EXPECT_EQ(sys.colours.boxColour[WindowSlot::kMainMenu], 27);
  EXPECT_EQ(sys.words.HighestIndex(), 5000);
}

TEST_F(StartUpTest, TheDateQuestionLeavesTheHotKeyLineOff) {
  vp.SetClock(1980, 1, 1, 8, 0, 0);
  ASSERT_TRUE(Start(""));
  const VideoMemory& screen = vp.Snapshot();
  std::string questionRow;
  std::string statusRow;
  for (int col = 1; col <= 80; ++col) {
    questionRow.push_back(static_cast<char>(screen.At(12, col).code));
    statusRow.push_back(static_cast<char>(screen.At(25, col).code));
  }
  EXPECT_NE(questionRow.find("Enter todays date MM/DD/YY :"), std::string::npos);
  // Offset 2 and length 67 cover columns 3 to 69, which include the place where the menu shows its
  // F1 and F2 texts.
  EXPECT_EQ(statusRow.substr(2, 67), std::string(67, ' '));
}

TEST_F(StartUpTest, MonochromeReadsTheMonochromeColourFile) {
  std::ofstream(vp.DriveFolder('C') / "TRAVO.CLN") << "0,7,7,99\r\n";
  std::ofstream(vp.DriveFolder('C') / "TRAVO.CLY") << "1,30,30,55\r\n";
  ASSERT_TRUE(Start("travo /m"));
  EXPECT_EQ(sys.state.colourFileLetter, "N");
  EXPECT_EQ(sys.colours.menuSelectColour, 99);
  EXPECT_EQ(sys.colours.boxColour[WindowSlot::kMainMenu], 7);
  EXPECT_TRUE(vp.Video().colourEnabled);

  VirtualPlatform mono;
  // Mode 7 is the monochrome text mode of the PC. It selects the N file without any switch and
  // also turns colour off, whereas /m above changes the file and leaves colour enabled.
  mono.Video().videoMode = 7;
  std::ofstream(mono.DriveFolder('C') / "TRAVO.CLN") << "0,7,7,98\r\n";
  System monoSystem(mono.Parts());
  try {
    StartUp(monoSystem, "");
  } catch (const ScenarioEnd&) {
  }
  EXPECT_EQ(monoSystem.state.colourFileLetter, "N");
  EXPECT_EQ(monoSystem.colours.menuSelectColour, 98);
  EXPECT_FALSE(mono.Video().colourEnabled);
}

}  // namespace
}  // namespace travo

namespace travo {
namespace {

TEST_F(StartUpTest, AFailureShownDuringStartUpDoesNotCostTheRestOfIt) {
  // A folder under the colour file's name makes reading it fail although the name exists. The
  // alternate file and the notice line checked below show that start-up carried on after the
  // report.
  std::filesystem::create_directory(vp.DriveFolder('C') / "TRAVO.CLY");
  std::ofstream(vp.DriveFolder('C') / "FRENCH.ALT") << "18,130\r\n";
  vp.Type("x");  // dismisses the failure's number
  ASSERT_TRUE(Start(""));
  EXPECT_EQ(sys.state.noticeLine, NoticeLine());
  // Only one .ALT file was written, yet the count is 2 and FRENCH sits at index 2, so the first
  // place is taken without a file.
  EXPECT_EQ(sys.state.altFileCount, 2);
  EXPECT_EQ(sys.state.altFileNames[2], "FRENCH");
  std::string row23;
  for (int col = 1; col <= 80; ++col) row23.push_back(static_cast<char>(vp.Video().At(23, col).code));
  EXPECT_NE(row23.find(NoticeLine()), std::string::npos);
}

}  // namespace
}  // namespace travo
