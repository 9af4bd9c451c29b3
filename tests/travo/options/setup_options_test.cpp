/*
 * Plays keys into the options window and checks the stored values, the colours that mark the
 * selected row, and the screen after closing. Choices and numbers are stored as soon as they are
 * entered; Esc then closes the window, unless the starting number is larger than the ending one.
 * Many tests let the keys run out with the window open and inspect it as it stood then. Others go
 * through LoadList or ReadKey, to see the window work with the code around it.
 */
#include "travo/options/setup_options.h"

#include "graphic/screen_ops.h"
#include "key/read_key.h"
#include "support/screen_fixture.h"
#include "travo/lists/load_list.h"

namespace travo {
namespace {

using testing::ScreenTest;

class SetupOptionsTest : public ScreenTest {
 protected:
  SetupOptionsTest() {
    // Each row gets its own letter, b for row 1 to y for row 24, so a row restored to the wrong
    // place shows up as well as one not restored.
    for (int row = 1; row <= 24; ++row)
      WriteAt(sys, 30, row, 1, std::string(80, static_cast<char>('a' + row)));
    LocateCursor(sys, 3, 9);
  }
  // Runs the window; true when it closed.
  bool OpenWindow() {
    // Stays false when the keys run out first, because Run then comes back without SetupOptions
    // having returned.
    bool closed = false;
    Run([&] {
      SetupOptions(sys);
      closed = true;
    });
    return closed;
  }
  void Keys(std::initializer_list<int> scans) {
    for (int scan : scans) vp.Press(keys::Scan(scan));
  }
  std::string Value(int option) const {
    // Option n stands on row n + 11, so 1 to 9 fill rows 12 to 20, with the values starting at
    // column 43.
    std::string text = Text(option + 11, 43, 16);
    return text.substr(0, text.find_last_not_of(' ') + 1);
  }
};

TEST_F(SetupOptionsTest, DrawsTheWindowWithTheCurrentValues) {
  sys.state.userName = "ANN";
  sys.state.saved.listFileName = "PETS.LST";
  sys.words.SetCount(7);
  sys.state.saved.flashSpeed = 12.5f;
  // The index is the option number, and entry 0 belongs to no row. Options 1 and 2 hold plain
  // numbers, the rest a choice counted from 1: the 4 in entry 7 is the fourth drive choice, C,
  // after Default, A and B.
  sys.state.saved.options = {0, 3, 40, 2, 1, 2, 3, 4, 1, 2};
  EXPECT_FALSE(OpenWindow());
  EXPECT_EQ(Text(5, 33, 15), " SETUP OPTIONS ");
  EXPECT_EQ(Attr(5, 20), sys.colours.boxColour[WindowSlot::kSetupOptions]);
  EXPECT_EQ(Text(22, 22, 25), "Press [Esc] when finished");
  EXPECT_EQ(Attr(22, 22), sys.colours.questionColour[WindowSlot::kSetupOptions]);
  EXPECT_EQ(Text(7, 22, 24), "User Name          : ANN");
  EXPECT_EQ(Attr(7, 22), sys.colours.infoColour[WindowSlot::kSetupOptions]);
  EXPECT_EQ(Attr(7, 43), sys.colours.dataColour[WindowSlot::kSetupOptions]);
  EXPECT_EQ(Text(8, 22, 29), "Current File       : PETS.LST");
  EXPECT_EQ(Text(9, 22, 22), "Number in List     : 7");
  EXPECT_EQ(Text(10, 22, 25), "Flash Speed        : 12.5");
  const char* rows[] = {
      "Starting Word #    : 3",  "Ending Word #      : 40",   "Uppercase/Lowercase: lowercase",
      "Help Line          : On", "Flash Word         : Alt",  "Correct Answer     : Alt only",
      "Data Drive (A-F)   : C",  "Alternate Keys     : NONE", "Alphabetize List   : Yes"};
  for (int option = 1; option <= 9; ++option) {
    const std::string expected = rows[option - 1];
    EXPECT_EQ(Text(option + 11, 22, static_cast<int>(expected.size())), expected);
  }
  // The window opens with option 1 selected, shown in the question colour; the other values have
  // the data colour.
  EXPECT_EQ(Attr(12, 43), sys.colours.questionColour[WindowSlot::kSetupOptions]);
  EXPECT_EQ(Attr(13, 43), sys.colours.dataColour[WindowSlot::kSetupOptions]);
  EXPECT_EQ(Attr(12, 58), sys.colours.boxColour[WindowSlot::kSetupOptions]);
}

TEST_F(SetupOptionsTest, StepsChoicesForwardAndWrapsPastTheLast) {
  struct Case {
    const char* name;
    int option;
    std::int16_t before;
    std::vector<PcKey> keys;
    std::int16_t after;
  };
  // Both arrows step forward, so two Lefts take the drive from 1 to 3. Option 6 has three values:
  // three keys go 1, 2, 3 and back to 1, and two keys stop at 3. A stored 9 is beyond the two
  // values of option 4 and goes to 1.
  const Case cases[] = {
      {"Enter makes Alphabetize Yes", 9, 1, {keys::kEnter}, 2},
      {"Enter again makes it No", 9, 1, {keys::kEnter, keys::kEnter}, 1},
      {"Right on F is Default", 7, 7, {keys::Scan(key::kRight)}, 1},
      {"Left steps forward too", 7, 1, {keys::Scan(key::kLeft), keys::Scan(key::kLeft)}, 3},
      {"Space, punctuation and digits step", 6, 1, {keys::Char(' '), keys::Char('!'), keys::Char('9')}, 1},
      {"three values", 6, 1, {keys::Char('/'), keys::Char('0')}, 3},
      {"a value past the list starts again", 4, 9, {keys::kEnter}, 1},
      {"letters, F5 and PgDn do nothing",
       5,
       2,
       {keys::Char('a'), keys::Scan(key::kF5), keys::Scan(key::kPgDn)},
       2},
  };
  for (const auto& c : cases) {
    sys.state.saved.options[static_cast<std::size_t>(c.option)] = c.before;
    // Option n is n - 1 rows below the one selected at the start.
    for (int i = 1; i < c.option; ++i) vp.Press(keys::Scan(key::kDown));
    for (const auto& key : c.keys) vp.Press(key);
    OpenWindow();
    EXPECT_EQ(sys.state.saved.options[static_cast<std::size_t>(c.option)], c.after) << c.name;
  }
}

TEST_F(SetupOptionsTest, UpAndDownWrapAround) {
  Keys({key::kUp});
  OpenWindow();
  EXPECT_EQ(Attr(20, 43), sys.colours.questionColour[WindowSlot::kSetupOptions]);
  EXPECT_EQ(Attr(12, 43), sys.colours.dataColour[WindowSlot::kSetupOptions]);
  // A newly opened window starts at option 1 again, so Up goes to 9 and Down wraps back to 1.
  Keys({key::kUp, key::kDown});
  OpenWindow();
  EXPECT_EQ(Attr(12, 43), sys.colours.questionColour[WindowSlot::kSetupOptions]);
}

TEST_F(SetupOptionsTest, ClosingAppliesTheFlagsAndPutsTheScreenBack) {
  const VideoMemory before = sys.video;
  // The moves go upward by wrapping: one Up reaches option 9, two more reach 7, and three more
  // reach 4. The two blanks step the drive from Default over A to B.
  Keys({key::kUp});
  vp.Press(keys::kEnter);  // Alphabetize List Yes
  Keys({key::kUp, key::kUp});
  vp.Type("  ");  // Data Drive B
  Keys({key::kUp, key::kUp, key::kUp});
  vp.Press(keys::kEnter);  // Help Line Off
  vp.Press(keys::kEsc);
  EXPECT_TRUE(OpenWindow());
  // These working copies, not just the numbers in `saved`, must follow the choices once the window
  // has closed.
  EXPECT_TRUE(sys.state.alphabetize);
  EXPECT_EQ(sys.state.dataDrive, "B:");
  EXPECT_FALSE(sys.state.helpLineOn);
  for (int row = 1; row <= 24; ++row)
    EXPECT_EQ(Text(row), std::string(80, static_cast<char>('a' + row))) << row;
  EXPECT_EQ(sys.video.cursorRow, before.cursorRow);
  EXPECT_EQ(sys.video.cursorColumn, before.cursorColumn);
}

TEST_F(SetupOptionsTest, AlternateKeysOffersTheNamesFound) {
  sys.state.altFileNames[2] = "FRENCH";
  sys.state.altFileNames[3] = "GERMAN";
  // The count includes choice 1, which is NONE and needs no name, so the names start at index 2
  // and a step from 3 wraps to 1.
  sys.state.altFileCount = 3;
  sys.state.saved.options[8] = 2;
  Keys({key::kUp, key::kUp});
  OpenWindow();
  EXPECT_EQ(Value(8), "FRENCH");
  Keys({key::kUp, key::kUp});
  vp.Press(keys::kEnter);
  OpenWindow();
  EXPECT_EQ(sys.state.saved.options[8], 3);
  EXPECT_EQ(Value(8), "GERMAN");
  Keys({key::kUp, key::kUp});
  vp.Type(" ");
  OpenWindow();
  EXPECT_EQ(sys.state.saved.options[8], 1);
  EXPECT_EQ(Value(8), "NONE");
}

TEST_F(SetupOptionsTest, ATypedDigitStartsTheNumberField) {
  vp.Type("7");
  OpenWindow();
  // The digit replaces the old number instead of joining it, and the cursor waits visibly in the
  // column after it.
  EXPECT_EQ(Text(12, 43, 1), "7");
  EXPECT_EQ(Screen().cursorRow, 12);
  EXPECT_EQ(Screen().cursorColumn, 44);
  EXPECT_TRUE(Screen().cursorVisible);
}

TEST_F(SetupOptionsTest, NumberAnswers) {
  struct Case {
    const char* name;
    int option;
    std::vector<PcKey> keys;
    std::int16_t after;
  };
  const auto chars = [](const std::string& text, PcKey ending) {
    std::vector<PcKey> list;
    for (char c : text) list.push_back(keys::Char(c));
    list.push_back(ending);
    return list;
  };
  // A number is rounded with halves going to the even side, so 2.5 gives 2 and 3.5 gives 4, then
  // clamped to 16 bits. A sign typed on the row only opens the field and is lost, so -9E9 is read
  // as 9E9 and gives 32767. After Enter has opened the field the sign counts, and the result is
  // -32768. The field takes four characters, so 12345 becomes 1234.
  const Case cases[] = {
      {"7 then 5", 1, chars("75", keys::kEnter), 75},
      {"Enter and Enter leave it", 2, chars("", keys::kEnter), 25},
      {"Enter and Enter leave it", 2, {keys::kEnter, keys::kEnter}, 25},
      {"Esc still stores", 1, chars("8", keys::kEsc), 8},
      {"letters give 0", 2, {keys::kEnter, keys::Char('a'), keys::Char('b'), keys::kEnter}, 0},
      {"half to even", 2, chars("2.5", keys::kEnter), 2},
      {"half to even up", 2, chars("3.5", keys::kEnter), 4},
      {"too large is clamped", 2, chars("9E99", keys::kEnter), 32767},
      {"a sign opens an empty field", 1, chars("-9E9", keys::kEnter), 32767},
      {"too small is clamped",
       1,
       {keys::kEnter, keys::Char('-'), keys::Char('9'), keys::Char('E'), keys::Char('9'), keys::kEnter},
       -32768},
      {"four characters at most", 2, chars("12345", keys::kEnter), 1234},
  };
  for (const auto& c : cases) {
    sys.state.saved.options[1] = 1;
    sys.state.saved.options[2] = 25;
    if (c.option == 2) vp.Press(keys::Scan(key::kDown));
    for (const auto& key : c.keys) vp.Press(key);
    // Esc in a number field ends the field, not the window, so the window is still open even in
    // that case.
    EXPECT_FALSE(OpenWindow()) << c.name;
    EXPECT_EQ(sys.state.saved.options[static_cast<std::size_t>(c.option)], c.after) << c.name;
  }
}

TEST_F(SetupOptionsTest, StartLargerThanEndKeepsTheWindowOpen) {
  // The range check must not depend on whether any words are loaded.
  for (const bool loaded : {true, false}) {
    SCOPED_TRACE(loaded ? "with words loaded" : "with no list loaded");
    if (loaded) {
      LoadWords({"ONE", "TWO"});
    } else {
      sys.words.SetCount(0);
    }
    sys.state.saved.options[1] = 30;
    sys.state.saved.options[2] = 25;
    bool noticed = false;
    vp.OnWait([&](VirtualPlatform& p) {
      std::string row;
      for (int column = 1; column <= 80; ++column)
        row.push_back(static_cast<char>(p.Video().At(12, column).code));
      if (row.find("Starting Number Larger Than Ending Number") != std::string::npos) noticed = true;
    });
    const int beeps = vp.BeepCount();
    // Moves to option 3 first, so that the checks below can see the refused Esc send the selection
    // back to option 1.
    Keys({key::kDown, key::kDown});
    vp.Press(keys::kEsc);
    EXPECT_FALSE(OpenWindow());
    EXPECT_TRUE(noticed);
    EXPECT_EQ(vp.BeepCount(), beeps + 1);
    EXPECT_EQ(Attr(12, 43), sys.colours.questionColour[WindowSlot::kSetupOptions]);
    EXPECT_EQ(Attr(14, 43), sys.colours.dataColour[WindowSlot::kSetupOptions]);
    EXPECT_EQ(Text(5, 33, 15), " SETUP OPTIONS ");
    EXPECT_EQ(sys.state.saved.options[1], 30);
  }
}

TEST_F(SetupOptionsTest, AfterLoadingAnEmptyListEscClosesTheWindow) {
  struct Case {
    const char* name;
    std::string listBytes;
    std::vector<PcKey> inWindow;
    bool closes;
  };
  // Loading sets the range to 1 up to the number of words. No words give 1 to 0, which Esc refuses
  // until the end is set to 1. Two words give 1 to 2, and a start of 5 is then refused.
  const Case cases[] = {
      {"an empty list gives the range 1 to 0, refused as any other", "", {keys::kEsc}, false},
      {"and taken once the end is set",
       "",
       {keys::Scan(key::kDown), keys::Char('1'), keys::kEnter, keys::kEsc},
       true},
      {"a list of words keeps the check",
       "ONE\x01TWO\x01",
       {keys::Char('5'), keys::kEnter, keys::kEsc},
       false},
  };
  for (const auto& c : cases) {
    WriteFile('C', "ONLY.LST", c.listBytes);
    vp.Press(keys::kEnter);  // the one file
    vp.Press(keys::kEnter);  // words of every size
    // F1 is pressed at the ReadKey loop below, after LoadList has used the two Enters; that is how
    // the window gets opened here.
    vp.Press(keys::Scan(key::kF1));
    for (const auto& key : c.inWindow) vp.Press(key);
    vp.Type("z");
    // Stays as it is when the window never closes, since the run then ends before `press` is
    // stored.
    std::string after = "(window still open)";
    const int beeps = vp.BeepCount();
    Run([&] {
      LoadList(sys, false);
      KeyPress press;
      while (press.Empty()) press = ReadKey(sys, {}, WindowSlot::kMainMenu);
      after = press.Text();
    });
    EXPECT_EQ(after, c.closes ? "Z" : "(window still open)") << c.name;
    // Each refused Esc beeps once, and a window that closes makes no sound.
    EXPECT_EQ(vp.BeepCount() - beeps, c.closes ? 0 : 1) << c.name;
  }
}

TEST_F(SetupOptionsTest, F1InsideTheWindowNests) {
  // The second window opens over the first. Down moves only the inner selection and Esc closes
  // only the inner window, so the outer one must still show option 1 selected.
  Keys({key::kF1, key::kDown});
  vp.Press(keys::kEsc);
  OpenWindow();
  // The inner window has closed; the outer one is back with option 1 selected.
  EXPECT_EQ(Attr(12, 43), sys.colours.questionColour[WindowSlot::kSetupOptions]);
  EXPECT_EQ(Attr(13, 43), sys.colours.dataColour[WindowSlot::kSetupOptions]);
  vp.Press(keys::kEsc);
  EXPECT_TRUE(OpenWindow());
  for (int row = 1; row <= 24; ++row)
    EXPECT_EQ(Text(row), std::string(80, static_cast<char>('a' + row))) << row;
}

}  // namespace
}  // namespace travo
