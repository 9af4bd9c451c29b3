#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace travo {

// A KVTML 2.0 file as KWordQuiz and Parley open it: two identifiers, and an
// entry of two translations for each pair. A further alternate of a word
// (an empty main word) is an entry whose first translation is empty; the
// generator's name tells travo import to read it back so.
std::string KvtmlFromPairs(const std::vector<std::pair<std::string, std::string>>& pairs,
                           std::string_view title);

// The generator travo writes into its KVTML files.
inline constexpr std::string_view kKvtmlGenerator = "travo";

}  // namespace travo
