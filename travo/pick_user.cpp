#include "travo/pick_user.h"

#include <string_view>
#include <vector>

#include "graphic/frames.h"
#include "graphic/screen_ops.h"
#include "key/boxes.h"
#include "key/edit_line.h"
#include "key/read_key.h"
#include "platform/file_system.h"
#include "sub1/sort_names.h"
#include "sub1/trim.h"
#include "travo/error_handler.h"
#include "travo/list_grid.h"
#include "travo/name_picker.h"
#include "context/system.h"

namespace travo {

namespace {

constexpr int kSlot = 11;
constexpr int kListSlot = 12;
constexpr std::string_view kExtension = ".SET";

void DrawPicker(System& sys) {
  DrawSlotFrame(sys, " Load User File ", {.left = 1, .top = 1, .right = 80, .bottom = 24}, Interior::kClear, kSlot);
  WriteAt(sys, sys.colours.questionColour[0], 25, 1, std::string(80, ' '));
  OpenWindow(sys, " Select file name to load ", {.left = 3, .top = 3, .right = 77, .bottom = 20}, Interior::kClear, kListSlot);
  WriteAt(sys, sys.colours.questionColour[kListSlot], 20, 5,
          "[F5]-Add User   [F10]-Delete File   [Enter]-Select   [Esc]-Abort");
}

std::string AskNewUserName(System& sys) {
  StartHelpText(sys,
                "Enter a user name so that your progress is saved. Example: MIKE or MIKE1.  Just press [Enter] "
                "for no storage.");
  std::string answer;
  ExitKey exitKey = ExitKey::kEnter;
  AskQuestion(sys, answer, "PLEASE ENTER USER NAME (maximum 8 letters):", 8, EditMode::kFileName, exitKey,
              kNoDrillMarker);
  EndHelpLine(sys);
  return answer;
}

}  // namespace

void PickUser(System& sys, std::string& name) {
  std::string lastKey;
  while (true) {
    std::vector<std::string> names;
    int count = 0;
    if (!FindPickerNames(sys, "", kExtension, names, count)) return;
    ClearScreen(sys);
    SortNames(names, count);
    DrawPicker(sys);
    ListGrid grid(sys, [&names](int item) { return names[static_cast<std::size_t>(item)]; });
    grid.count = count;
    StartHelpText(sys, PickerArrowHelp("cursor"));
    grid.DrawPage();

    bool searchAgain = false;
    while (!searchAgain) {
      if (lastKey == "\x1b") return;
      grid.DrawCursor(sys.colours.menuSelectColour);
      KeyPress press = WaitForPickerKey(sys, kSlot);
      lastKey = press.text;
      const bool onName = grid.CursorItem() <= count;
      if (press.ascii == key::kEsc) {
        name.clear();
        return;
      }
      if (press.ascii == key::kEnter) {
        name = onName ? std::string(TrimTrailingBlanks(names[static_cast<std::size_t>(grid.CursorItem())])) : std::string();
        return;
      }
      if (press.scan == key::kF5) {
        name = AskNewUserName(sys);
        return;
      }
      if (press.scan == key::kF10) {
        if (!onName) continue;
        StopHelpText(sys);
        sys.speaker.Beep();
        lastKey = AskKey(sys, "Delete File....Are You Sure (Y/N):");
        if (lastKey == "Y") {
          std::string path = std::string(TrimTrailingBlanks(names[static_cast<std::size_t>(grid.CursorItem())])) +
                             std::string(kExtension);
          UnderErrorHandler(sys, [&] { return sys.files.DeleteFile(path); });
          searchAgain = true;
        } else if (lastKey != "\x1b") {
          StartHelpText(sys, PickerArrowHelp("select file"));
        }
        continue;
      }
      grid.Move(press);
    }
  }
}

}  // namespace travo
