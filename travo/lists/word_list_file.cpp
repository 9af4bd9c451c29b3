#include "travo/lists/word_list_file.h"

#include "context/system.h"
#include "formats/number_text.h"
#include "platform/file_system.h"
#include "travo/errors/error_handler.h"

namespace travo {

namespace {

// A retried read starts again from the first entry.
ListFileReader LoaderInto(WordList& words, int wordSize, int capacity) {
  int next = 1;
  return ListFileReader(wordSize, capacity, [&words, next](const ListFileEntry& entry) mutable {
    words.Store(next++, entry.text);
  });
}

int ReadBlocksInto(System& sys, std::string_view path, ListFileReader& reader) {
  return sys.files.ReadBlocks(path, kListBlockLength, [&](const FileSystem::Block& block) {
    return reader.Take(block.bytes, block.zeros);
  });
}

}  // namespace

int ReadListFile(System& sys, std::string_view path, int wordSize, bool& leftOut) {
  const int capacity = static_cast<int>(RoundHalfEven(sys.state.wordCapacity));
  int stored = 0;
  leftOut = false;
  const int result = UnderErrorHandler(sys, [&] {
    ListFileReader reader = LoaderInto(sys.words, wordSize, capacity);
    const int read = ReadBlocksInto(sys, path, reader);
    stored = reader.Stored();
    leftOut = reader.LeftOut();
    return read;
  });
  if (result != 0) {
    // A missing file or a drive that is not ready is an empty list. The
    // missing file is created, so that the list's name names a file; should
    // the folder refuse it, the empty list is all the same.
    if (result == error::kFileNotFound) sys.files.CreateNewFile(path);
    leftOut = false;
    return 0;
  }
  // Bytes after the last separator are no record.
  return stored;
}

bool ListFileHoldsMore(System& sys, std::string_view path, int count) {
  ListFileReader counter(0, count, nullptr);
  // A file that cannot be read holds nothing this could lose.
  if (ReadBlocksInto(sys, path, counter) != 0) return false;
  return counter.LeftOut();
}

namespace {

ListFileWriter WriterOfTheList(System& sys) {
  ListFileWriter writer;
  for (int i = 1; i <= sys.words.Count(); ++i) writer.Add(sys.words.Entry(i));
  return writer;
}

}  // namespace

int WriteListFile(System& sys, std::string_view path) {
  const ListFileWriter writer = WriterOfTheList(sys);
  return UnderErrorHandler(sys, [&] { return sys.files.ReplaceFile(path, writer.Bytes()); });
}

int WriteNewListFile(System& sys, std::string_view path, bool& appeared) {
  const ListFileWriter writer = WriterOfTheList(sys);
  appeared = false;
  // The name taken meanwhile is no error: the caller asks about it.
  return UnderErrorHandler(sys, [&] {
    const int result = sys.files.PlaceNewFile(path, writer.Bytes());
    appeared = result == error::kFileAlreadyExists;
    return appeared ? error::kNone : result;
  });
}

}  // namespace travo
