#include "travo/lists/picker_names.h"

#include "context/system.h"
#include "formats/file_names.h"
#include "platform/file_system.h"
#include "travo/errors/error_handler.h"
#include "travo/lists/list_grid.h"

namespace travo {

namespace {

constexpr int kMostNames = 1000;

}  // namespace

bool FindPickerNames(System& sys, std::string_view drive, std::string_view extension,
                     std::vector<std::string>& names, int& count) {
  std::vector<std::string> found;
  int result = UnderErrorHandler(sys, [&] { return sys.files.ListNames(drive, extension, found); });
  count = 0;
  if (result == error::kDiskNotReady) return false;
  names.assign(kMostNames + 1, std::string());
  for (const std::string& file : found) {
    std::string shown = FoundBaseName(file, extension, ListGrid::kCellWidth);
    if (shown.empty()) continue;
    if (count == kMostNames) break;
    shown.resize(ListGrid::kCellWidth, ' ');
    names[static_cast<std::size_t>(++count)] = shown;
  }
  return true;
}

std::string PickerArrowHelp(std::string_view what) {
  return "Use the arrow keys (" + std::string(kArrowGlyphs) + " HOME,END) to move " + std::string(what) +
         "....Press [Enter] to load file or [Esc] to abort..";
}

}  // namespace travo
