/*
 * Runs the line editor on queued keys and checks the text, the ending key, the beeps and what
 * stays on the screen. The tests go through the Edit helper, which queues the keys, puts the
 * cursor behind any starting text in row 12, runs EditLine and gathers the results. Which
 * characters are accepted or folded depends on the mode and, for capitals, on the code page set on
 * the simulated machine, so a test that needs a page sets it before calling Edit.
 */
#include "key/edit_line.h"

#include "graphic/screen_ops.h"
#include "key/read_key.h"
#include "platform/keys/pc_key_codes.h"
#include "support/screen_fixture.h"

namespace travo {
namespace {

using testing::ScreenTest;

class EditLineTest : public ScreenTest {
 protected:
  struct Outcome {
    std::string text;
    ExitKey exitKey = ExitKey::kCtrlA;
    // Beeps of this call alone.
    int beeps = 0;
  };
  Outcome Edit(EditMode mode, std::int16_t maxLen, const std::vector<PcKey>& typed, std::string start = "") {
    for (const auto& k : typed) vp.Press(k);
    Outcome outcome;
    outcome.text = std::move(start);
    // The field starts at column 10. A starting text of "7" puts the cursor at 11, where the next
    // character belongs.
    LocateCursor(sys, 12, 10 + static_cast<int>(outcome.text.size()));
    // The machine counts beeps over its whole life and one test may call Edit several times, so
    // only the difference counts.
    int beepsBefore = vp.BeepCount();
    WindowSlot slot = WindowSlot::kMessageBox;
    Run([&] { EditLine(sys, outcome.text, maxLen, mode, outcome.exitKey, slot); });
    outcome.beeps = vp.BeepCount() - beepsBefore;
    return outcome;
  }
  // Makes one key per byte, so "\x82" is a single key. A literal passed in ends at its first NUL.
  static std::vector<PcKey> Chars(std::string_view s) {
    std::vector<PcKey> out;
    for (char c : s) out.push_back(keys::Char(c));
    return out;
  }
  // Takes the list by value, so a caller can add an ending key to the same list again for another
  // mode.
  static std::vector<PcKey> Then(std::vector<PcKey> a, PcKey b) {
    a.push_back(std::move(b));
    return a;
  }
};

TEST_F(EditLineTest, ModesAcceptWhatTheyShould) {
  struct Case {
    EditMode mode;
    const char* typed;
    const char* text;
    int beeps;
  };
  // A refused character beeps once and is skipped: "1a, 2" loses the letter, the comma and the
  // blank, giving "12" and 3 beeps. In a file name the colon is refused, though "?" and "@" pass.
  // Code 14 is typed as a character, while the control codes 2, 7 and 9 to 12 are refused.
  const Case cases[] = {
      {EditMode::kCapitals, "abc\x82", "ABC\x82", 0},
      {EditMode::kAnyCase, "abC", "abC", 0},
      {EditMode::kNumber, "-1.5", "-1.5", 0},
      {EditMode::kNumber, "1a, 2", "12", 3},
      {EditMode::kFileName, "rep:?@9", "REP?@9", 1},
      {EditMode::kFileName, "\x82z", "Z", 1},
      {EditMode::kCapitals, "\t\x0e", "\x0e", 1},
      {EditMode::kAnyCase, "\x0e", "\x0e", 0},
      {EditMode::kAnyCase, "\x02\x07\x09\x0a\x0b\x0cx", "x", 6},
  };
  for (const auto& c : cases) {
    Outcome o = Edit(c.mode, 16, Then(Chars(c.typed), keys::kEnter));
    EXPECT_EQ(o.text, c.text) << "mode " << static_cast<int>(c.mode) << " typed " << c.typed;
    EXPECT_EQ(o.beeps, c.beeps) << "mode " << static_cast<int>(c.mode) << " typed " << c.typed;
    EXPECT_EQ(o.exitKey, ExitKey::kEnter);
  }
}

// Capitals mode folds the letters of the machine's code page; a file name
// stays within "0" to "Z" whatever the page.
TEST_F(EditLineTest, CapitalsFollowTheMachinesCodePage) {
  std::string problem;
  const std::optional<CodePage> page = MakeCodePage(866, problem);
  ASSERT_TRUE(page.has_value()) << problem;
  // Folding looks at the machine's page, so this must come before the edits. Under 866 it turns
  // 0xAA into 0x8A and 0xE8 into 0x98, which are different distances, so no fixed offset would do.
  vp.SetCodePage(*page);
  EXPECT_EQ(Edit(EditMode::kCapitals, 16, Then(Chars("\xAA\xAEt"), keys::kEnter)).text, "\x8A\x8ET");
  EXPECT_EQ(Edit(EditMode::kContinue, 16, Then(Chars("\xE8"), keys::kEnter), "\x8A").text, "\x8A\x98");
  EXPECT_EQ(Edit(EditMode::kAnyCase, 16, Then(Chars("\xAA"), keys::kEnter)).text, "\xAA");
  // The literal is split because a hex escape takes in all the hex digits that follow: unsplit,
  // the "a" would become part of the code.
  const Outcome name = Edit(EditMode::kFileName, 8,
                            Then(Chars("\xAA"
                                       "a"),
                                 keys::kEnter));
  EXPECT_EQ(name.text, "A");
  EXPECT_EQ(name.beeps, 1);
}

TEST_F(EditLineTest, EchoesFoldedCharactersAtTheCursor) {
  Outcome o = Edit(EditMode::kFileName, 8, Then(Chars("rep"), keys::kEnter));
  // The fourth column read shows that nothing was written past the three letters.
  EXPECT_EQ(Text(12, 10, 4), "REP ");
  EXPECT_EQ(Attr(12, 10), sys.colours.dataColour[WindowSlot::kMessageBox]);
  EXPECT_EQ(sys.video.cursorColumn, 13);
  EXPECT_FALSE(sys.video.cursorVisible);
}

// The refused "d" never enters the text, so Backspace removes "c". It also blanks that column and
// brings the cursor back to 12, behind "ab".
TEST_F(EditLineTest, MaxLenRefusesMoreAndBackspaceTakesBack) {
  Outcome o = Edit(
      EditMode::kAnyCase, 3,
      {keys::Char('a'), keys::Char('b'), keys::Char('c'), keys::Char('d'), keys::kBackspace, keys::kEnter});
  EXPECT_EQ(o.text, "ab");
  EXPECT_EQ(o.beeps, 1);
  EXPECT_EQ(Text(12, 10, 4), "ab  ");
  EXPECT_EQ(sys.video.cursorColumn, 12);
}

TEST_F(EditLineTest, BackspaceOnAnEmptyFieldBeepsAndStays) {
  Outcome o = Edit(EditMode::kAnyCase, 3, {keys::kBackspace, keys::kEnter});
  EXPECT_EQ(o.beeps, 1);
  EXPECT_EQ(sys.video.cursorColumn, 10);
}

// Esc ends the entry but keeps what was typed, and Left ends it just as Enter does. The two scan
// codes in the last check only beep, and the entry goes on until Enter.
TEST_F(EditLineTest, EndingKeys) {
  EXPECT_EQ(Edit(EditMode::kAnyCase, 8, Then(Chars("ab"), keys::kEsc)).exitKey, ExitKey::kEsc);
  EXPECT_EQ(Edit(EditMode::kAnyCase, 8, Then(Chars("ab"), keys::kEsc)).text, "ab");
  EXPECT_EQ(Edit(EditMode::kAnyCase, 8, {keys::Char('\x01')}).exitKey, ExitKey::kCtrlA);
  Outcome left = Edit(EditMode::kAnyCase, 8, Then(Chars("x"), keys::Scan(key::kLeft)));
  EXPECT_EQ(left.exitKey, ExitKey::kEnter);
  EXPECT_EQ(left.text, "x");
  EXPECT_EQ(Edit(EditMode::kAnyCase, 8, {keys::Scan(key::kF5), keys::Scan(82), keys::kEnter}).beeps, 2);
}

// New characters join the given text and are folded to capitals. The given text counts towards the
// limit: with "1234" and a limit of 4 the "1" is refused, and Backspace then takes the given "4".
TEST_F(EditLineTest, ContinueModeKeepsTheGivenTextAndItsLimit) {
  Outcome o = Edit(EditMode::kContinue, 4, Then(Chars("5x"), keys::kEnter), "7");
  EXPECT_EQ(o.text, "75X");
  Outcome full = Edit(EditMode::kContinue, 4, {keys::Char('1'), keys::kBackspace, keys::kEnter}, "1234");
  EXPECT_EQ(full.text, "123");
  EXPECT_EQ(full.beeps, 1);
}

// "місто" typed under 866, which lacks і: the і beeps and the rest is
// typed; a Chinese character beeps under every page.
TEST_F(EditLineTest, ACharacterThePageLacksBeepsAndChangesNothing) {
  struct Case {
    int codePage;
    std::u32string typed;
    std::string text;
  };
  const Case cases[] = {
      {866, U"місто", "\xAC\xE1\xE2\xAE"},
      {437, U"a中b", "ab"},
      {850, U"中", ""},
  };
  for (const Case& c : cases) {
    std::string problem;
    const std::optional<CodePage> page = MakeCodePage(c.codePage, problem);
    ASSERT_TRUE(page.has_value()) << problem;
    // Must be the page the keys are made with, since capitals mode folds by the machine's page and
    // the expected text by this one.
    vp.SetCodePage(*page);
    std::vector<PcKey> typed;
    for (const char32_t character : c.typed) typed.push_back(*CharacterPcKey(character, {}, *page));
    for (const EditMode mode : {EditMode::kAnyCase, EditMode::kCapitals}) {
      const Outcome o = Edit(mode, 16, Then(typed, keys::kEnter));
      // The capitals are derived from the accepted bytes: under 866, AC E1 E2 AE becomes 8C 91 92
      // 8E.
      EXPECT_EQ(o.text, mode == EditMode::kAnyCase ? c.text : page->UpperCase(c.text)) << c.codePage;
      // Each string holds exactly one character its page lacks, so one beep is due in both modes.
      EXPECT_EQ(o.beeps, 1) << c.codePage;
    }
  }
}

}  // namespace
}  // namespace travo
