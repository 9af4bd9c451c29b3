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
#include "travo/error_handler.h"
#include "travo/list_grid.h"
#include "travo/system.h"

namespace travo {

namespace {

constexpr int kMostNames = 1000;
constexpr int kSlot = 11;
constexpr int kListSlot = 12;
constexpr std::string_view kExtension = ".SET";

std::string TrimTrailingBlanks(const std::string& text) {
  std::size_t end = text.find_last_not_of(' ');
  return end == std::string::npos ? std::string() : text.substr(0, end + 1);
}

// The user name of a found profile when a cell shows it whole and picking it
// opens that very profile; "" otherwise.
std::string ShownName(std::string_view found) {
  if (found.size() <= kExtension.size()) return "";
  std::string_view base = found.substr(0, found.size() - kExtension.size());
  if (base.size() > ListGrid::kCellWidth) return "";
  if (base.find('.') != std::string_view::npos) return "";
  if (base.back() == ' ') return "";
  return std::string(base);
}

// Entries 1 to `count` of `names` get the user names found, padded to 16.
// False when the drive is not ready.
bool FindProfiles(System& sys, std::vector<std::string>& names, int& count) {
  std::vector<std::string> found;
  int result = UnderErrorHandler(sys, [&] { return sys.platform.Files().ListNames("", kExtension, found); });
  count = 0;
  if (result == error::kDiskNotReady) {
    sys.state.lastError = 0;
    return false;
  }
  names.assign(kMostNames + 1, std::string());
  for (const std::string& file : found) {
    std::string shown = ShownName(file);
    if (shown.empty()) continue;
    if (count == kMostNames) break;
    shown.resize(ListGrid::kCellWidth, ' ');
    names[static_cast<std::size_t>(++count)] = shown;
  }
  return true;
}

void DrawPicker(System& sys) {
  DrawSlotFrame(sys, " Load User File ", 1, 1, 80, 24, 1, kSlot);
  WriteAt(sys, sys.colours.questionColour[0], 25, 1, std::string(80, ' '));
  OpenWindow(sys, " Select file name to load ", 3, 3, 77, 20, 1, kListSlot);
  WriteAt(sys, sys.colours.questionColour[kListSlot], 20, 5,
          "[F5]-Add User   [F10]-Delete File   [Enter]-Select   [Esc]-Abort");
}

std::string ArrowHelp(std::string_view what) {
  return "Use the arrow keys (" + std::string(kArrowGlyphs) + " HOME,END) to move " + std::string(what) +
         "....Press [Enter] to load file or [Esc] to abort..";
}

KeyPress WaitForKey(System& sys) {
  KeyPress press;
  while (press.ascii == 0 && press.scan == 0) press = ReadKey(sys, 0, 1, kSlot, kNoDrillMarker);
  return press;
}

std::string AskNewUserName(System& sys) {
  StartHelpText(sys,
                "Enter a user name so that your progress is saved. Example: MIKE or MIKE1.  Just press [Enter] "
                "for no storage.");
  std::string answer;
  std::int16_t exitKey = exit_key::kEnter;
  AskQuestion(sys, answer, "PLEASE ENTER USER NAME (maximum 8 letters):", 8, edit_mode::kFileName, exitKey,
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
    if (!FindProfiles(sys, names, count)) return;
    ClearScreen(sys);
    SortNames(names, count);
    DrawPicker(sys);
    ListGrid grid(sys, [&names](int item) { return names[static_cast<std::size_t>(item)]; });
    grid.count = count;
    StartHelpText(sys, ArrowHelp("cursor"));
    grid.DrawPage();

    bool searchAgain = false;
    while (!searchAgain) {
      if (lastKey == "\x1b") return;
      grid.DrawCursor(sys.colours.menuSelectColour);
      KeyPress press = WaitForKey(sys);
      lastKey = press.text;
      const bool onName = grid.CursorItem() <= count;
      if (press.ascii == key::kEsc) {
        name.clear();
        return;
      }
      if (press.ascii == key::kEnter) {
        name = onName ? TrimTrailingBlanks(names[static_cast<std::size_t>(grid.CursorItem())]) : std::string();
        return;
      }
      if (press.scan == key::kF5) {
        name = AskNewUserName(sys);
        return;
      }
      if (press.scan == key::kF10) {
        if (!onName) continue;
        StopHelpText(sys);
        sys.platform.Beep();
        lastKey = AskKey(sys, "Delete File....Are You Sure (Y/N):");
        if (lastKey == "Y") {
          std::string path = TrimTrailingBlanks(names[static_cast<std::size_t>(grid.CursorItem())]) +
                             std::string(kExtension);
          UnderErrorHandler(sys, [&] { return sys.platform.Files().DeleteFile(path); });
          searchAgain = true;
        } else if (lastKey != "\x1b") {
          StartHelpText(sys, ArrowHelp("select file"));
        }
        continue;
      }
      grid.Move(press);
    }
  }
}

}  // namespace travo
