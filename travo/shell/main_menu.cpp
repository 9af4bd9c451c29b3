#include "travo/shell/main_menu.h"

#include "context/system.h"
#include "graphic/screen_ops.h"
#include "key/boxes.h"
#include "key/read_key.h"
#include "screen/menu_screen.h"
#include "screen/prompt_rows.h"
#include "travo/drill/drill_session.h"
#include "travo/errors/error_handler.h"
#include "travo/lists/list_editor.h"
#include "travo/lists/load_list.h"
#include "travo/lists/save_list.h"
#include "travo/options/colour_file.h"
#include "travo/users/user_profile.h"

namespace travo {

namespace {

MenuItems MainMenuItems() {
  MenuItems items;
  items[0] = "\xB0\xB1\xB2 V e n d i - C r e s t   Q u a r t o - M e m o r i a (tm) \xB2\xB1\xB0";
  items[1] = "BBegin Drill";
  items[2] = "EEdit/Add List";
  items[3] = "LLoad List";
  items[4] = "UUser File";
  items[5] = "QQuit Program";
  return items;
}

// Returns the answer key. The list counts as saved only when it was written:
// a save that was refused or failed keeps the question coming.
KeyPress AskToSaveList(System& sys) {
  sys.speaker.Beep();
  sys.speaker.Beep();
  sys.keyboard.ReadKeyNoWait();
  const KeyPress answer = AskKey(sys, "Word list not Saved..Save word list (Y/N):");
  if (answer.ascii == key::kYes && SaveList(sys)) sys.state.listModified = false;
  return answer;
}

// True when the program is to end.
bool Quit(System& sys) {
  if (sys.state.listModified && AskToSaveList(sys).ascii == key::kEsc) return false;
  sys.speaker.Beep();
  if (AskKey(sys, "Exit program (Y/N):").ascii != key::kYes) return false;
  SaveUserProfile(sys);
  if (sys.state.coloursChanged) {
    // Cleared first: when the write fails the handler shows why and the next
    // Quit ends the program instead of failing the same way again.
    sys.state.coloursChanged = false;
    WriteColourFile(sys, "TRAVO.CL" + sys.state.colourFileLetter, 20);
  }
  SetColour(sys, 7);
  sys.video.borderColour = 0;
  ClearTextArea(sys);
  return true;
}

// One pass of the loop; true when the program is to end.
bool MainMenuPass(System& sys) {
  ProgramState& state = sys.state;
  WindowSlot slot = WindowSlot::kMainMenu;
  const bool inDrill = false;
  sys.status.helpLineText.clear();
  sys.status.hotKeyLineOn = true;
  MenuItems items = MainMenuItems();
  int column = 1;
  std::string choice = state.menuChoice;
  MenuScreen(sys, items, 5, column, choice, "", slot, inDrill);
  state.menuChoice = choice;
  sys.status.hotKeyLineOn = false;
  for (int row = 20; row <= 23; ++row) ClearSpan(sys, row, 17, 70, WindowSlot::kMainMenu);

  if (choice == "B") {
    if (sys.words.Count() < 1) {
      sys.speaker.Beep();
      ShowNotice(sys, "No Words Loaded", 2);
      state.menuChoice = "L";
    } else {
      DrillSession(sys);
    }
  } else if (choice == "U") {
    if (state.listModified && AskToSaveList(sys).ascii == key::kEsc) return false;
    ChooseUser(sys);
  } else if (choice == "E") {
    ListEditor(sys);
  } else if (choice == "L") {
    if (state.listModified) AskToSaveList(sys);
    LoadList(sys, false);
  } else if (choice == "Q") {
    return Quit(sys);
  }
  return false;
}

}  // namespace

int MainMenuLoop(System& sys) {
  while (true) {
    try {
      if (MainMenuPass(sys)) return 0;
    } catch (const BackToMainMenu&) {
      // The screen that failed is abandoned; the menu starts again.
    }
  }
}

}  // namespace travo
