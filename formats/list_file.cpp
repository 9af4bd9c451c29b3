#include "formats/list_file.h"

#include <algorithm>
#include <limits>
#include <utility>

#include "formats/trim.h"

namespace travo {

namespace {

constexpr std::size_t kKeptOfLongRecord = kListEntryLength + 1;

}  // namespace

ListFileReader::ListFileReader(int wordSize, int capacity, EntrySink sink)
    : wordSize_(wordSize), capacity_(capacity), sink_(std::move(sink)) {}

bool ListFileReader::Take(std::string_view bytes, std::uint64_t zeros) {
  // Zeros hold no separator: they belong to the record under way.
  if (zeros > 0) KeepZeros(zeros);
  std::size_t start = 0;
  for (std::size_t cut = bytes.find(kListSeparator); cut != std::string_view::npos;
       cut = bytes.find(kListSeparator, start)) {
    const std::string_view piece = bytes.substr(start, cut - start);
    bool more = true;
    if (pending_.empty()) {
      more = TakeRecord(piece);
    } else {
      KeepStart(piece);
      more = TakeRecord(pending_);
      pending_.clear();
    }
    if (!more) return false;
    start = cut + 1;
  }
  KeepStart(bytes.substr(start));
  return true;
}

bool ListFileReader::TakeRecord(std::string_view record) {
  if (TrimTrailingBlanks(record).empty()) return true;
  if (record.front() == '^') {
    if (!keep_) {
      ++droppedAlternates_;
      return true;
    }
  } else if (wordSize_ != 0 && static_cast<int>(record.size()) != wordSize_) {
    keep_ = false;
    return true;
  }
  if (stored_ >= capacity_) {
    leftOut_ = true;
    return false;
  }
  const std::string_view text = record.substr(0, kListEntryLength);
  const bool saved = savedRule_.Saves(TrimTrailingBlanks(text));
  if (sink_) sink_(ListFileEntry{text, saved});
  keep_ = true;
  ++stored_;
  return true;
}

void ListFileReader::KeepStart(std::string_view bytes) {
  const std::size_t room = kKeptOfLongRecord - pending_.size();
  pending_.append(bytes.substr(0, room));
  if (bytes.size() > room && pending_.back() == ' ') {
    const std::size_t later = bytes.find_first_not_of(' ', room);
    if (later != std::string_view::npos) pending_.back() = bytes[later];
  }
}

void ListFileReader::KeepZeros(std::uint64_t count) {
  const std::size_t room = kKeptOfLongRecord - pending_.size();
  pending_.append(static_cast<std::size_t>(std::min<std::uint64_t>(count, room)), '\0');
  if (count > room && pending_.back() == ' ') pending_.back() = '\0';
}

std::vector<StoredListEntry> ReadListFileBytes(std::string_view bytes, int wordSize) {
  std::vector<StoredListEntry> entries;
  ListFileReader reader(wordSize, std::numeric_limits<int>::max(), [&](const ListFileEntry& entry) {
    entries.push_back({std::string(entry.text), entry.saved});
  });
  for (std::size_t start = 0; start < bytes.size(); start += kListBlockLength) {
    reader.Take(bytes.substr(start, kListBlockLength));
  }
  return entries;
}

void ListFileWriter::Add(std::string_view entry) {
  const std::string_view text = TrimTrailingBlanks(entry);
  if (!rule_.Saves(text)) return;
  bytes_.append(text);
  bytes_.push_back(kListSeparator);
}

}  // namespace travo
