#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace travo {

// A main entry and the entry after it when that one is its alternate: only
// the first "^" entry after a main entry belongs to its pair.
struct WordPair {
  std::string main;                      // the 16 bytes of the main entry
  std::optional<std::string> alternate;  // the 16 bytes of the "^" entry, its "^" included
};

// The one word list: entries of exactly 16 bytes at indices 0 to the capacity;
// index 0 is never used. Entries 1 to Count() are the list; those above it are
// outside the list whatever they hold.
class WordList {
 public:
  static constexpr int kEntryLength = 16;

  // Re-creates the list with indices 0 to `highestIndex`, every entry empty.
  // The count stays as it was: the caller sets it.
  void Create(int highestIndex);
  int HighestIndex() const { return static_cast<int>(entries_.size() / kEntryLength) - 1; }

  // The number of entries in use (wordCount).
  int Count() const { return wordCount_; }
  void SetCount(int count) { wordCount_ = static_cast<std::int16_t>(count); }

  // The 16 bytes of entry i (16 blanks outside the table).
  std::string Entry(int i) const;
  // Stores `text` padded with blanks or cut to 16 bytes.
  void Store(int i, std::string_view text);
  // The first byte of entry i (blank outside the table).
  char FirstByte(int i) const;

  // Whether entry i is an alternate: its first byte is "^".
  bool IsAlternate(int i) const { return FirstByte(i) == '^'; }
  // Entry i with its alternate, entry i + 1 when that lies in the list and is one.
  WordPair Pair(int i) const;

 private:
  bool Holds(int i) const { return i >= 0 && i <= HighestIndex(); }
  std::string entries_;
  std::int16_t wordCount_ = 0;
};

}  // namespace travo
