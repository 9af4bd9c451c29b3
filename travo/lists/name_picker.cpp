#include "travo/lists/name_picker.h"

#include <cstdint>
#include <vector>

#include "context/system.h"
#include "formats/trim.h"
#include "graphic/screen_ops.h"
#include "key/boxes.h"
#include "key/key_table.h"
#include "key/read_key.h"
#include "sub1/sort_names.h"
#include "travo/errors/error_handler.h"
#include "travo/lists/list_grid.h"
#include "travo/lists/picker_names.h"

namespace travo {

namespace {

enum class PickerKey : std::uint8_t { kAbort, kSelect, kAdd, kDelete, kMove };
// Any other key moves the cursor.
constexpr KeyTable<PickerKey, 4> kPickerKeys{{
    {KeyPattern::Character(key::kEsc), PickerKey::kAbort},
    {KeyPattern::Character(key::kEnter), PickerKey::kSelect},
    {KeyPattern::Extended(key::kF5), PickerKey::kAdd},
    {KeyPattern::Extended(key::kF10), PickerKey::kDelete},
}};

}  // namespace

PickerChoice RunNamePicker(System& sys, const PickerSetup& setup) {
  KeyPress lastKey;
  while (true) {
    std::vector<std::string> names;
    int count = 0;
    if (!FindPickerNames(sys, setup.drive, setup.extension, names, count))
      return {PickerEnd::kDriveNotReady, ""};
    ClearScreen(sys);
    SortNames(names, count);
    setup.draw();
    ListGrid grid(sys, [&names](int item) { return names[static_cast<std::size_t>(item)]; });
    grid.count = count;
    StartHelpText(sys, PickerArrowHelp("cursor"));
    grid.DrawPage();
    auto nameAtCursor = [&] {
      return std::string(TrimTrailingBlanks(names[static_cast<std::size_t>(grid.CursorItem())]));
    };

    bool searchAgain = false;
    while (!searchAgain) {
      if (lastKey.ascii == key::kEsc) return {PickerEnd::kDeleteEscaped, ""};
      grid.DrawCursor(sys.colours.menuSelectColour);
      WindowSlot slot = setup.slot;
      KeyPress press = WaitForKey(sys, {.pollOnce = true}, slot, NothingKey::kPassedOver);
      lastKey = press;
      const bool onName = grid.CursorItem() <= count;
      PickerKey action = ActionOf(kPickerKeys, press, PickerKey::kMove);
      // F5 adds only where the picker offers it (the user picker).
      if (action == PickerKey::kAdd && !setup.endsOnF5) action = PickerKey::kMove;
      if (action == PickerKey::kAbort) return {PickerEnd::kEsc, ""};
      if (action == PickerKey::kSelect) {
        if (onName || !setup.enterNeedsName) return {PickerEnd::kEnter, onName ? nameAtCursor() : ""};
        // The cell past the last name holds no file.
        sys.speaker.Beep();
      } else if (action == PickerKey::kAdd) {
        return {PickerEnd::kF5, ""};
      } else if (action == PickerKey::kDelete) {
        if (!onName) continue;
        StopHelpText(sys);
        sys.speaker.Beep();
        lastKey = AskKey(sys, "Delete File....Are You Sure (Y/N):");
        if (lastKey.ascii == key::kYes) {
          const std::string path =
              std::string(setup.deletePrefix) + nameAtCursor() + std::string(setup.extension);
          UnderErrorHandler(sys, [&] { return sys.files.DeleteFile(path); });
          searchAgain = true;
        } else if (lastKey.ascii != key::kEsc || setup.helpAfterEscapedDelete) {
          StartHelpText(sys, PickerArrowHelp("select file"));
        }
      } else {
        grid.Move(press);
      }
    }
  }
}

}  // namespace travo
