#include "travo/pick_list_file.h"

#include <string_view>
#include <vector>

#include "graphic/frames.h"
#include "graphic/screen_ops.h"
#include "key/boxes.h"
#include "key/read_key.h"
#include "platform/file_system.h"
#include "sub1/sort_names.h"
#include "travo/error_handler.h"
#include "travo/list_grid.h"
#include "travo/system.h"

namespace travo {

namespace {

constexpr int kMostNames = 1000;
constexpr std::string_view kExtension = ".LST";

std::string TrimTrailingBlanks(const std::string& text) {
  std::size_t end = text.find_last_not_of(' ');
  return end == std::string::npos ? std::string() : text.substr(0, end + 1);
}

// The name part of a found file when a cell shows it whole and picking it
// opens that very file; "" otherwise.
std::string ShownName(std::string_view found) {
  if (found.size() <= kExtension.size()) return "";
  std::string_view base = found.substr(0, found.size() - kExtension.size());
  if (base.size() > ListGrid::kCellWidth) return "";
  if (base.find('.') != std::string_view::npos) return "";
  if (base.back() == ' ') return "";
  return std::string(base);
}

enum class Search { kFound, kNotReady };

// Entries 1 to n of `names` get the names found, padded to 16.
Search FindListFiles(System& sys, std::vector<std::string>& names, int& count) {
  std::vector<std::string> found;
  int result = UnderErrorHandler(
      sys, [&] { return sys.platform.Files().ListNames(sys.state.dataDrive, kExtension, found); });
  count = 0;
  if (result == error::kDiskNotReady) {
    sys.state.lastError = 0;
    return Search::kNotReady;
  }
  names.assign(kMostNames + 1, std::string());
  for (const std::string& name : found) {
    std::string shown = ShownName(name);
    if (shown.empty()) continue;
    if (count == kMostNames) break;
    shown.resize(ListGrid::kCellWidth, ' ');
    names[++count] = shown;
  }
  return Search::kFound;
}

void DrawPicker(System& sys) {
  DrawSlotFrame(sys, " Load File ", 1, 1, 80, 24, 1, 9);
  WriteAt(sys, sys.colours.questionColour[0], 25, 1, std::string(80, ' '));
  OpenWindow(sys, " Select file name to load ", 3, 3, 77, 20, 1, 10);
  WriteAt(sys, sys.colours.questionColour[10], 20, 5, "[F10]-Delete File   [Enter]-Select   [Esc]-Abort");
}

std::string ArrowHelp(std::string_view what) {
  return "Use the arrow keys (" + std::string(kArrowGlyphs) + " HOME,END) to move " + std::string(what) +
         "....Press [Enter] to load file or [Esc] to abort..";
}

KeyPress WaitForKey(System& sys) {
  KeyPress press;
  while (press.ascii == 0 && press.scan == 0) press = ReadKey(sys, 0, 1, 9, kNoDrillMarker);
  return press;
}

}  // namespace

std::string PickListFile(System& sys) {
  ProgramState& state = sys.state;
  std::string lastKey;
  while (true) {
    std::vector<std::string> names;
    int count = 0;
    if (FindListFiles(sys, names, count) == Search::kNotReady) {
      sys.platform.Beep();
      ShowNotice(sys, "Drive " + state.dataDrive + " Not Ready..Check Your SETUP OPTIONS", 4);
      return "";
    }
    ClearScreen(sys);
    SortNames(names, count);
    DrawPicker(sys);
    ListGrid grid(sys, [&names](int item) { return names[static_cast<std::size_t>(item)]; });
    grid.count = count;
    StartHelpText(sys, ArrowHelp("cursor"));
    grid.DrawPage();

    bool searchAgain = false;
    while (!searchAgain) {
      if (lastKey == "\x1b") return "";
      grid.DrawCursor(sys.colours.menuSelectColour);
      KeyPress press = WaitForKey(sys);
      lastKey = press.text;
      const bool onName = grid.CursorItem() <= count;
      if (press.ascii == key::kEsc) return "";
      if (press.ascii == key::kEnter) {
        if (onName) return TrimTrailingBlanks(names[static_cast<std::size_t>(grid.CursorItem())]) + ".LST";
        // The cell past the last name holds no file to load.
        sys.platform.Beep();
      } else if (press.scan == key::kF10) {
        if (!onName) continue;
        StopHelpText(sys);
        sys.platform.Beep();
        lastKey = AskKey(sys, "Delete File....Are You Sure (Y/N):");
        if (lastKey == "Y") {
          std::string path =
              state.dataDrive + TrimTrailingBlanks(names[static_cast<std::size_t>(grid.CursorItem())]) + ".LST";
          UnderErrorHandler(sys, [&] { return sys.platform.Files().DeleteFile(path); });
          searchAgain = true;
        } else {
          StartHelpText(sys, ArrowHelp("select file"));
        }
      } else {
        grid.Move(press);
      }
    }
  }
}

}  // namespace travo
