// List files as they come from other machines: the same bytes read under
// every word size, in blocks cut where the input says, checked against a
// reader that sees the file in one piece; what Save List would write back
// reads back as the same entries.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "formats/list_file.h"
#include "formats/trim.h"

namespace {

constexpr int kCapacity = 100;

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
    entries.emplace_back(piece.substr(0, travo::kListEntryLength));
    keep = true;
  }
  return entries;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  // The first byte picks the block length, so that records straddle blocks anywhere.
  const std::size_t blockLength = 1 + data[0] % 64;
  const std::string_view bytes(reinterpret_cast<const char*>(data) + 1, size - 1);
  for (int wordSize = 0; wordSize <= 16; ++wordSize) {
    std::vector<std::string> seen;
    travo::ListFileWriter writer;
    travo::ListFileReader reader(wordSize, kCapacity, [&](const travo::ListFileEntry& entry) {
      if (entry.text.size() > travo::kListEntryLength) std::abort();
      if (entry.text.find(travo::kListSeparator) != std::string_view::npos) std::abort();
      seen.emplace_back(entry.text);
      writer.Add(entry.text);
    });
    for (std::size_t start = 0; start < bytes.size(); start += blockLength) {
      if (!reader.Take(bytes.substr(start, blockLength))) break;
    }
    if (reader.Stored() != static_cast<int>(seen.size())) std::abort();
    if (seen != Expected(bytes, wordSize)) std::abort();
    if (wordSize != 0) continue;
    // What is written back is what was marked saved, and reads back as itself.
    std::vector<travo::StoredListEntry> all = travo::ReadListFileBytes(bytes);
    if (all.size() > kCapacity) all.resize(kCapacity);
    std::vector<std::string> saved;
    for (const travo::StoredListEntry& entry : all) {
      if (entry.saved) saved.emplace_back(travo::TrimTrailingBlanks(entry.text));
    }
    std::vector<std::string> again;
    for (const travo::StoredListEntry& entry : travo::ReadListFileBytes(writer.Bytes())) {
      again.emplace_back(entry.text);
    }
    if (again != saved) std::abort();
  }
  return 0;
}
