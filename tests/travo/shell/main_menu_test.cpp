/*
 * Drives MainMenuLoop with scripted keys on a virtual platform and checks the screen, the chosen
 * item and the way Quit ends. RunMenu turns the two outcomes into one number: the exit status, or
 * -1 when the keys run out while the program goes on. The virtual screen and the state outlive the
 * run, so checks can read them afterwards; a passing notice is caught in a wait callback instead.
 * The later tests cover Quit, where an unsaved list, changed colours or a failing disk adds steps
 * before the exit.
 */
#include "travo/shell/main_menu.h"

#include "graphic/screen_ops.h"
#include "platform/forwarding_file_system.h"
#include "support/screen_fixture.h"

namespace travo {
namespace {

using testing::ScreenTest;

class MainMenuTest : public ScreenTest {
 protected:
  MainMenuTest() {
    sys.state.noticeLine = "notice";
    vp.SetIdleLimit(1);
  }
  // Runs the loop; the exit status, or -1 when the script ran dry first.
  int RunMenu() {
    int status = -1;
    Run([&] { status = MainMenuLoop(sys); });
    return status;
  }
  // Finds the selected item by its colour: the items start at column 33 on rows 9, 11, 13, 15 and
  // 17. A result of 0 means that none of them is highlighted.
  int HighlightedRow() const {
    for (int row = 9; row <= 17; row += 2) {
      if (Attr(row, 33) == sys.colours.menuSelectColour) return row;
    }
    return 0;
  }
};

TEST_F(MainMenuTest, DrawsTitleItemsClockPanelAndHotKeyLine) {
  vp.SetClock(2026, 12, 22, 9, 5, 33);
  RunMenu();
  EXPECT_EQ(Text(2, 8, 64),
            "\xB0\xB1\xB2 V e n d i - C r e s t   Q u a r t o - M e m o r i a (tm) \xB2\xB1\xB0");
  EXPECT_EQ(Attr(2, 8), sys.colours.titleColour[WindowSlot::kMainMenu]);
  EXPECT_EQ(Text(3, 3, 2), "\xC3\xC4");
  EXPECT_EQ(Text(3, 78, 1), "\xB4");
  const char* items[] = {"B - Begin Drill", "E - Edit/Add List", "L - Load List", "U - User File",
                         "Q - Quit Program"};
  for (int i = 0; i < 5; ++i) EXPECT_EQ(Text(9 + 2 * i, 33, static_cast<int>(strlen(items[i]))), items[i]);
  EXPECT_EQ(HighlightedRow(), 15);
  EXPECT_EQ(Attr(9, 33), sys.colours.menuItemColour);
  EXPECT_EQ(Text(5, 65, 11), " 9:05:33 AM");
  EXPECT_EQ(Text(6, 66, 10), "12-22-2026");
  EXPECT_EQ(Text(7, 69, 7), "Tuesday");
  EXPECT_EQ(Attr(6, 66), sys.colours.infoColour[WindowSlot::kClockPanel]);
  EXPECT_EQ(Text(25, 24, 33), "F1-Setup Options   F2-Flash Speed");
  EXPECT_EQ(Text(20, 17, 1), "\xDA");
  EXPECT_EQ(Text(21, 63, 1), "\xDB");
  EXPECT_EQ(Attr(21, 18), sys.colours.dataColour[WindowSlot::kMarquee]);
}

TEST_F(MainMenuTest, ArrowsHomeAndEndMoveTheHighlightAround) {
  struct Case {
    std::vector<int> scans;
    int row;
  };
  // The moves start from User File on row 15: Down gives 17 and Up twice gives 11. Home then Up
  // wraps from 9 to 17, End then Down from 17 to 9, and PgDn moves nothing.
  const Case cases[] = {
      {{key::kHome}, 9},  {{key::kHome, key::kUp}, 17}, {{key::kEnd, key::kDown}, 9}, {{key::kEnd}, 17},
      {{key::kDown}, 17}, {{key::kUp, key::kUp}, 11},   {{key::kPgDn}, 15},
  };
  for (const auto& c : cases) {
    sys.state.menuChoice = "U";
    for (int scan : c.scans) vp.Press(keys::Scan(scan));
    RunMenu();
    EXPECT_EQ(HighlightedRow(), c.row) << c.scans.size();
  }
}

TEST_F(MainMenuTest, HotLettersChooseAtOnceAndOthersDoNothing) {
  vp.Type("xe");
  RunMenu();
  EXPECT_EQ(sys.state.menuChoice, "E");
  EXPECT_EQ(vp.BeepCount(), 0);
}

TEST_F(MainMenuTest, EnterChoosesTheHighlightedItem) {
  vp.Press(keys::Scan(key::kHome));
  vp.Press(keys::Scan(key::kDown));
  vp.Press(keys::kEnter);
  RunMenu();
  EXPECT_EQ(sys.state.menuChoice, "E");
}

TEST_F(MainMenuTest, BeginDrillWithoutWordsShowsTheNoticeAndOffersLoadList) {
  vp.SetIdleLimit(3);
  vp.Type("b");
  // The menu is drawn again before RunMenu returns, so the colour of the notice has to be checked
  // while it is still up.
  vp.OnWait([&](VirtualPlatform& p) {
    std::string row;
    for (int col = 33; col < 48; ++col) row.push_back(static_cast<char>(p.Video().At(12, col).code));
    if (row == "No Words Loaded") {
      EXPECT_EQ(p.Video().At(12, 33).attr, sys.colours.warningColour[WindowSlot::kMessageBox]);
    }
  });
  RunMenu();
  EXPECT_EQ(vp.BeepCount(), 1);
  EXPECT_EQ(sys.state.menuChoice, "L");
  EXPECT_EQ(HighlightedRow(), 13);
}

TEST_F(MainMenuTest, EscAndCtrlARedrawTheMenuWithoutABeep) {
  vp.Press(keys::kEsc);
  vp.Type("\x01");
  EXPECT_EQ(RunMenu(), -1);
  EXPECT_EQ(vp.BeepCount(), 0);
  // The same fixture opens the menu on row 15, so the redraw has moved the highlight to the first
  // item.
  EXPECT_EQ(HighlightedRow(), 9);
}

TEST_F(MainMenuTest, QuitAsksThenClearsTheScreenInGrey) {
  vp.Type("qn");
  vp.Type("qy");
  EXPECT_EQ(RunMenu(), 0);
  // The exit question beeps once whether it is declined or accepted.
  EXPECT_EQ(vp.BeepCount(), 2);
  EXPECT_EQ(Text(9, 33, 15), std::string(15, ' '));
  EXPECT_EQ(Attr(9, 33), 7);
  EXPECT_FALSE(FileThere('C', "TRAVO.CLY"));
}

TEST_F(MainMenuTest, QuitWritesTheColourFileOnlyAfterAChange) {
  sys.state.coloursChanged = true;
  sys.colours.boxColour[WindowSlot::kMemoryWindow] = 99;
  vp.Type("qy");
  EXPECT_EQ(RunMenu(), 0);
  ASSERT_TRUE(FileThere('C', "TRAVO.CLY"));
  EXPECT_NE(ReadFile('C', "TRAVO.CLY").find("99,"), std::string::npos);

  EXPECT_FALSE(sys.state.coloursChanged);
  // The first write cleared the flag; unless it is set again, the second Quit has nothing to write
  // and TRAVO.CLN does not appear.
  sys.state.coloursChanged = true;
  sys.state.colourFileLetter = "N";
  vp.Type("qy");
  EXPECT_EQ(RunMenu(), 0);
  EXPECT_TRUE(FileThere('C', "TRAVO.CLN"));
}

// A folder that cannot be written must not keep the program from quitting.
class RefusingFiles : public ForwardingFileSystem {
 public:
  using ForwardingFileSystem::ForwardingFileSystem;
  int ReplaceFile(std::string_view, std::string_view) override { return error::kPermissionDenied; }
};

TEST_F(MainMenuTest, QuitEndsEvenWhenNothingCanBeWritten) {
  RefusingFiles refusing(vp.Disk());
  vp.UseFileSystem(&refusing);
  sys.state.userName = "ANN";
  sys.state.coloursChanged = true;
  // This first Quit runs into the refused colour file and, after the key, comes back to the menu;
  // it takes the second one to end the program with status 0.
  vp.TypeAt(0, "qy");
  vp.TypeAt(1, "x");  // the colour file's failure is shown until a key
  vp.TypeAt(2, "qy");
  EXPECT_EQ(RunMenu(), 0);
  EXPECT_EQ(Text(1, 1, 4), std::string(4, ' '));
}

TEST_F(MainMenuTest, AListThatWasNotSavedKeepsItsQuestion) {
  sys.state.listModified = true;
  sys.words.SetCount(1);
  sys.words.Store(1, "CAT");
  vp.TypeAt(0, "q");
  vp.TypeAt(1, "y");
  vp.PressAt(2, keys::kEsc);  // no name: nothing saved
  vp.TypeAt(3, "n");          // stay in the program
  RunMenu();
  // Answering yes to the save question does not clear the flag by itself: the name prompt was left
  // with Esc, so the list still counts as changed.
  EXPECT_TRUE(sys.state.listModified);
}

TEST_F(MainMenuTest, QuitWithAnUnsavedListAsksToSaveFirst) {
  sys.state.listModified = true;
  // Each answer comes after its question: a key typed ahead is thrown away.
  vp.TypeAt(0, "q");
  vp.PressAt(1, keys::kEsc);  // back to the menu, no exit question
  vp.TypeAt(2, "q");
  vp.TypeAt(3, "n");  // not saved; then the exit question
  vp.TypeAt(4, "y");
  EXPECT_EQ(RunMenu(), 0);
  // The save question accounts for two beeps each time it is asked, and the exit question for one,
  // because the Esc skipped it the first time.
  EXPECT_EQ(vp.BeepCount(), 2 + 2 + 1);
}

}  // namespace
}  // namespace travo
