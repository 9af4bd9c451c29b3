#include "exchange/anki_collection.h"

#include <memory>
#include <utility>
#include <vector>

#include "exchange/missing_library.h"

#ifdef TRAVO_HAVE_SQLITE3
#include "exchange/sqlite_library.h"
#endif
#ifdef TRAVO_HAVE_LIBZSTD
#include "exchange/zstd_library.h"
#endif

namespace travo {

bool LooksLikeSqlite(std::string_view bytes) {
  return bytes.substr(0, 16) == std::string_view("SQLite format 3\0", 16);
}

#ifdef TRAVO_HAVE_LIBZSTD

bool UnpackAnkiCollection(std::string_view packed, std::string& out, std::string& problem) {
  const ZstdLibrary zstd;
  if (!zstd.Failure().empty()) {
    problem = "is an Anki package of the newer kind (collection.anki21b), and " + zstd.Failure();
    return false;
  }
  // One allocation of the exact size where the frame says it, as Anki's do.
  const unsigned long long size = zstd.frameContentSize(packed.data(), packed.size());
  if (size != ZSTD_CONTENTSIZE_UNKNOWN && size != ZSTD_CONTENTSIZE_ERROR) {
    if (size > kLargestAnkiCollection) {
      problem = kAnkiTooLarge;
      return false;
    }
    out.assign(static_cast<std::size_t>(size), '\0');
    const std::size_t unpacked = zstd.decompress(out.data(), out.size(), packed.data(), packed.size());
    if (zstd.isError(unpacked) || unpacked != size) {
      problem = AnkiUnpackFailure(zstd.isError(unpacked) ? zstd.errorName(unpacked) : "shorter than it says");
      out.clear();
      return false;
    }
    return true;
  }
  const auto streamFree = [&zstd](ZSTD_DStream* open) { zstd.freeStream(open); };
  const std::unique_ptr<ZSTD_DStream, decltype(streamFree)> stream(zstd.createStream(), streamFree);
  if (!stream || zstd.isError(zstd.initStream(stream.get()))) {
    problem = "cannot unpack its collection (no memory)";
    return false;
  }
  std::string chunk(zstd.streamOutSize(), '\0');
  ZSTD_inBuffer input{packed.data(), packed.size(), 0};
  std::size_t left = 1;
  ZSTD_outBuffer output{chunk.data(), chunk.size(), 0};
  do {
    output = {chunk.data(), chunk.size(), 0};
    left = zstd.decompressStream(stream.get(), &output, &input);
    if (zstd.isError(left)) {
      problem = AnkiUnpackFailure(zstd.errorName(left));
      return false;
    }
    out.append(chunk.data(), output.pos);
    if (out.size() > kLargestAnkiCollection) {
      problem = kAnkiTooLarge;
      return false;
    }
  } while (input.pos < input.size || output.pos == output.size);
  if (left != 0) {
    problem = kAnkiEndsSoon;
    return false;
  }
  return true;
}

#else

bool UnpackAnkiCollection(std::string_view, std::string&, std::string& problem) {
  problem = MissingLibrary("an Anki package of the newer kind (collection.anki21b)", "libzstd");
  return false;
}

#endif

#ifdef TRAVO_HAVE_SQLITE3

namespace {

class Collection {
 public:
  // `bytes` must outlive the collection.
  Collection(std::string_view bytes, std::string& problem) {
    if (!sqlite_.Failure().empty()) {
      problem = "is an Anki collection, and " + sqlite_.Failure();
      return;
    }
    sqlite3* opened = nullptr;
    if (sqlite_.open(":memory:", &opened, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
      sqlite_.close(opened);
      problem = kAnkiNoMemory;
      return;
    }
    database_.reset(opened);
    // Nothing the file brings may run: no triggers, no views, no schema tricks.
    sqlite_.dbConfig(opened, SQLITE_DBCONFIG_DEFENSIVE, 1, nullptr);
    sqlite_.dbConfig(opened, SQLITE_DBCONFIG_TRUSTED_SCHEMA, 0, nullptr);
    sqlite_.dbConfig(opened, SQLITE_DBCONFIG_ENABLE_TRIGGER, 0, nullptr);
    sqlite_.dbConfig(opened, SQLITE_DBCONFIG_ENABLE_VIEW, 0, nullptr);
    auto* data = reinterpret_cast<unsigned char*>(const_cast<char*>(bytes.data()));
    const auto size = static_cast<sqlite3_int64>(bytes.size());
    if (sqlite_.deserialize(opened, "main", data, size, size, SQLITE_DESERIALIZE_READONLY) != SQLITE_OK) {
      problem = AnkiOpenFailure(sqlite_.errorText(opened));
      database_.reset();
      return;
    }
    // The pages are in memory already: a cache of them would copy the file.
    sqlite_.exec(opened, "PRAGMA cache_size = 16", nullptr, nullptr, nullptr);
  }

  bool Open() const { return database_ != nullptr; }

  std::string_view Column(sqlite3_stmt* statement, int column) const {
    const auto* text = sqlite_.columnText(statement, column);
    if (text == nullptr) return {};
    return {reinterpret_cast<const char*>(text),
            static_cast<std::size_t>(sqlite_.columnBytes(statement, column))};
  }
  int Int(sqlite3_stmt* statement, int column) const { return sqlite_.columnInt(statement, column); }
  long long Int64(sqlite3_stmt* statement, int column) const {
    return sqlite_.columnInt64(statement, column);
  }

  // Runs `sql`, calling `row` for each row. False (with `problem`) on an error.
  template <class Row>
  bool Each(const char* sql, Row row, std::string& problem) const {
    sqlite3_stmt* prepared = nullptr;
    if (sqlite_.prepare(database_.get(), sql, -1, &prepared, nullptr) != SQLITE_OK) {
      problem = Failure();
      sqlite_.finalize(prepared);
      return false;
    }
    const auto finalize = [this](sqlite3_stmt* open) { sqlite_.finalize(open); };
    const std::unique_ptr<sqlite3_stmt, decltype(finalize)> statement(prepared, finalize);
    for (;;) {
      const int step = sqlite_.step(prepared);
      if (step == SQLITE_DONE) return true;
      if (step != SQLITE_ROW) {
        problem = Failure();
        return false;
      }
      row(prepared);
    }
  }

  std::vector<std::string> Tables() const {
    std::vector<std::string> tables;
    std::string ignored;
    Each(
        kAnkiTablesSql, [&](sqlite3_stmt* row) { tables.emplace_back(Column(row, 0)); }, ignored);
    return tables;
  }

 private:
  std::string Failure() const { return AnkiQueryFailure(sqlite_.errorText(database_.get())); }
  struct DatabaseClose {
    const SqliteLibrary* sqlite;
    void operator()(sqlite3* database) const { sqlite->close(database); }
  };
  // Declared first: the database closes before the library goes.
  SqliteLibrary sqlite_;
  std::unique_ptr<sqlite3, DatabaseClose> database_{nullptr, DatabaseClose{&sqlite_}};
};

}  // namespace

void ReadAnkiCollection(std::string_view bytes, const AnkiChoice& choice, CardDeck& deck) {
  std::string problem;
  const Collection collection(bytes, problem);
  if (!collection.Open()) {
    deck.failure = problem;
    return;
  }
  AnkiNotes notes(choice);
  const AnkiQueries queries = AnkiQueriesFor(collection.Tables());
  const bool read =
      collection.Each(
          queries.noteTypes,
          [&](sqlite3_stmt* row) { notes.NoteType(collection.Int64(row, 0), collection.Column(row, 1)); },
          problem) &&
      collection.Each(
          queries.fields,
          [&](sqlite3_stmt* row) {
            notes.Field(collection.Int64(row, 0), collection.Int(row, 1), collection.Column(row, 2));
          },
          problem) &&
      collection.Each(
          queries.decks,
          [&](sqlite3_stmt* row) { notes.Deck(collection.Int64(row, 0), collection.Column(row, 1)); },
          problem);
  if (!read) {
    deck.failure = problem;
    return;
  }
  if (!notes.HasChosenDeck(deck)) return;
  const bool noted =
      collection.Each(
          kAnkiCardsSql,
          [&](sqlite3_stmt* row) {
            notes.Card(collection.Int64(row, 0), collection.Int(row, 1), collection.Int64(row, 2));
          },
          problem) &&
      collection.Each(
          kAnkiNotesSql,
          [&](sqlite3_stmt* row) {
            notes.Note(collection.Int64(row, 0), collection.Column(row, 1), collection.Int64(row, 2), deck);
          },
          problem);
  if (!noted) {
    deck.failure = problem;
    deck.cards.clear();
    return;
  }
  notes.Finish(deck);
}

#else

void ReadAnkiCollection(std::string_view, const AnkiChoice&, CardDeck& deck) {
  deck.failure = MissingLibrary("an Anki collection", "libsqlite3");
}

#endif

void ReadAnkiMember(std::string_view name, std::string_view bytes, const AnkiChoice& choice, CardDeck& deck) {
  std::string unpacked;
  if (name == kAnkiPacked) {
    if (!UnpackAnkiCollection(bytes, unpacked, deck.failure)) return;
    bytes = unpacked;
  }
  if (!LooksLikeSqlite(bytes)) {
    deck.failure = AnkiNotSqlite(name);
    return;
  }
  ReadAnkiCollection(bytes, choice, deck);
}

}  // namespace travo
