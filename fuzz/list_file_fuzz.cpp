// List files as they come from other machines: the same bytes read under
// every word size, checked against a reader that sees the file in one piece.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "context/system.h"
#include "context/word_list.h"
#include "support/files_only_platform.h"
#include "travo/lists/clear_word_list.h"
#include "travo/lists/word_list_file.h"

namespace {

constexpr int kCapacity = 100;
constexpr std::string_view kPath = "FUZZ.LST";

using travo::fuzzing::FilesOnlyPlatform;

std::string Padded(std::string_view piece) {
  std::string entry(piece.substr(0, travo::WordList::kEntryLength));
  entry.resize(travo::WordList::kEntryLength, ' ');
  return entry;
}

// The entries the file must give, read without blocks.
std::vector<std::string> Expected(std::string_view bytes, int wordSize) {
  std::vector<std::string> entries;
  bool keep = false;
  std::size_t start = 0;
  for (std::size_t cut = bytes.find('\x01'); cut != std::string_view::npos && entries.size() < kCapacity;
       cut = bytes.find('\x01', start)) {
    std::string_view piece = bytes.substr(start, cut - start);
    start = cut + 1;
    if (piece.find_first_not_of(' ') == std::string_view::npos) continue;
    if (piece.front() == '^') {
      if (!keep) continue;
    } else if (wordSize != 0 && static_cast<int>(piece.size()) != wordSize) {
      keep = false;
      continue;
    }
    entries.push_back(Padded(piece));
    keep = true;
  }
  return entries;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  FilesOnlyPlatform machine;
  machine.Files().ReplaceFile(kPath, bytes);
  travo::System sys(machine.Parts());
  sys.state.wordCapacity = kCapacity;
  for (int wordSize = 0; wordSize <= 16; ++wordSize) {
    travo::ClearWordList(sys);
    const int count = travo::ReadListFile(sys, kPath, wordSize);
    if (count < 0 || count > kCapacity) std::abort();
    const std::vector<std::string> expected = Expected(bytes, wordSize);
    if (static_cast<std::size_t>(count) != expected.size()) std::abort();
    for (int i = 1; i <= count; ++i) {
      const std::string entry = sys.words.Entry(i);
      if (entry.find('\x01') != std::string::npos) std::abort();
      if (entry != expected[static_cast<std::size_t>(i - 1)]) std::abort();
    }
    if (sys.words.Entry(count + 1) != std::string(travo::WordList::kEntryLength, ' ')) std::abort();
  }
  return 0;
}
