#include "travo/sort_word_list.h"

#include <string>
#include <vector>

#include "context/system.h"
#include "sub1/sort_names.h"

namespace travo {

namespace {

constexpr int kKeyBytes = 2 * WordList::kEntryLength;

}  // namespace

void SortWordList(System& sys) {
  ProgramState& state = sys.state;
  WordList& words = sys.words;
  const int count = state.wordCount;
  if (static_cast<std::int64_t>(count) * kKeyBytes - 5000 > sys.memory.Figures().freeTableSpace) return;

  std::vector<std::string> keys(static_cast<std::size_t>(count > 0 ? count : 0) + 1);
  int pairs = 0;
  for (int g = 1; g <= count; ++g) {
    if (words.FirstByte(g) == '^') continue;
    std::string alternate(WordList::kEntryLength, ' ');
    if (g < count && words.FirstByte(g + 1) == '^') alternate = words.Entry(g + 1);
    keys[static_cast<std::size_t>(++pairs)] = words.Entry(g) + alternate;
  }
  state.listNeedsSort = false;
  SortNames(keys, pairs);

  int rebuilt = 0;
  for (int h = 1; h <= pairs; ++h) {
    const std::string& pair = keys[static_cast<std::size_t>(h)];
    words.Store(++rebuilt, std::string_view(pair).substr(0, WordList::kEntryLength));
    if (pair[WordList::kEntryLength] == '^') {
      words.Store(++rebuilt, std::string_view(pair).substr(WordList::kEntryLength));
    }
  }
  state.wordCount = static_cast<std::int16_t>(rebuilt);
}

}  // namespace travo
