#include "travo/pick_list_file.h"

#include <string_view>
#include <vector>

#include "graphic/frames.h"
#include "graphic/screen_ops.h"
#include "key/boxes.h"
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

constexpr std::string_view kExtension = ".LST";

void DrawPicker(System& sys) {
  DrawSlotFrame(sys, " Load File ", {.left = 1, .top = 1, .right = 80, .bottom = 24}, Interior::kClear, 9);
  WriteAt(sys, sys.colours.questionColour[0], 25, 1, std::string(80, ' '));
  OpenWindow(sys, " Select file name to load ", {.left = 3, .top = 3, .right = 77, .bottom = 20}, Interior::kClear, 10);
  WriteAt(sys, sys.colours.questionColour[10], 20, 5, "[F10]-Delete File   [Enter]-Select   [Esc]-Abort");
}

}  // namespace

std::string PickListFile(System& sys) {
  ProgramState& state = sys.state;
  std::string lastKey;
  while (true) {
    std::vector<std::string> names;
    int count = 0;
    if (!FindPickerNames(sys, state.dataDrive, kExtension, names, count)) {
      sys.speaker.Beep();
      ShowNotice(sys, "Drive " + state.dataDrive + " Not Ready..Check Your SETUP OPTIONS", 4);
      return "";
    }
    ClearScreen(sys);
    SortNames(names, count);
    DrawPicker(sys);
    ListGrid grid(sys, [&names](int item) { return names[static_cast<std::size_t>(item)]; });
    grid.count = count;
    StartHelpText(sys, PickerArrowHelp("cursor"));
    grid.DrawPage();

    bool searchAgain = false;
    while (!searchAgain) {
      if (lastKey == "\x1b") return "";
      grid.DrawCursor(sys.colours.menuSelectColour);
      KeyPress press = WaitForPickerKey(sys, 9);
      lastKey = press.text;
      const bool onName = grid.CursorItem() <= count;
      if (press.ascii == key::kEsc) return "";
      if (press.ascii == key::kEnter) {
        if (onName) return std::string(TrimTrailingBlanks(names[static_cast<std::size_t>(grid.CursorItem())])) + ".LST";
        // The cell past the last name holds no file to load.
        sys.speaker.Beep();
      } else if (press.scan == key::kF10) {
        if (!onName) continue;
        StopHelpText(sys);
        sys.speaker.Beep();
        lastKey = AskKey(sys, "Delete File....Are You Sure (Y/N):");
        if (lastKey == "Y") {
          std::string path =
              state.dataDrive + std::string(TrimTrailingBlanks(names[static_cast<std::size_t>(grid.CursorItem())])) + ".LST";
          UnderErrorHandler(sys, [&] { return sys.files.DeleteFile(path); });
          searchAgain = true;
        } else {
          StartHelpText(sys, PickerArrowHelp("select file"));
        }
      } else {
        grid.Move(press);
      }
    }
  }
}

}  // namespace travo
