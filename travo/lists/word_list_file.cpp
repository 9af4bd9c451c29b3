#include "travo/lists/word_list_file.h"

#include <algorithm>
#include <cstdint>
#include <string>

#include "context/system.h"
#include "formats/number_text.h"
#include "formats/trim.h"
#include "platform/file_system.h"
#include "travo/errors/error_handler.h"

namespace travo {

namespace {

constexpr std::size_t kBlockLength = 3000;

// Stores the records of a list file one at a time, applying the word-size
// filter and keeping an alternate only when its main word was kept. Without a
// list it only counts them.
class ListFileLoader {
 public:
  ListFileLoader(WordList* words, int wordSize, int capacity)
      : words_(words), wordSize_(wordSize), capacity_(capacity) {}

  // False once the list is full and the file holds another entry to store:
  // the rest of the file is not loaded.
  bool Take(std::string_view piece) {
    if (TrimTrailingBlanks(piece).empty()) return true;
    if (piece.front() == '^') {
      if (!keep_) return true;
    } else if (wordSize_ != 0 && static_cast<int>(piece.size()) != wordSize_) {
      keep_ = false;
      return true;
    }
    if (next_ > capacity_) {
      leftOut_ = true;
      return false;
    }
    if (words_ != nullptr) words_->Store(next_, piece);
    keep_ = true;
    ++next_;
    return true;
  }

  int Stored() const { return next_ - 1; }
  bool LeftOut() const { return leftOut_; }

 private:
  WordList* words_;
  int wordSize_;
  int capacity_;
  bool keep_ = false;
  bool leftOut_ = false;
  int next_ = 1;
};

// The start of a record that runs on past its block. What can matter of a
// record is its first 16 bytes (stored), whether it is longer than any word
// size (16), and whether it is all blanks; so its first 17 bytes stand for it,
// the 17th made non-blank when any byte after it is.
class RecordStart {
 public:
  static constexpr std::size_t kKept = 17;

  bool Empty() const { return kept_.empty(); }
  std::string_view Text() const { return kept_; }
  void Clear() { kept_.clear(); }

  void Append(std::string_view bytes) {
    const std::size_t room = kKept - kept_.size();
    kept_.append(bytes.substr(0, room));
    if (bytes.size() > room && kept_.back() == ' ') {
      const std::size_t later = bytes.find_first_not_of(' ', room);
      if (later != std::string_view::npos) kept_.back() = bytes[later];
    }
  }
  void AppendZeros(std::uint64_t count) {
    const std::size_t room = kKept - kept_.size();
    kept_.append(static_cast<std::size_t>(std::min<std::uint64_t>(count, room)), '\0');
    if (count > room && kept_.back() == ' ') kept_.back() = '\0';
  }

 private:
  std::string kept_;
};

// Cuts the blocks of a list file into records for the loader.
class RecordCutter {
 public:
  explicit RecordCutter(ListFileLoader& loader) : loader_(loader) {}

  // False once the loader wants no more.
  bool Take(const FileSystem::Block& block) {
    // Zeros hold no separator: they belong to the record under way.
    if (block.zeros > 0) pending_.AppendZeros(block.zeros);
    const std::string_view bytes = block.bytes;
    std::size_t start = 0;
    for (std::size_t cut = bytes.find(kListSeparator); cut != std::string_view::npos;
         cut = bytes.find(kListSeparator, start)) {
      const std::string_view piece = bytes.substr(start, cut - start);
      bool more = true;
      if (pending_.Empty()) {
        more = loader_.Take(piece);
      } else {
        pending_.Append(piece);
        more = loader_.Take(pending_.Text());
        pending_.Clear();
      }
      if (!more) return false;
      start = cut + 1;
    }
    pending_.Append(bytes.substr(start));
    return true;
  }

 private:
  ListFileLoader& loader_;
  RecordStart pending_;
};

}  // namespace

int ReadListFile(System& sys, std::string_view path, int wordSize) {
  bool leftOut = false;
  return ReadListFile(sys, path, wordSize, leftOut);
}

int ReadListFile(System& sys, std::string_view path, int wordSize, bool& leftOut) {
  const int capacity = static_cast<int>(RoundHalfEven(sys.state.wordCapacity));
  int stored = 0;
  leftOut = false;
  const int result = UnderErrorHandler(sys, [&] {
    // A retried read starts again from the first entry.
    ListFileLoader loader(&sys.words, wordSize, capacity);
    RecordCutter cutter(loader);
    const int read = sys.files.ReadBlocks(path, kBlockLength,
                                          [&](const FileSystem::Block& block) { return cutter.Take(block); });
    stored = loader.Stored();
    leftOut = loader.LeftOut();
    return read;
  });
  if (result != 0) {
    // A missing file or a drive that is not ready is an empty list. The
    // missing file is created, so that the list's name names a file; should
    // the folder refuse it, the empty list is all the same.
    if (result == error::kFileNotFound) sys.files.CreateNewFile(path);
    sys.state.lastError = 0;
    leftOut = false;
    return 0;
  }
  // Bytes after the last separator are no record.
  return stored;
}

bool ListFileHoldsMore(System& sys, std::string_view path, int count) {
  ListFileLoader counter(nullptr, 0, count);
  RecordCutter cutter(counter);
  // A file that cannot be read holds nothing this could lose.
  if (sys.files.ReadBlocks(path, kBlockLength,
                           [&](const FileSystem::Block& block) { return cutter.Take(block); }) != 0) {
    return false;
  }
  return counter.LeftOut();
}

int WriteListFile(System& sys, std::string_view path) {
  std::string bytes;
  SavedEntryRule rule;
  for (int i = 1; i <= sys.state.wordCount; ++i) {
    std::string entry = sys.words.Entry(i);
    std::string_view text = TrimTrailingBlanks(entry);
    if (!rule.Saves(text)) continue;
    bytes.append(text);
    bytes.push_back(kListSeparator);
  }
  return UnderErrorHandler(sys, [&] { return sys.files.ReplaceFile(path, bytes); });
}

}  // namespace travo
