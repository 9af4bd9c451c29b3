#pragma once

#include <string_view>

namespace travo {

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

}  // namespace travo
