#include "travo/lists/list_editor.h"

#include "support/screen_fixture.h"

namespace travo {
namespace {

using testing::ScreenTest;
using Words = std::vector<std::string>;

class ListEditorTest : public ScreenTest {
 protected:
  // Runs the editor; true when it closed by itself.
  bool Edit() {
    bool closed = false;
    Run([&] {
      ListEditor(sys);
      closed = true;
    });
    return closed;
  }
  Words Listed() const {
    Words words;
    for (int i = 1; i <= sys.words.Count(); ++i) {
      std::string entry = sys.words.Entry(i);
      words.push_back(entry.substr(0, entry.find_last_not_of(' ') + 1));
    }
    return words;
  }
  std::string Location() const { return Text(20, 59, 16); }
  void Keys(std::initializer_list<int> scans) {
    for (int scan : scans) vp.Press(keys::Scan(scan));
  }
};

// The editor's screen is a screen case (tests/screens/list_editor); the help
// text is longer than the 40 columns the status row shows of it at a time.
TEST_F(ListEditorTest, TheHelpLineTellsHowToEdit) {
  LoadWords({"HOUSE", "^MAISON"});
  EXPECT_FALSE(Edit());
  EXPECT_NE(
      sys.status.helpLineText.find(" HOME,END) to move cursor....Press any key to edit or add words..."),
      std::string::npos);
}

TEST_F(ListEditorTest, TypingIntoAnEmptyListAddsTheWord) {
  vp.Type("X");
  vp.Press(keys::kEnter);
  EXPECT_FALSE(Edit());
  EXPECT_EQ(sys.words.Count(), 1);
  EXPECT_EQ(sys.words.Entry(1), "X" + std::string(15, ' '));
  EXPECT_EQ(Location().substr(0, 12), "Location # 2");
  EXPECT_TRUE(sys.state.listModified);
  EXPECT_TRUE(sys.state.listNeedsSort);
}

TEST_F(ListEditorTest, AWordTypedFurtherDownLeavesEmptyEntriesBefore) {
  Keys({key::kDown, key::kDown, key::kDown, key::kDown});
  vp.Type("fifth");
  vp.Press(keys::kEnter);
  Edit();
  EXPECT_EQ(Listed(), (Words{"", "", "", "", "fifth"}));
}

TEST_F(ListEditorTest, SixteenCharactersEndTheEditAndTheNextKeyOpensTheNextCell) {
  vp.Type("abcdefghijklmnopQ");
  vp.Press(keys::kEnter);
  Edit();
  EXPECT_EQ(Listed(), (Words{"abcdefghijklmnop", "Q"}));
  EXPECT_EQ(Location().substr(0, 12), "Location # 3");
}

TEST_F(ListEditorTest, TypingOverwritesAWordFromItsFirstCharacter) {
  LoadWords({"HOUSE"});
  vp.Type("MMOUSE");
  vp.Press(keys::kEnter);
  Edit();
  EXPECT_EQ(Listed(), (Words{"MOUSE"}));
  LoadWords({"HOUSE"});
  sys.state.listModified = false;
  sys.state.listNeedsSort = false;
  vp.Type("M");
  vp.Press(keys::kEnter);
  Edit();
  EXPECT_FALSE(sys.state.listModified);
  EXPECT_FALSE(sys.state.listNeedsSort);
}

TEST_F(ListEditorTest, HowAnEditEndsDecidesWhereTheCursorGoes) {
  struct Case {
    const char* name;
    PcKey ending;
    int location;
  };
  const Case cases[] = {
      {"Up moves up", keys::Scan(key::kUp), 1},
      {"Esc moves down", keys::kEsc, 3},
      {"Enter moves down", keys::kEnter, 3},
      {"Home moves down", keys::Scan(key::kHome), 3},
  };
  for (const auto& c : cases) {
    LoadWords({"ONE", "TWO", "THREE"});
    vp.Press(keys::Scan(key::kDown));
    vp.Type("xZ");
    vp.Press(c.ending);
    EXPECT_FALSE(Edit()) << c.name;
    EXPECT_EQ(Listed(), (Words{"ONE", "ZWO", "THREE"})) << c.name;
    EXPECT_EQ(Location().substr(0, 12), "Location # " + std::to_string(c.location)) << c.name;
  }
  // Left on the first character leaves the cell and moves down.
  LoadWords({"ONE", "TWO", "THREE"});
  vp.Type("x");
  vp.Press(keys::Scan(key::kLeft));
  Edit();
  EXPECT_EQ(Location().substr(0, 12), "Location # 2");
}

TEST_F(ListEditorTest, InsertDeleteAndBackspaceInsideACell) {
  struct Case {
    const char* name;
    std::vector<PcKey> keys;
    const char* word;
  };
  const Case cases[] = {
      {"Ins opens a blank", {keys::Scan(key::kRight), keys::Scan(key::kIns)}, "H OUSE"},
      {"Del closes the gap", {keys::Scan(key::kRight), keys::Scan(key::kDel)}, "HUSE"},
      {"Backspace only moves left", {keys::Scan(key::kRight), keys::kBackspace, keys::Char('M')}, "MOUSE"},
      {"Ins drops the sixteenth", {keys::Scan(key::kIns)}, " HOUSEHOUSEHOUSE"},
  };
  for (const auto& c : cases) {
    LoadWords({std::string(c.name).find("sixteenth") != std::string::npos ? "HOUSEHOUSEHOUSEX" : "HOUSE"});
    vp.Type("x");
    for (const auto& key : c.keys) vp.Press(key);
    vp.Press(keys::kEnter);
    Edit();
    EXPECT_EQ(Listed(), (Words{c.word})) << c.name;
  }
}

TEST_F(ListEditorTest, InsAndDelMoveTheEntries) {
  LoadWords({"w1", "w2", "w3", "w4", "w5", "w6", "w7", "w8", "w9", "w10"});
  Keys({key::kDown, key::kDown, key::kIns});
  Edit();
  EXPECT_EQ(Listed(), (Words{"w1", "w2", "", "w3", "w4", "w5", "w6", "w7", "w8", "w9", "w10"}));
  EXPECT_TRUE(sys.state.listModified);
  Keys({key::kDown, key::kDown, key::kDel});
  Edit();
  EXPECT_EQ(Listed(), (Words{"w1", "w2", "w3", "w4", "w5", "w6", "w7", "w8", "w9", "w10"}));
}

TEST_F(ListEditorTest, DelPastTheEndDropsTheLastEntryAndInsPastTheEndGrowsByOne) {
  LoadWords({"w1", "w2", "w3", "w4", "w5", "w6", "w7", "w8", "w9", "w10"});
  Keys({key::kEnd, key::kDel});
  Edit();
  EXPECT_EQ(sys.words.Count(), 9);
  EXPECT_EQ(Location().substr(0, 12), "Location # 9");
  EXPECT_EQ(Attr(12, 5), sys.colours.menuSelectColour);

  // The list grows again over blank entries, not over the words taken out.
  Keys({key::kEnd, key::kDown, key::kDown, key::kIns});
  Edit();
  EXPECT_EQ(sys.words.Count(), 10);
  EXPECT_EQ(sys.words.Entry(10), std::string(16, ' '));
  LoadWords({"w1", "w2", "w3", "w4", "w5", "w6", "w7", "w8", "w9", "w10"});
  Keys({key::kEnd, key::kDel, key::kDown, key::kDown});
  vp.Type("new");
  vp.Press(keys::kEnter);
  Edit();
  EXPECT_EQ(Listed(), (Words{"w1", "w2", "w3", "w4", "w5", "w6", "w7", "w8", "w9", "", "new"}));

  LoadWords({});
  vp.Press(keys::Scan(key::kDel));
  Edit();
  EXPECT_EQ(sys.words.Count(), 0);
}

TEST_F(ListEditorTest, AFullListRefusesAnotherEntry) {
  sys.state.wordCapacity = 100;
  ClearWordList(sys);
  for (int i = 1; i <= 100; ++i) sys.words.Store(i, "W" + std::to_string(i));
  sys.words.SetCount(100);
  sys.state.listModified = false;
  Keys({key::kIns, key::kEnd});
  vp.Type("A");
  Edit();
  EXPECT_EQ(vp.BeepCount(), 2);
  EXPECT_EQ(sys.words.Count(), 100);
  EXPECT_FALSE(sys.state.listModified);
  EXPECT_EQ(sys.words.Entry(1).substr(0, 3), "W1 ");
  EXPECT_EQ(Location().substr(0, 14), "Location # 101");
  // An entry that is there can still be changed.
  Keys({key::kEnd, key::kUp});
  vp.Type("xZ");
  vp.Press(keys::kEnter);
  Edit();
  EXPECT_EQ(sys.words.Entry(100).substr(0, 4), "Z100");
}

TEST_F(ListEditorTest, AlphabetizesWhenTheOptionIsYes) {
  for (bool alphabetize : {false, true}) {
    LoadWords({"dog", "^chien", "Cat", "^chat", "ant"});
    sys.state.alphabetize = alphabetize;
    sys.state.listNeedsSort = true;
    Edit();
    const Words sorted = {"Cat", "^chat", "ant", "dog", "^chien"};
    const Words typed = {"dog", "^chien", "Cat", "^chat", "ant"};
    EXPECT_EQ(Listed(), alphabetize ? sorted : typed);
    EXPECT_EQ(Text(4, 5, 3), alphabetize ? "Cat" : "dog");
    EXPECT_EQ(Text(12, 35, 11), std::string(11, ' '));
  }
}

TEST_F(ListEditorTest, ClearListWithYesEmptiesTheListAndStaysOpen) {
  LoadWords({"ONE", "TWO"});
  sys.state.saved.listFileName = "PETS.LST";
  sys.state.listModified = true;
  vp.Press(keys::Scan(key::kF10));
  vp.Type("y");
  EXPECT_FALSE(Edit());
  EXPECT_EQ(sys.words.Count(), 0);
  EXPECT_EQ(sys.state.saved.listFileName, "NONE");
  EXPECT_FALSE(sys.state.listModified);
}

TEST_F(ListEditorTest, ClearListAnsweredOtherwiseKeepsTheList) {
  LoadWords({"ONE", "TWO"});
  vp.Press(keys::Scan(key::kF10));
  vp.Type("n");
  EXPECT_FALSE(Edit());
  EXPECT_EQ(Listed(), (Words{"ONE", "TWO"}));
  EXPECT_NE(sys.status.helpLineText.find("Press any key to edit"), std::string::npos);
  vp.Press(keys::Scan(key::kF10));
  vp.Press(keys::kEsc);
  EXPECT_TRUE(Edit());
  EXPECT_EQ(Listed(), (Words{"ONE", "TWO"}));
}

TEST_F(ListEditorTest, F5SavesUnderTheNewName) {
  LoadWords({"ONE", "", "TWO"});
  sys.state.listModified = true;
  vp.Press(keys::Scan(key::kF5));
  vp.Type("mine");
  vp.Press(keys::kEnter);
  EXPECT_FALSE(Edit());
  EXPECT_EQ(sys.state.saved.listFileName, "MINE.LST");
  EXPECT_FALSE(sys.state.listModified);
}

TEST_F(ListEditorTest, EscClosesTheEditorWithoutSaving) {
  LoadWords({"ONE"});
  vp.Press(keys::kEsc);
  EXPECT_TRUE(Edit());
  EXPECT_EQ(Listed(), (Words{"ONE"}));
}

}  // namespace
}  // namespace travo
