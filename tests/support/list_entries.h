#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace travo {

// The entries of a list file's bytes, each record without its separator
// (a last record without one is left out).
inline std::vector<std::string> ListEntries(const std::string& listBytes) {
  std::vector<std::string> entries;
  std::size_t start = 0;
  for (std::size_t cut = listBytes.find('\x01'); cut != std::string::npos;
       cut = listBytes.find('\x01', start)) {
    entries.push_back(listBytes.substr(start, cut - start));
    start = cut + 1;
  }
  return entries;
}

}  // namespace travo
