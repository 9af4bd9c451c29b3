#include "travo/users/pick_user.h"

#include "support/screen_fixture.h"

namespace travo {
namespace {

using testing::ScreenTest;

class PickUserTest : public ScreenTest {
 protected:
  // Runs the picker on `name` and gives back what it left there.
  std::string Pick(std::string name = "(as passed)") {
    Run([&] { PickUser(sys, name); });
    return name;
  }
  void Profiles(std::initializer_list<const char*> names) {
    for (const char* name : names) WriteFile('C', name, " 1 \r\n");
  }
};

// The picker's screens are screen cases (tests/screens/pick_user); the help
// text is longer than the 40 columns the status row shows of it at a time.
TEST_F(PickUserTest, TheHelpLineNamesTheArrowKeys) {
  Profiles({"ANN.SET"});
  EXPECT_EQ(Pick(), "(as passed)");
  EXPECT_EQ(sys.status.helpLineText.substr(43, 24), "Use the arrow keys (\x1b\x1a\x18\x19");
  EXPECT_EQ(sys.status.helpLineText.substr(67, 23), " HOME,END) to move curs");
}

TEST_F(PickUserTest, EnterGivesTheNameUnderTheCursorOrNothingOnAnEmptyCell) {
  Profiles({"BOB.SET", "ANN.SET"});
  vp.Press(keys::Scan(key::kDown));
  vp.Press(keys::kEnter);
  EXPECT_EQ(Pick(), "BOB");
  vp.Press(keys::Scan(key::kEnd));
  vp.Press(keys::kEnter);
  EXPECT_EQ(Pick(), "");
  vp.Press(keys::Scan(key::kRight));
  vp.Press(keys::kEnter);
  EXPECT_EQ(Pick(), "");
  vp.Press(keys::kEsc);
  EXPECT_EQ(Pick("MIKE"), "");
}

TEST_F(PickUserTest, F5TakesANewNameWhicheverWayTheEntryEnds) {
  struct Case {
    const char* typed;
    PcKey end;
    const char* name;
  };
  const Case cases[] = {{"mike1", keys::kEnter, "MIKE1"},
                        {"ann", keys::kEsc, "ANN"},
                        {"", keys::kEnter, ""},
                        {"a:b", keys::kEnter, "AB"},
                        {"abcdefghij", keys::kEnter, "ABCDEFGH"}};
  for (const auto& c : cases) {
    vp.Press(keys::Scan(key::kF5));
    vp.Type(c.typed);
    vp.Press(c.end);
    EXPECT_EQ(Pick("OLD"), c.name) << c.typed;
    EXPECT_EQ(vp.PendingKeys(), 0u);
    EXPECT_TRUE(sys.status.hotKeyLineOn);
    EXPECT_NE(
        sys.status.helpLineText.find("Enter a user name so that your progress is saved. Example: MIKE or "
                                     "MIKE1.  Just press [Enter] for no storage."),
        std::string::npos);
  }
}

TEST_F(PickUserTest, F10AnsweredOtherwiseStaysOrLeavesWithTheNameAsItWas) {
  Profiles({"ANN.SET"});
  vp.Press(keys::Scan(key::kF10));
  vp.Type("n");
  EXPECT_EQ(Pick(), "(as passed)");
  EXPECT_TRUE(FileThere('C', "ANN.SET"));
  EXPECT_EQ(sys.status.helpLineText.substr(43 + 24, 30), " HOME,END) to move select file");

  vp.Press(keys::Scan(key::kF10));
  vp.Press(keys::kEsc);
  EXPECT_EQ(Pick("MIKE"), "MIKE");
  EXPECT_EQ(vp.PendingKeys(), 0u);
  EXPECT_TRUE(FileThere('C', "ANN.SET"));
  // Esc leaves at once: the help text is not set up again first.
  EXPECT_EQ(sys.status.helpLineText, "");
}

TEST_F(PickUserTest, F10PastTheLastNameDoesNothing) {
  Profiles({"ANN.SET"});
  vp.Press(keys::Scan(key::kDown));
  vp.Press(keys::Scan(key::kF10));
  vp.Type("y");
  Pick();
  EXPECT_TRUE(FileThere('C', "ANN.SET"));
  EXPECT_EQ(vp.BeepCount(), 0);
}

TEST_F(PickUserTest, DriveNotReadyLeavesTheNameWithoutAWord) {
  vp.RemoveDrive('C');
  sys.state.lastError = 0;
  EXPECT_EQ(Pick("MIKE"), "MIKE");
  EXPECT_EQ(sys.state.lastError, 71);  // through the handler
  EXPECT_EQ(vp.BeepCount(), 0);
}

TEST_F(PickUserTest, ReadsItsKeysInWindowSlotEleven) {
  Profiles({"ANN.SET"});
  sys.colours.dataColour[WindowSlot::kUserFileFrame] = 0x4E;
  Pick();
  EXPECT_EQ(sys.video.currentForeground, 0x0E);
  EXPECT_EQ(sys.video.currentBackground, 4);
}

}  // namespace
}  // namespace travo
