#include "context/word_list.h"

namespace travo {

void WordList::Create(int highestIndex) {
  entries_.assign(static_cast<std::size_t>(highestIndex + 1) * kEntryLength, ' ');
}

std::string WordList::Entry(int i) const {
  if (!Holds(i)) return std::string(kEntryLength, ' ');
  return entries_.substr(static_cast<std::size_t>(i) * kEntryLength, kEntryLength);
}

void WordList::Store(int i, std::string_view text) {
  if (!Holds(i)) return;
  std::string entry(text.substr(0, kEntryLength));
  entry.resize(kEntryLength, ' ');
  entries_.replace(static_cast<std::size_t>(i) * kEntryLength, kEntryLength, entry);
}

char WordList::FirstByte(int i) const {
  return Holds(i) ? entries_[static_cast<std::size_t>(i) * kEntryLength] : ' ';
}

WordPair WordList::Pair(int i) const {
  WordPair pair{Entry(i), std::nullopt};
  if (i + 1 <= Count() && IsAlternate(i + 1)) pair.alternate = Entry(i + 1);
  return pair;
}

}  // namespace travo
