#include "travo/lists/sort_word_list.h"

#include <algorithm>
#include <string>
#include <vector>

#include "context/system.h"

namespace travo {

namespace {

constexpr int kKeyBytes = 2 * WordList::kEntryLength;

// A main entry and every "^" entry after it, in place in the list.
struct EntryGroup {
  std::string key;  // the main entry and its first alternate (or 16 blanks)
  int first = 0;
  int length = 0;
};

}  // namespace

void SortWordList(System& sys) {
  ProgramState& state = sys.state;
  WordList& words = sys.words;
  const int count = words.Count();
  if (static_cast<std::int64_t>(count) * kKeyBytes - 5000 > sys.memory.Figures().freeTableSpace) return;

  std::vector<EntryGroup> groups;
  std::string entries;  // entries 1 to count, which the rebuild overwrites
  entries.reserve(static_cast<std::size_t>(count > 0 ? count : 0) * WordList::kEntryLength);
  for (int g = 1; g <= count; ++g) {
    entries += words.Entry(g);
    if (words.IsAlternate(g)) {
      if (!groups.empty()) ++groups.back().length;
      continue;
    }
    const WordPair pair = words.Pair(g);
    groups.push_back({pair.main + pair.alternate.value_or(std::string(WordList::kEntryLength, ' ')), g, 1});
  }
  state.listNeedsSort = false;
  // Byte order over the main word and its first alternate, as unsigned values;
  // equal pairs keep their order, so further alternates cannot reorder them.
  std::stable_sort(groups.begin(), groups.end(),
                   [](const EntryGroup& a, const EntryGroup& b) { return a.key < b.key; });

  int rebuilt = 0;
  const std::string_view all = entries;
  for (const EntryGroup& group : groups) {
    for (int i = 0; i < group.length; ++i) {
      const auto at = static_cast<std::size_t>(group.first - 1 + i) * WordList::kEntryLength;
      words.Store(++rebuilt, all.substr(at, WordList::kEntryLength));
    }
  }
  words.SetCount(rebuilt);
}

}  // namespace travo
