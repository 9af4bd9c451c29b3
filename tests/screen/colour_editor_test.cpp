/*
 * Drives the colour editor with queued keys and checks what it leaves in the scheme, the changed
 * flag, the window slot and the screen. The editor first asks for a window number and then walks
 * through that window's colour fields, storing each answer as it is entered. Tests that call
 * EditColours directly supply the keys that close it, while Edit goes through Run and is used
 * where the keys run out with the editor still open.
 */
#include "screen/colour_editor.h"

#include "graphic/screen_ops.h"
#include "key/read_key.h"
#include "support/screen_fixture.h"

namespace travo {
namespace {

using testing::ScreenTest;

class ColourEditor : public ScreenTest {
 protected:
  ColourEditor() {
    // Each row is filled with a letter of its own, from 'b' in row 1 to 'y' in row 24, so a row
    // put back wrongly shows in a comparison.
    for (int row = 1; row <= 24; ++row)
      WriteAt(sys, 7, row, 1, std::string(80, static_cast<char>('a' + row)));
    // The cursor gets a distinctive place, which the tests expect to find again after the editor
    // closes.
    LocateCursor(sys, 17, 33);
  }
  void Edit() {
    Run([&] { EditColours(sys, slot); });
  }
  void Enters(int count) {
    for (int i = 0; i < count; ++i) vp.Press(keys::kEnter);
  }
  std::string Rows() const { return Text(1, 1, 80 * 24); }
  // Gathers the characters of rows 1 to 24 straight from the video cells. Attributes are not
  // included, so a comparison does not notice a change of colour.
  std::string RowsNow() const {
    std::string text;
    for (int cell = 0; cell < 80 * 24; ++cell) text.push_back(static_cast<char>(sys.video.Get(cell).code));
    return text;
  }
  // Starts at number 9, so an answer of 0, 3 or 20 is visible in it afterwards.
  WindowSlot slot = WindowSlot::kLoadFileFrame;
};

TEST_F(ColourEditor, EscAtTheWindowQuestionChangesNothing) {
  const std::string before = RowsNow();
  const ColourScheme scheme = sys.colours;
  vp.Press(keys::kEsc);
  EditColours(sys, slot);
  EXPECT_EQ(RowsNow(), before);
  EXPECT_EQ(SlotNumber(slot), 9);
  EXPECT_FALSE(sys.state.coloursChanged);
  EXPECT_EQ(sys.video.cursorRow, 17);
  EXPECT_EQ(sys.video.cursorColumn, 33);
  EXPECT_EQ(sys.colours.boxColour, scheme.boxColour);
}

TEST_F(ColourEditor, WalkingEveryFieldOfAWindowMarksTheSchemeChanged) {
  const ColourScheme scheme = sys.colours;
  vp.Type("5\r");
  // A bare Enter keeps a field's value. Passing all seven fields sets the changed flag even though
  // the colours compared below are the same as before.
  Enters(7);
  const std::string before = RowsNow();
  EditColours(sys, slot);
  EXPECT_TRUE(sys.state.coloursChanged);
  EXPECT_EQ(vp.PendingKeys(), 0u);
  EXPECT_EQ(RowsNow(), before);
  EXPECT_EQ(sys.colours.boxColour, scheme.boxColour);
  EXPECT_EQ(sys.colours.warningColour, scheme.warningColour);
  EXPECT_EQ(sys.colours.screenAttr, scheme.screenAttr);
}

TEST_F(ColourEditor, WindowZeroGoesOnToTheThreeScreenColours) {
  vp.Press(keys::kEnter);  // an empty answer is window 0
  // Window 0 has its seven fields and then the three screen colours. Seven Enters therefore leave
  // the walk unfinished and the flag clear; the second round gives all ten.
  Enters(7);
  Edit();
  EXPECT_EQ(SlotNumber(slot), 0);
  EXPECT_FALSE(sys.state.coloursChanged);

  vp.Press(keys::kEnter);
  Enters(10);
  EditColours(sys, slot);
  EXPECT_TRUE(sys.state.coloursChanged);
  EXPECT_EQ(vp.PendingKeys(), 0u);
}

TEST_F(ColourEditor, EscInTheWalkKeepsWhatWasTypedButDoesNotMarkIt) {
  // 30 goes into the first field and two bare Enters pass the next two, so Esc comes at the
  // fourth.
  vp.Type("5\r30\r\r\r");
  vp.Press(keys::kEsc);  // at "Title Color :"
  const std::string before = RowsNow();
  EditColours(sys, slot);
  EXPECT_EQ(sys.colours.boxColour[WindowSlot::kDrillFrame], 30);
  EXPECT_FALSE(sys.state.coloursChanged);
  EXPECT_EQ(RowsNow(), before);
  EXPECT_EQ(sys.video.cursorRow, 17);
}

TEST_F(ColourEditor, TypedValuesAreReadAsNumbersAndKeptWithin16Bits) {
  struct Case {
    const char* typed;
    int stored;
    const char* shown;
  };
  // Halves go to the even neighbour, so 2.5 becomes 2 and 3.5 becomes 4. 9e9 is held at 32767 and
  // text that is no number counts as 0. The field shows the last three digits without a sign.
  const Case cases[] = {{"7", 7, "007"},     {"2.5", 2, "002"},     {"3.5", 4, "004"}, {"-5", -5, "005"},
                        {"300", 300, "300"}, {"9e9", 32767, "767"}, {"abc", 0, "000"}, {" 12", 12, "012"}};
  for (const auto& c : cases) {
    vp.Type("5\r");
    vp.Type(c.typed);
    vp.Press(keys::kEnter);
    Edit();
    EXPECT_EQ(sys.colours.boxColour[WindowSlot::kDrillFrame], c.stored) << c.typed;
    EXPECT_EQ(Text(3, 25, 3), c.shown) << c.typed;
    // The sample is drawn with the low byte of the stored value: 300 gives 44 and -5 gives 251.
    EXPECT_EQ(Attr(5, 35), c.stored & 0xFF) << c.typed;
  }
}

TEST_F(ColourEditor, BackGroundAlsoSetsTheScreenColour) {
  struct Case {
    const char* typed;
    int background;
    int screenAttr;
  };
  // The screen attribute is the background times 16 plus 15, so 4 gives 79. Only the low three
  // bits of the background count there: 9 acts as 1 and gives 31, though 9 itself is stored.
  const Case cases[] = {{"1", 1, 31}, {"4", 4, 79}, {"9", 9, 31}, {"0", 0, 15}};
  for (const auto& c : cases) {
    vp.Type("0\r");
    Enters(7);
    vp.Type(c.typed);
    vp.Press(keys::kEnter);
    Edit();
    EXPECT_EQ(sys.colours.backgroundColour, c.background) << c.typed;
    EXPECT_EQ(sys.colours.screenAttr, c.screenAttr) << c.typed;
  }
}

TEST_F(ColourEditor, AWindowNumberOutsideTheSchemeBeepsAndIsAskedAgain) {
  const ColourScheme scheme = sys.colours;
  // 21, -1 and 99 each cost a beep; 20 is the highest number taken, and 30 then goes into its
  // first field.
  vp.Type("21\r-1\r99\r20\r30\r");
  Edit();
  EXPECT_EQ(vp.BeepCount(), 3);
  EXPECT_EQ(SlotNumber(slot), 20);
  EXPECT_EQ(sys.colours.boxColour[WindowSlot::kSpare], 30);
  for (int s = 0; s < 20; ++s)
    EXPECT_EQ(sys.colours.boxColour[ToWindowSlot(s)], scheme.boxColour[ToWindowSlot(s)]) << s;
}

TEST_F(ColourEditor, OpensOnTopOfItselfAndEachClosePutsBackItsOwnRows) {
  const std::string before = RowsNow();
  vp.Type("3\r");
  vp.Press(keys::Alt(key::kAltC));  // in the outer editor's first field
  vp.Type("8\r");
  vp.Press(keys::kEsc);  // the inner editor closes at its first field
  bool checked = false;
  // Called when the queued keys run out, which is after the inner editor has closed and while the
  // outer one waits. It looks at the screen at that moment and then supplies the Esc that lets
  // EditColours return; without it the outer editor would have no key to close on.
  vp.OnScriptEmpty([&](VirtualPlatform& p) {
    if (checked) return false;
    checked = true;
    // The outer editor again, with the sample of window 3 it drew.
    EXPECT_EQ(p.Video().At(5, 35).attr, sys.colours.boxColour[WindowSlot::kMemoryWindow] & 0xFF);
    EXPECT_EQ(p.Video().At(3, 12).code, 'B');
    p.Press(keys::kEsc);
    return true;
  });
  EditColours(sys, slot);
  EXPECT_TRUE(checked);
  // The 8 answered in the inner editor does not reach the outer editor's slot.
  EXPECT_EQ(SlotNumber(slot), 3);
  EXPECT_EQ(RowsNow(), before);
  EXPECT_EQ(vp.PendingKeys(), 0u);
}

}  // namespace
}  // namespace travo
