#include "travo/word_list_file.h"

#include <string>

#include "sub1/number_text.h"
#include "sub1/trim.h"
#include "travo/error_handler.h"
#include "context/system.h"

namespace travo {

namespace {

constexpr std::size_t kBlockLength = 3000;

// Stores the records of a list file one at a time, applying the word-size
// filter and keeping an alternate only when its main word was kept.
class ListFileLoader {
 public:
  ListFileLoader(System& sys, int wordSize)
      : sys_(sys),
        wordSize_(wordSize),
        capacity_(static_cast<int>(RoundHalfEven(sys.state.wordCapacity))) {}

  // False once the list is full: the rest of the file is ignored.
  bool Take(std::string_view piece) {
    if (next_ > capacity_) return false;
    if (TrimTrailingBlanks(piece).empty()) return true;
    if (piece.front() == '^') {
      if (!keep_) return true;
    } else if (wordSize_ != 0 && static_cast<int>(piece.size()) != wordSize_) {
      keep_ = false;
      return true;
    }
    sys_.words.Store(next_, piece);
    keep_ = true;
    ++next_;
    return next_ <= capacity_;
  }

  int Stored() const { return next_ - 1; }

 private:
  System& sys_;
  int wordSize_;
  int capacity_;
  bool keep_ = false;
  int next_ = 1;
};

}  // namespace

int ReadListFile(System& sys, std::string_view path, int wordSize) {
  std::string bytes;
  int result = UnderErrorHandler(sys, [&] { return sys.files.ReadFile(path, bytes); });
  if (result != 0) {
    // A missing file or a drive that is not ready is an empty list.
    sys.state.lastError = 0;
    return 0;
  }

  ListFileLoader loader(sys, wordSize);
  std::string pending;
  const std::size_t length = bytes.size();
  std::size_t position = 0;  // 0-based start of the next block
  while (position < length) {
    // The last block takes the rest, so it may hold one byte more than the others.
    std::size_t blockLength = length - position > kBlockLength + 1 ? kBlockLength : length - position;
    std::string_view block(bytes.data() + position, blockLength);
    std::size_t start = 0;
    for (std::size_t cut = block.find(kListSeparator); cut != std::string_view::npos;
         cut = block.find(kListSeparator, start)) {
      std::string_view piece = block.substr(start, cut - start);
      bool more = true;
      if (!pending.empty()) {
        pending.append(piece);
        more = loader.Take(pending);
        pending.clear();
      } else {
        more = loader.Take(piece);
      }
      if (!more) return loader.Stored();
      start = cut + 1;
    }
    // A record longer than a block keeps growing until its separator comes.
    pending.append(block.substr(start));
    position += blockLength;
  }
  return loader.Stored();
}

int WriteListFile(System& sys, std::string_view path) {
  std::string bytes;
  for (int i = 1; i <= sys.state.wordCount; ++i) {
    std::string entry = sys.words.Entry(i);
    std::string_view text = TrimTrailingBlanks(entry);
    if (text.empty() || text.front() == ' ' || text.front() == '\0') continue;
    bytes.append(text);
    bytes.push_back(kListSeparator);
  }
  return UnderErrorHandler(sys, [&] { return sys.files.ReplaceFile(path, bytes); });
}

}  // namespace travo
