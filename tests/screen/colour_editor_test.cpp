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
    for (int row = 1; row <= 24; ++row) WriteAt(sys, 7, row, 1, std::string(80, static_cast<char>('a' + row)));
    LocateCursor(sys, 17, 33);
  }
  void Edit() {
    Run([&] { EditColours(sys, slot); });
  }
  void Enters(int count) {
    for (int i = 0; i < count; ++i) vp.Press(keys::kEnter);
  }
  std::string Rows() const { return Text(1, 1, 80 * 24); }
  std::string RowsNow() const {
    std::string text;
    for (int cell = 0; cell < 80 * 24; ++cell) text.push_back(static_cast<char>(sys.video.Get(cell).code));
    return text;
  }
  std::int16_t slot = 9;
};

TEST_F(ColourEditor, EscAtTheWindowQuestionChangesNothing) {
  const std::string before = RowsNow();
  const ColourScheme scheme = sys.colours;
  vp.Press(keys::kEsc);
  EditColours(sys, slot);
  EXPECT_EQ(RowsNow(), before);
  EXPECT_EQ(slot, 9);
  EXPECT_EQ(sys.state.coloursChanged, 0);
  EXPECT_EQ(sys.video.cursorRow, 17);
  EXPECT_EQ(sys.video.cursorColumn, 33);
  EXPECT_EQ(sys.colours.boxColour, scheme.boxColour);
}

TEST_F(ColourEditor, DrawsItsWindowChartAndTheSampleOfTheChosenSlot) {
  vp.Type("5\r");
  Edit();
  EXPECT_EQ(slot, 5);
  EXPECT_EQ(Text(2, 37, 14), " Change Color ");
  EXPECT_EQ(Attr(2, 10), sys.colours.boxColour[6]);
  EXPECT_EQ(Text(22, 12, 21), "Press [ESC] to enter.");
  EXPECT_EQ(Attr(22, 12), sys.colours.questionColour[6]);
  // Foreground 14 on background 1.
  EXPECT_EQ(Text(14, 68, 4), " 030");
  EXPECT_EQ(Attr(14, 68), 30);
  EXPECT_EQ(Attr(14, 71), 30);
  EXPECT_EQ(Text(13, 12, 4), " 000");
  EXPECT_EQ(Text(20, 72, 4), " 127");
  EXPECT_EQ(Attr(20, 72), 127);
  EXPECT_EQ(Text(5, 47, 7), " TITLE ");
  EXPECT_EQ(Attr(5, 35), sys.colours.boxColour[5]);
  EXPECT_EQ(Attr(5, 47), sys.colours.titleColour[5]);
  EXPECT_EQ(Attr(6, 66), sys.colours.shadowColour[5]);
  EXPECT_EQ(Text(7, 37, 9), "INFO:DATA");
  EXPECT_EQ(Attr(7, 37), sys.colours.infoColour[5]);
  EXPECT_EQ(Attr(7, 42), sys.colours.dataColour[5]);
  EXPECT_EQ(Text(9, 37, 8), "QUESTION");
  EXPECT_EQ(Attr(9, 37), sys.colours.questionColour[5]);
  EXPECT_EQ(Text(3, 12, 16), "Box Color   :059");
  EXPECT_EQ(Attr(3, 12), sys.colours.infoColour[6]);
  EXPECT_EQ(Attr(3, 25), sys.colours.dataColour[6]);
  EXPECT_EQ(Screen().cursorRow, 3);
  EXPECT_EQ(Screen().cursorColumn, 25);
}

TEST_F(ColourEditor, WalkingEveryFieldOfAWindowMarksTheSchemeChanged) {
  const ColourScheme scheme = sys.colours;
  vp.Type("5\r");
  Enters(7);
  const std::string before = RowsNow();
  EditColours(sys, slot);
  EXPECT_EQ(sys.state.coloursChanged, 1);
  EXPECT_EQ(vp.PendingKeys(), 0u);
  EXPECT_EQ(RowsNow(), before);
  EXPECT_EQ(sys.colours.boxColour, scheme.boxColour);
  EXPECT_EQ(sys.colours.warningColour, scheme.warningColour);
  EXPECT_EQ(sys.colours.screenAttr, scheme.screenAttr);
}

TEST_F(ColourEditor, WindowZeroGoesOnToTheThreeScreenColours) {
  vp.Press(keys::kEnter);  // an empty answer is window 0
  Enters(7);
  Edit();
  EXPECT_EQ(slot, 0);
  EXPECT_EQ(sys.state.coloursChanged, 0);
  EXPECT_EQ(Text(10, 12, 19), "Back Ground    :001");
  EXPECT_EQ(Text(9, 12, 19), "Warning Color  :207");
  EXPECT_EQ(Text(7, 12, 17), "Shadow Color :024");
  EXPECT_EQ(Screen().cursorColumn, 28);

  vp.Press(keys::kEnter);
  Enters(10);
  EditColours(sys, slot);
  EXPECT_EQ(sys.state.coloursChanged, 1);
  EXPECT_EQ(vp.PendingKeys(), 0u);
}

TEST_F(ColourEditor, ATypedColourShowsAtOnceAndTheFieldIsAskedAgain) {
  vp.Type("5\r30\r");
  Edit();
  EXPECT_EQ(sys.colours.boxColour[5], 30);
  EXPECT_EQ(Attr(5, 35), 30);
  EXPECT_EQ(Attr(8, 65), 30);
  EXPECT_EQ(Text(3, 12, 16), "Box Color   :030");
  EXPECT_EQ(Screen().cursorRow, 3);

  vp.Type("5\r30\r\r");
  Edit();
  EXPECT_EQ(Text(4, 12, 16), "Data Color  :046");
  EXPECT_EQ(Screen().cursorRow, 4);
}

TEST_F(ColourEditor, EscInTheWalkKeepsWhatWasTypedButDoesNotMarkIt) {
  vp.Type("5\r30\r\r\r");
  vp.Press(keys::kEsc);  // at "Title Color :"
  const std::string before = RowsNow();
  EditColours(sys, slot);
  EXPECT_EQ(sys.colours.boxColour[5], 30);
  EXPECT_EQ(sys.state.coloursChanged, 0);
  EXPECT_EQ(RowsNow(), before);
  EXPECT_EQ(sys.video.cursorRow, 17);
}

TEST_F(ColourEditor, TypedValuesAreReadAsNumbersAndKeptWithin16Bits) {
  struct Case {
    const char* typed;
    int stored;
    const char* shown;
  };
  const Case cases[] = {{"7", 7, "007"},    {"2.5", 2, "002"}, {"3.5", 4, "004"}, {"-5", -5, "005"},
                        {"300", 300, "300"}, {"9e9", 32767, "767"}, {"abc", 0, "000"}, {" 12", 12, "012"}};
  for (const auto& c : cases) {
    vp.Type("5\r");
    vp.Type(c.typed);
    vp.Press(keys::kEnter);
    Edit();
    EXPECT_EQ(sys.colours.boxColour[5], c.stored) << c.typed;
    EXPECT_EQ(Text(3, 25, 3), c.shown) << c.typed;
    EXPECT_EQ(Attr(5, 35), c.stored & 0xFF) << c.typed;
  }
}

TEST_F(ColourEditor, BackGroundAlsoSetsTheScreenColour) {
  struct Case {
    const char* typed;
    int background;
    int screenAttr;
  };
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
  vp.Type("21\r-1\r99\r20\r30\r");
  Edit();
  EXPECT_EQ(vp.BeepCount(), 3);
  EXPECT_EQ(slot, 20);
  EXPECT_EQ(sys.colours.boxColour[20], 30);
  for (int s = 0; s < 20; ++s) EXPECT_EQ(sys.colours.boxColour[s], scheme.boxColour[s]) << s;
}

TEST_F(ColourEditor, OpensOnTopOfItselfAndEachClosePutsBackItsOwnRows) {
  const std::string before = RowsNow();
  vp.Type("3\r");
  vp.Press(keys::Alt(keys::kAltC));  // in the outer editor's first field
  vp.Type("8\r");
  vp.Press(keys::kEsc);  // the inner editor closes at its first field
  bool checked = false;
  vp.OnScriptEmpty([&](VirtualPlatform& p) {
    if (checked) return false;
    checked = true;
    // The outer editor again, with the sample of window 3 it drew.
    EXPECT_EQ(p.Video().At(5, 35).attr, sys.colours.boxColour[3] & 0xFF);
    EXPECT_EQ(p.Video().At(3, 12).code, 'B');
    p.Press(keys::kEsc);
    return true;
  });
  EditColours(sys, slot);
  EXPECT_TRUE(checked);
  EXPECT_EQ(slot, 3);
  EXPECT_EQ(RowsNow(), before);
  EXPECT_EQ(vp.PendingKeys(), 0u);
}

}  // namespace
}  // namespace travo
