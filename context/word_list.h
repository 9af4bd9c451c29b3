#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace travo {

// The one word list: entries of exactly 16 bytes at indices 0 to the capacity;
// index 0 is never used.
class WordList {
 public:
  static constexpr int kEntryLength = 16;

  // Re-creates the list with indices 0 to `highestIndex`, every entry empty.
  void Create(int highestIndex);
  int HighestIndex() const { return static_cast<int>(entries_.size() / kEntryLength) - 1; }

  // The 16 bytes of entry i (16 blanks outside the table).
  std::string Entry(int i) const;
  // Stores `text` padded with blanks or cut to 16 bytes.
  void Store(int i, std::string_view text);
  // The first byte of entry i (blank outside the table).
  char FirstByte(int i) const;

 private:
  bool Holds(int i) const { return i >= 0 && i <= HighestIndex(); }
  std::string entries_;
};

}  // namespace travo
