#include "travo/lists/pick_list_file.h"

#include <string_view>

#include "context/system.h"
#include "formats/file_names.h"
#include "graphic/frames.h"
#include "graphic/screen_ops.h"
#include "key/boxes.h"
#include "key/read_key.h"
#include "travo/lists/name_picker.h"

namespace travo {

namespace {

void DrawPicker(System& sys) {
  DrawSlotFrame(sys, " Load File ", {.left = 1, .top = 1, .right = 80, .bottom = 24}, Interior::kClear,
                WindowSlot::kLoadFileFrame);
  WriteAt(sys, sys.colours.questionColour[WindowSlot::kStatusRow], 25, 1, std::string(80, ' '));
  OpenWindow(sys, " Select file name to load ", {.left = 3, .top = 3, .right = 77, .bottom = 20},
             Interior::kClear, WindowSlot::kLoadFileList);
  WriteAt(sys, sys.colours.questionColour[WindowSlot::kLoadFileList], 20, 5,
          "[F10]-Delete File   [Enter]-Select   [Esc]-Abort");
}

}  // namespace

std::string PickListFile(System& sys) {
  const ProgramState& state = sys.state;
  PickerSetup setup;
  setup.drive = state.dataDrive;
  setup.deletePrefix = state.dataDrive;
  setup.extension = kListExtension;
  setup.slot = WindowSlot::kLoadFileFrame;
  setup.draw = [&sys] { DrawPicker(sys); };
  setup.enterNeedsName = true;
  setup.helpAfterEscapedDelete = true;
  const PickerChoice choice = RunNamePicker(sys, setup);
  switch (choice.end) {
    case PickerEnd::kDriveNotReady:
      sys.speaker.Beep();
      ShowNotice(sys, "Drive " + state.dataDrive + " Not Ready..Check Your SETUP OPTIONS", 4);
      return "";
    case PickerEnd::kEnter: return choice.name + std::string(kListExtension);
    default: return "";
  }
}

}  // namespace travo
