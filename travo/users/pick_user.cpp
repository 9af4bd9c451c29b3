#include "travo/users/pick_user.h"

#include <string_view>

#include "context/system.h"
#include "formats/file_names.h"
#include "graphic/frames.h"
#include "graphic/screen_ops.h"
#include "key/boxes.h"
#include "key/edit_line.h"
#include "key/read_key.h"
#include "travo/lists/name_picker.h"

namespace travo {

namespace {

constexpr WindowSlot kSlot = WindowSlot::kUserFileFrame;
constexpr WindowSlot kListSlot = WindowSlot::kUserFileList;

void DrawPicker(System& sys) {
  DrawSlotFrame(sys, " Load User File ", {.left = 1, .top = 1, .right = 80, .bottom = 24}, Interior::kClear,
                kSlot);
  WriteAt(sys, sys.colours.questionColour[WindowSlot::kStatusRow], 25, 1, std::string(80, ' '));
  OpenWindow(sys, " Select file name to load ", {.left = 3, .top = 3, .right = 77, .bottom = 20},
             Interior::kClear, kListSlot);
  WriteAt(sys, sys.colours.questionColour[kListSlot], 20, 5,
          "[F5]-Add User   [F10]-Delete File   [Enter]-Select   [Esc]-Abort");
}

std::string AskNewUserName(System& sys) {
  StartHelpText(
      sys,
      "Enter a user name so that your progress is saved. Example: MIKE or MIKE1.  Just press [Enter] "
      "for no storage.");
  std::string answer;
  ExitKey exitKey = ExitKey::kEnter;
  AskQuestion(sys, answer, "PLEASE ENTER USER NAME (maximum 8 letters):", 8, EditMode::kFileName, exitKey);
  EndHelpLine(sys);
  return answer;
}

}  // namespace

void PickUser(System& sys, std::string& name) {
  PickerSetup setup;
  setup.extension = kProfileExtension;
  setup.slot = kSlot;
  setup.draw = [&sys] { DrawPicker(sys); };
  setup.endsOnF5 = true;
  const PickerChoice choice = RunNamePicker(sys, setup);
  switch (choice.end) {
    case PickerEnd::kEsc: name.clear(); return;
    case PickerEnd::kEnter: name = choice.name; return;
    case PickerEnd::kF5: name = AskNewUserName(sys); return;
    // Nothing was chosen: the name stays as the caller passed it.
    case PickerEnd::kDriveNotReady:
    case PickerEnd::kDeleteEscaped: return;
  }
}

}  // namespace travo
