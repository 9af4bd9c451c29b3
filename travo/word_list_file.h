#pragma once

#include <string_view>

namespace travo {

struct System;

// The list file: each entry's text without its trailing blanks, followed by a
// byte of value 1. No header, no line ends, no count.
inline constexpr char kListSeparator = '\x01';

// Whether an entry, its trailing blanks removed, is one Save List writes on
// its own: empty entries and entries that begin with a blank or a byte 0 are
// left out.
inline bool IsSavedEntry(std::string_view text) {
  return !text.empty() && text.front() != ' ' && text.front() != '\0';
}

// Which entries Save List writes, asked entry by entry in list order (trailing
// blanks removed). An alternate goes with the entry it belongs to: left out
// with it, since written after the word before it, it would belong to that
// word once the file is read again. A "^" entry before any other entry
// belongs to none and is written as it stands.
class SavedEntryRule {
 public:
  bool Saves(std::string_view text) {
    if (!text.empty() && text.front() == '^') return ownerSaved_;
    ownerSaved_ = IsSavedEntry(text);
    return ownerSaved_;
  }

 private:
  bool ownerSaved_ = true;
};

// Reads the list file at `path` into entries 1, 2, ... of a cleared word list
// and returns how many were stored. `wordSize` 1 to 16 loads only main words
// of that many bytes (with their alternates); 0 loads everything. A missing
// file is created empty (never over a name that exists in any form); it and a
// drive that is not ready load nothing.
int ReadListFile(System& sys, std::string_view path, int wordSize);
// The same; `leftOut` tells whether the list filled up with entries of the
// file still to store, which are not loaded.
int ReadListFile(System& sys, std::string_view path, int wordSize, bool& leftOut);

// Whether loading the whole file at `path` would store more than `count`
// entries; false for a file that cannot be read. Reads it in blocks, through
// no error handler.
bool ListFileHoldsMore(System& sys, std::string_view path, int count);

// Replaces the file at `path` with entries 1 to wordCount, skipping the empty
// ones. Returns 0, or the error number the error handler went on past (the
// old file is then left whole).
int WriteListFile(System& sys, std::string_view path);

}  // namespace travo
