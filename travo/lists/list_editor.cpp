#include "travo/lists/list_editor.h"

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>

#include "context/system.h"
#include "formats/number_text.h"
#include "graphic/frames.h"
#include "graphic/screen_ops.h"
#include "key/boxes.h"
#include "key/edit_cell.h"
#include "key/key_table.h"
#include "key/read_key.h"
#include "screen/prompt_rows.h"
#include "travo/lists/clear_word_list.h"
#include "travo/lists/list_grid.h"
#include "travo/lists/save_list.h"
#include "travo/lists/sort_word_list.h"

namespace travo {

namespace {

constexpr WindowSlot kSlot = WindowSlot::kEditorFrame;
constexpr WindowSlot kBoxSlot = WindowSlot::kEditorList;

enum class EditorKey : std::uint8_t { kClose, kClearList, kSave, kInsert, kDelete, kDown, kEdit, kMove };
// Any other key moves the cursor. Esc comes first: it lies among the characters that edit.
constexpr KeyTable<EditorKey, 7> kEditorKeys{{
    {KeyPattern::Character(key::kEsc), EditorKey::kClose},
    {KeyPattern::Extended(key::kF10), EditorKey::kClearList},
    {KeyPattern::Extended(key::kF5), EditorKey::kSave},
    {KeyPattern::Extended(key::kIns), EditorKey::kInsert},
    {KeyPattern::Extended(key::kDel), EditorKey::kDelete},
    {KeyPattern::Character(key::kEnter), EditorKey::kDown},
    {KeyPattern::Characters(14, 254), EditorKey::kEdit},
}};

std::string EditorHelp() {
  return "Use the arrow keys (" + std::string(kArrowGlyphs) +
         " HOME,END) to move cursor....Press any key to edit or add words...";
}

// One visit of the editor, from its start (or the restart after Clear List)
// until Esc or the next restart.
class EditorVisit {
 public:
  enum class Outcome { kClosed, kRestart };

  explicit EditorVisit(System& sys)
      : sys_(sys), grid_(sys, [&sys](int item) { return sys.words.Entry(item); }) {}

  Outcome Run() {
    DrawScreen();
    StartHelpText(sys_, EditorHelp());
    grid_.count = sys_.words.Count();
    grid_.DrawPage();
    while (true) {
      if (lastKey_.ascii == key::kEsc) return Outcome::kClosed;
      WriteLocation();
      grid_.DrawCursor(sys_.colours.menuSelectColour);
      KeyPress press = WaitForKey(sys_, {.keepCase = true, .pollOnce = true}, kSlot, NothingKey::kPassedOver);
      lastKey_ = press;
      if (const std::optional<Outcome> end = Act(ActionOf(kEditorKeys, press, EditorKey::kMove), press)) {
        return *end;
      }
    }
  }

 private:
  void DrawScreen() {
    ClearScreen(sys_);
    const ProgramState& state = sys_.state;
    if (state.alphabetize && state.listNeedsSort) {
      ShowPleaseWait(sys_, " Sorting ");
      SortWordList(sys_);
      ClearPromptRows(sys_, kSlot);
    }
    DrawSlotFrame(sys_, " Edit/Add List ", {.left = 1, .top = 1, .right = 80, .bottom = 24}, Interior::kClear,
                  kSlot);
    WriteCentred(sys_, "Current File:" + state.saved.listFileName, 2, sys_.colours.dataColour[kSlot]);
    WriteAt(sys_, sys_.colours.questionColour[WindowSlot::kStatusRow], 25, 1, std::string(80, ' '));
    OpenWindow(sys_, "", {.left = 3, .top = 3, .right = 77, .bottom = 20}, Interior::kClear, kBoxSlot);
    WriteAt(sys_, sys_.colours.questionColour[kSlot], 20, 5,
            "[F5]-Save List   [F10]-Clear List   [Esc]-Exit");
  }

  void WriteLocation() {
    WriteAt(sys_, sys_.colours.boxColour[kBoxSlot], 20, 59,
            "Location #" + NumberText(grid_.CursorItem()) + std::string(3, glyph::kHorizontal));
  }

  int Capacity() const {
    return std::min(static_cast<int>(RoundHalfEven(sys_.state.wordCapacity)), sys_.words.HighestIndex());
  }

  // Edits the cursor's entry; `press` becomes the move that follows the edit.
  // False when the entry has no room in the list (a beep, nothing changes).
  bool EditEntry(KeyPress& press) {
    ProgramState& state = sys_.state;
    const int entry = grid_.CursorItem();
    if (entry > Capacity()) {
      sys_.speaker.Beep();
      return false;
    }
    const int cell = grid_.cursorCell;
    const int row = ListGrid::CellRow(cell);
    const int column = ListGrid::CellColumn(cell);
    const ColourAttr editColour = sys_.colours.dataColour[kBoxSlot];
    grid_.DrawCell(cell, editColour);
    LocateCursor(sys_, row, column);
    ShowCursor(sys_, true);

    const char first = sys_.words.FirstByte(entry);
    const bool empty = entry > sys_.words.Count() || first == '\0' || first == ' ';
    std::string text;
    if (empty) {
      text = press.Text();
      SetColour(sys_, editColour);
      PrintAtCursor(sys_, text);
    } else {
      text = sys_.words.Entry(entry);
    }
    const CellEdit edit =
        EditCell(sys_, text, column, row, column + ListGrid::kCellWidth, true, "\x1b", kBoxSlot);
    if (edit.changed || empty) {
      state.listNeedsSort = true;
      state.listModified = true;
    }
    GrowList(entry);
    sys_.words.Store(entry, text);
    press = KeyPress::Extended(edit.exit == CellExit::kUp ? key::kUp : key::kDown);
    return true;
  }

  // How the visit ends after `press`, if it does.
  std::optional<Outcome> Act(EditorKey action, KeyPress press) {
    ProgramState& state = sys_.state;
    const int entry = grid_.CursorItem();
    switch (action) {
      case EditorKey::kClose: return Outcome::kClosed;
      case EditorKey::kClearList:
        if (ClearList()) return Outcome::kRestart;
        break;
      case EditorKey::kSave:
        // Only a save that wrote the file makes the list saved; a cancel keeps the edits marked.
        if (SaveList(sys_)) state.listModified = false;
        ClearSpan(sys_, 2, 10, 60, kSlot);
        WriteCentred(sys_, "Current File:" + state.saved.listFileName + "      ", 2,
                     sys_.colours.dataColour[kSlot]);
        break;
      case EditorKey::kInsert: InsertEntry(entry); break;
      case EditorKey::kDelete: DeleteEntry(entry); break;
      case EditorKey::kDown: grid_.Move(KeyPress::Extended(key::kDown)); break;
      case EditorKey::kEdit:
        if (EditEntry(press)) grid_.Move(press);
        break;
      case EditorKey::kMove: grid_.Move(press); break;
    }
    return std::nullopt;
  }

  // True when the list was cleared.
  bool ClearList() {
    ProgramState& state = sys_.state;
    StopHelpText(sys_);
    sys_.speaker.Beep();
    lastKey_ = AskKey(sys_, "Clear List....Are You Sure (Y/N):");
    if (lastKey_.ascii == key::kYes) {
      state.listModified = false;
      state.saved.listFileName = kNoFileName;
      sys_.words.SetCount(0);
      ClearWordList(sys_);
      return true;
    }
    StartHelpText(sys_, EditorHelp());
    return false;
  }

  // Makes `newCount` the end of the list when it lies further on. Entries
  // above the old end may still hold words deleted or dropped by the sort;
  // they join the list as empty entries.
  void GrowList(int newCount) {
    if (newCount <= sys_.words.Count()) return;
    for (int i = sys_.words.Count() + 1; i <= newCount; ++i) sys_.words.Store(i, "");
    sys_.words.SetCount(newCount);
    grid_.count = newCount;
  }

  void InsertEntry(int entry) {
    ProgramState& state = sys_.state;
    if (sys_.words.Count() >= Capacity()) {
      sys_.speaker.Beep();
      return;
    }
    state.listModified = true;
    const int oldCount = sys_.words.Count();
    GrowList(oldCount + 1);
    for (int i = oldCount; i >= entry; --i) sys_.words.Store(i + 1, sys_.words.Entry(i));
    sys_.words.Store(entry, "");
    grid_.DrawPage();
  }

  void DeleteEntry(int entry) {
    ProgramState& state = sys_.state;
    state.listModified = true;
    for (int i = entry; i < sys_.words.Count(); ++i) sys_.words.Store(i, sys_.words.Entry(i + 1));
    if (sys_.words.Count() > 0) {
      // Also past the end: the last word goes, and must not come back when the list grows again.
      sys_.words.Store(sys_.words.Count(), "");
      sys_.words.SetCount(sys_.words.Count() - 1);
    }
    grid_.count = sys_.words.Count();
    grid_.DrawPage();
  }

  System& sys_;
  ListGrid grid_;
  KeyPress lastKey_;
};

}  // namespace

void ListEditor(System& sys) {
  while (EditorVisit(sys).Run() == EditorVisit::Outcome::kRestart) {
  }
}

}  // namespace travo
