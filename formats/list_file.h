#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace travo {

// The list file: each entry's text without its trailing blanks, followed by a
// byte of value 1. No header, no line ends, no count.
inline constexpr char kListSeparator = '\x01';
// An entry is stored in this many bytes, padded with blanks or cut.
inline constexpr std::size_t kListEntryLength = 16;
// The most entries a word list holds, however much memory there is.
inline constexpr int kListCapacity = 5000;
// The trainer reads a list file in blocks of this many bytes, never whole.
inline constexpr std::size_t kListBlockLength = 3000;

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

// One entry the trainer loads from a list file.
struct ListFileEntry {
  // The record's first 16 bytes, not padded.
  std::string_view text;
  // Whether Save List would write it back (the saved-entry rule on its text
  // without trailing blanks).
  bool saved = false;
};

// Cuts the bytes of a list file, block by block, into the entries a load
// stores: a record whose text is only blanks is skipped; with a word size of
// 1 to 16 only main words of that many bytes (as the file holds them) are
// stored, each with the "^" records that follow it; a "^" record with no
// stored word before it is dropped. Bytes after the last separator are no
// record. The result does not depend on where the blocks are cut.
class ListFileReader {
 public:
  // Called for each stored entry, in file order; the text lives only for the call.
  using EntrySink = std::function<void(const ListFileEntry& entry)>;
  // Entries beyond `capacity` are not stored; a null sink only counts.
  ListFileReader(int wordSize, int capacity, EntrySink sink);

  // Takes the file's next bytes: `zeros` bytes of value 0, then `bytes`.
  // False once the list is full and the file holds another entry to store;
  // the rest need not be read.
  bool Take(std::string_view bytes, std::uint64_t zeros = 0);

  int Stored() const { return stored_; }
  // Whether the file held an entry to store beyond the capacity.
  bool LeftOut() const { return leftOut_; }
  // The "^" records dropped because no stored word stood before them.
  int DroppedAlternates() const { return droppedAlternates_; }

 private:
  bool TakeRecord(std::string_view record);

  // What can matter of a record is its first 16 bytes (stored), whether it
  // is longer than any word size, and whether it is all blanks; so of a record
  // that runs on past its block its first 17 bytes stand for it, the 17th
  // made non-blank when any byte after it is.
  void KeepStart(std::string_view bytes);
  void KeepZeros(std::uint64_t count);

  int wordSize_;
  int capacity_;
  EntrySink sink_;
  SavedEntryRule savedRule_;
  std::string pending_;
  bool keep_ = false;
  bool leftOut_ = false;
  int stored_ = 0;
  int droppedAlternates_ = 0;
};

// The entries a load of every length stores from a whole file's bytes, read
// in the trainer's blocks, each with whether Save List would write it back.
struct StoredListEntry {
  std::string text;
  bool saved = false;
};
std::vector<StoredListEntry> ReadListFileBytes(std::string_view bytes, int wordSize = 0);

// The bytes Save List writes, built entry by entry in list order.
class ListFileWriter {
 public:
  // `entry` as stored (trailing blanks are not written).
  void Add(std::string_view entry);
  const std::string& Bytes() const { return bytes_; }

 private:
  SavedEntryRule rule_;
  std::string bytes_;
};

}  // namespace travo
