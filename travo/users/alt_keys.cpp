#include "travo/users/alt_keys.h"

#include <string>
#include <string_view>
#include <vector>

#include "context/system.h"
#include "formats/alt_key_text.h"
#include "formats/file_names.h"
#include "formats/trim.h"
#include "platform/file_system.h"
#include "travo/errors/error_handler.h"

namespace travo {

namespace {

constexpr int kMostChoices = 9;  // kNoFileName and eight files
// A code that does not fit the table; none of the numbers the handler tells apart.
constexpr int kOverflow = 6;

std::string ChosenName(const ProgramState& state) {
  const int choice = state.option(Option::kAlternateKeys);
  if (choice < 1 || choice > state.altFileCount || choice >= static_cast<int>(state.altFileNames.size())) {
    return "";
  }
  std::string name = state.altFileNames[static_cast<std::size_t>(choice)].substr(0, kLongestBaseName);
  return std::string(TrimTrailingBlanks(name));
}

}  // namespace

void ListAltKeyFiles(System& sys) {
  ProgramState& state = sys.state;
  state.altFileNames.fill("");
  state.altFileNames[1] = kNoFileName;
  state.altFileCount = 1;
  std::vector<std::string> found;
  int result = UnderErrorHandler(sys, [&] { return sys.files.ListNames("", kAltKeyExtension, found); });
  if (result != 0) return;
  for (const std::string& file : found) {
    std::string name = FoundBaseName(file, kAltKeyExtension, kLongestBaseName);
    if (name.empty()) continue;
    if (state.altFileCount + 1 > kMostChoices) break;
    ++state.altFileCount;
    state.altFileNames[static_cast<std::size_t>(state.altFileCount)] = name;
  }
}

void LoadAltKeyTable(System& sys) {
  ProgramState& state = sys.state;
  const std::string name = ChosenName(state);
  state.altKeyCount = 0;
  if (name.empty()) return;
  std::string bytes;
  const std::string path = name + std::string(kAltKeyExtension);
  int result =
      UnderErrorHandler(sys, [&] { return sys.files.ReadFileUpTo(path, kSmallFileReadLimit, bytes); });
  if (result != 0) return;

  AltKeyTable table;
  if (!ReadAltKeyText(bytes, table)) {
    HandleError(sys, kOverflow, 0);
    return;
  }
  state.altKeyTable = table.entries;
  state.altKeyCount = static_cast<std::int16_t>(table.count);
}

}  // namespace travo
