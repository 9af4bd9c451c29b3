#pragma once

#ifdef TRAVO_HAVE_LIBZIP
#include <string>
#include <utility>
#include <vector>

namespace travo {

// A zip archive, in memory, of `members` (name, bytes) in their order: the
// packages of Anki and Mnemosyne as the tests and the benchmark make them.
std::string ZipOf(const std::vector<std::pair<std::string, std::string>>& members);

}  // namespace travo
#endif
