#include "travo/users/alt_keys.h"

#include <string>
#include <string_view>
#include <vector>

#include "context/system.h"
#include "formats/alt_key_text.h"
#include "formats/trim.h"
#include "platform/file_system.h"
#include "travo/errors/error_handler.h"

namespace travo {

namespace {

constexpr std::string_view kExtension = ".ALT";
constexpr int kMostChoices = 9;  // "NONE" and eight files
constexpr std::size_t kNameLength = 8;
// Twenty pairs fill a few hundred bytes; the rest of a longer file is not read.
constexpr std::size_t kAltFileLimit = 64 * 1024;
// A code that does not fit the table; none of the numbers the handler tells apart.
constexpr int kOverflow = 6;

// The base name of a found file when loading that name opens the very file; "" otherwise.
std::string ChoiceName(std::string_view found) {
  if (found.size() <= kExtension.size()) return "";
  std::string_view base = found.substr(0, found.size() - kExtension.size());
  if (base.size() > kNameLength || base.find('.') != std::string_view::npos || base.back() == ' ') return "";
  return std::string(base);
}

std::string ChosenName(const ProgramState& state) {
  const int choice = state.option(Option::kAlternateKeys);
  if (choice < 1 || choice > state.altFileCount || choice >= static_cast<int>(state.altFileNames.size())) {
    return "";
  }
  std::string name = state.altFileNames[static_cast<std::size_t>(choice)].substr(0, kNameLength);
  return std::string(TrimTrailingBlanks(name));
}

}  // namespace

void ListAltKeyFiles(System& sys) {
  ProgramState& state = sys.state;
  state.altFileNames.fill("");
  state.altFileNames[1] = "NONE";
  state.altFileCount = 1;
  std::vector<std::string> found;
  int result = UnderErrorHandler(sys, [&] { return sys.files.ListNames("", kExtension, found); });
  if (result != 0) return;
  for (const std::string& file : found) {
    std::string name = ChoiceName(file);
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
  const std::string path = name + std::string(kExtension);
  int result = UnderErrorHandler(sys, [&] { return sys.files.ReadFileUpTo(path, kAltFileLimit, bytes); });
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
