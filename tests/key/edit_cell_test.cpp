/*
 * Feeds the cell editor from a queue of simulated keys and checks how a visit to a cell ends. Each
 * test queues its keys first, places the cursor in row 5, and then runs EditCell until one of
 * those keys ends it. The text is edited in place in the caller's string, while the returned
 * CellEdit tells the exit, its key and whether anything changed. The simulated machine outlives a
 * pass of the loop, so an unread key or an earlier beep would carry over into the next pass.
 */
#include "key/edit_cell.h"

#include "graphic/screen_ops.h"
#include "key/read_key.h"
#include "platform/keys/pc_key_codes.h"
#include "support/screen_fixture.h"

namespace travo {
namespace {

using testing::ScreenTest;

class EditCellTest : public ScreenTest {};

// The cast keeps the low byte, so a code such as 0x82 reaches the editor as that one byte even
// where char is signed.
PcKey KeyOfCode(int code) { return keys::Char(static_cast<char>(code)); }

// Every key the cell editor tests, in a cell of columns 10 to 25 holding
// "HOUSE" with the cursor on its "O".
TEST_F(EditCellTest, EachKeyEndsMovesOrEditsAsItShould) {
  // Five letters and eleven blanks fill the 16 columns, so an expected text is always the whole
  // cell, padding included.
  const std::string house = "HOUSE" + std::string(11, ' ');
  struct Case {
    const char* name;
    std::vector<PcKey> typed;
    CellExit exit;
    // The code handed back with the exit: set for cursor pad and exit keys, 0 for the other exits
    // in the table.
    int key;
    std::string text;
    // Moving the cursor leaves this false; typing, inserting or deleting sets it.
    bool changed;
  };
  // Typing replaces the character under the cursor, so X after Right turns the U of "HOUSE" into
  // "HOXSE". Backspace only moves left: X then lands on the H and the O stays. Ins opens a blank
  // at the cursor and drops the last blank of the cell, Del closes the gap and adds one, so the
  // length stays 16.
  const Case cases[] = {
      {"Enter", {keys::kEnter}, CellExit::kNext, 0, house, false},
      {"Ctrl-L", {KeyOfCode(key::kCtrlL)}, CellExit::kCancel, 0, house, false},
      {"Alt-Esc", {keys::Alt(key::kAltEsc)}, CellExit::kCancel, 0, house, false},
      {"Down", {keys::Scan(key::kDown)}, CellExit::kNext, 0, house, false},
      {"Ctrl-minus", {KeyOfCode(key::kCtrlMinus)}, CellExit::kNext, 0, house, false},
      {"Up", {keys::Scan(key::kUp)}, CellExit::kUp, 0, house, false},
      {"Ctrl-6", {KeyOfCode(key::kCtrl6)}, CellExit::kUp, 0, house, false},
      {"Home", {keys::Scan(key::kHome)}, CellExit::kCursorPad, key::kHome, house, false},
      {"PgDn", {keys::Scan(key::kPgDn)}, CellExit::kCursorPad, key::kPgDn, house, false},
      {"an exit key", {keys::kEsc}, CellExit::kExitKey, key::kEsc, house, false},
      {"Ins",
       {keys::Scan(key::kIns), keys::kEnter},
       CellExit::kNext,
       0,
       "H OUSE" + std::string(10, ' '),
       true},
      {"Ctrl-R",
       {KeyOfCode(key::kCtrlR), keys::kEnter},
       CellExit::kNext,
       0,
       "H OUSE" + std::string(10, ' '),
       true},
      {"Del", {keys::Scan(key::kDel), keys::kEnter}, CellExit::kNext, 0, "HUSE" + std::string(12, ' '), true},
      {"Ctrl-Backspace",
       {KeyOfCode(key::kCtrlBackspace), keys::kEnter},
       CellExit::kNext,
       0,
       "HUSE" + std::string(12, ' '),
       true},
      {"Right",
       {keys::Scan(key::kRight), keys::Char('X'), keys::kEnter},
       CellExit::kNext,
       0,
       "HOXSE" + std::string(11, ' '),
       true},
      {"Ctrl-]",
       {KeyOfCode(key::kCtrlRightBracket), keys::Char('X'), keys::kEnter},
       CellExit::kNext,
       0,
       "HOXSE" + std::string(11, ' '),
       true},
      {"Left",
       {keys::Scan(key::kLeft), keys::Char('X'), keys::kEnter},
       CellExit::kNext,
       0,
       "XOUSE" + std::string(11, ' '),
       true},
      {"Backspace",
       {keys::kBackspace, keys::Char('X'), keys::kEnter},
       CellExit::kNext,
       0,
       "XOUSE" + std::string(11, ' '),
       true},
      {"Ctrl-backslash",
       {KeyOfCode(key::kCtrlBackslash), keys::Char('X'), keys::kEnter},
       CellExit::kNext,
       0,
       "XOUSE" + std::string(11, ' '),
       true},
      {"left past the first column",
       {keys::kBackspace, KeyOfCode(key::kCtrlBackslash)},
       CellExit::kLeftEdge,
       0,
       house,
       false},
      {"Tab does nothing", {KeyOfCode('\t'), keys::kEnter}, CellExit::kNext, 0, house, false},
      {"F3 does nothing", {keys::Scan(61), keys::kEnter}, CellExit::kNext, 0, house, false},
      {"a character of code 128 and above types",
       {KeyOfCode(0x82), keys::kEnter},
       CellExit::kNext,
       0,
       "H\x82USE" + std::string(11, ' '),
       true},
  };
  for (const Case& c : cases) {
    for (const PcKey& key : c.typed) vp.Press(key);
    std::string text = house;
    // Column 11 is index 1 of a cell that starts at column 10. One move left therefore still stays
    // inside, and the second gives kLeftEdge.
    LocateCursor(sys, 5, 11);
    CellEdit edit;
    // 26 is the column just past the cell, and the string of exit keys holds Esc alone, which is
    // why Esc reports kExitKey here.
    Run([&] { edit = EditCell(sys, text, 10, 5, 26, true, "\x1b", WindowSlot::kEditorList); });
    EXPECT_EQ(edit.exit, c.exit) << c.name;
    EXPECT_EQ(edit.key, c.key) << c.name;
    EXPECT_EQ(text, c.text) << c.name;
    EXPECT_EQ(edit.changed, c.changed) << c.name;
    // Shows that the editor read the whole script: a key that ended the cell too early would leave
    // the rest queued for the next case.
    EXPECT_EQ(vp.PendingKeys(), 0u) << c.name;
  }
}

// A character the machine's code page lacks (Ukrainian і under 866, a
// Chinese character anywhere) beeps and leaves the cell as it was, the
// letters around it typed.
TEST_F(EditCellTest, ACharacterThePageLacksBeepsAndChangesNothing) {
  std::string problem;
  const std::optional<CodePage> page = MakeCodePage(866, problem);
  ASSERT_TRUE(page.has_value()) << problem;
  for (const std::u32string& typed : {std::u32string(U"мі"), std::u32string(U"м中")}) {
    // CharacterPcKey still yields a key for a character outside the page, so the refusal is left
    // to the editor.
    for (const char32_t c : typed) vp.Press(*CharacterPcKey(c, {}, *page));
    vp.Press(keys::kEnter);
    std::string text(16, ' ');
    LocateCursor(sys, 5, 10);
    const int beepsBefore = vp.BeepCount();
    CellEdit edit;
    Run([&] { edit = EditCell(sys, text, 10, 5, 26, true, "\x1b", WindowSlot::kEditorList); });
    EXPECT_EQ(text, "\xAC" + std::string(15, ' '));
    EXPECT_EQ(vp.BeepCount() - beepsBefore, 1);
    // The one accepted letter, 0xAC, moved the cursor from 10 to 11; the refused one did not move
    // it.
    EXPECT_EQ(sys.video.cursorColumn, 11);
  }
}

}  // namespace
}  // namespace travo
