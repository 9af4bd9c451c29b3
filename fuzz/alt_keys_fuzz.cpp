// Alternate-key files edited by hand: a table read holds only codes 0 to 255,
// at most 20 pairs, and reads back the same once written as pairs.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "formats/alt_key_text.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  travo::AltKeyTable table;
  // A table in force before: a text that is no table must not leave it half replaced.
  table.count = travo::kMostAltKeyPairs;
  for (auto& entry : table.entries) entry = {300, 300};
  const bool read = travo::ReadAltKeyText(bytes, table);
  if (table.count < 0 || table.count > travo::kMostAltKeyPairs) std::abort();
  if (!read && table.count != 0) std::abort();
  std::string pairs;
  for (int i = 1; i <= table.count; ++i) {
    const travo::AltKeyEntry& entry = table.entries[static_cast<std::size_t>(i)];
    if (entry.scan < 0 || entry.scan > 255 || entry.code < 0 || entry.code > 255) std::abort();
    pairs += std::to_string(entry.scan) + "," + std::to_string(entry.code) + "\r\n";
  }
  travo::AltKeyTable again;
  if (!travo::ReadAltKeyText(pairs, again) || again.count != table.count) std::abort();
  for (int i = 1; i <= table.count; ++i) {
    const auto& a = table.entries[static_cast<std::size_t>(i)];
    const auto& b = again.entries[static_cast<std::size_t>(i)];
    if (a.scan != b.scan || a.code != b.code) std::abort();
  }
  return 0;
}
