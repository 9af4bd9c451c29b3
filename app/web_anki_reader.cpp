// The page's reader of Anki collections: SQLite and zstd's decompressor,
// built for WebAssembly from Debian's sources into a module of its own that
// the page loads at the first Anki package chosen. The page unzips the
// package; this unpacks and queries the collection and makes the cards by
// travo import's own rules, handed back as a page deck.
#include <emscripten.h>
#include <zstd.h>

#include <memory>
#include <sqlite3.h>
#include <string>
#include <string_view>
#include <vector>

#include "exchange/anki_notes.h"
#include "exchange/page_deck.h"

// clang-format off
EM_JS(void, travo_anki_deck_done, (const char* text, int size), {
  Module.deckDone(HEAPU8.slice(text, text + size));
});
// clang-format on

namespace travo {
namespace {

struct StreamFree {
  void operator()(ZSTD_DStream* stream) const { ZSTD_freeDStream(stream); }
};

// As travo import unpacks collection.anki21b: at the size its frame gives,
// or streamed where the frame does not say.
bool Unpack(std::string_view packed, std::string& out, std::string& problem) {
  const unsigned long long size = ZSTD_getFrameContentSize(packed.data(), packed.size());
  if (size != ZSTD_CONTENTSIZE_UNKNOWN && size != ZSTD_CONTENTSIZE_ERROR) {
    if (size > kLargestAnkiCollection) {
      problem = kAnkiTooLarge;
      return false;
    }
    out.assign(static_cast<std::size_t>(size), '\0');
    const std::size_t unpacked = ZSTD_decompress(out.data(), out.size(), packed.data(), packed.size());
    if (ZSTD_isError(unpacked) || unpacked != size) {
      problem =
          AnkiUnpackFailure(ZSTD_isError(unpacked) ? ZSTD_getErrorName(unpacked) : "shorter than it says");
      out.clear();
      return false;
    }
    return true;
  }
  const std::unique_ptr<ZSTD_DStream, StreamFree> stream(ZSTD_createDStream());
  if (!stream || ZSTD_isError(ZSTD_initDStream(stream.get()))) {
    problem = "cannot unpack its collection (no memory)";
    return false;
  }
  std::string chunk(ZSTD_DStreamOutSize(), '\0');
  ZSTD_inBuffer input{packed.data(), packed.size(), 0};
  std::size_t left = 1;
  ZSTD_outBuffer output{chunk.data(), chunk.size(), 0};
  do {
    output = {chunk.data(), chunk.size(), 0};
    left = ZSTD_decompressStream(stream.get(), &output, &input);
    if (ZSTD_isError(left)) {
      problem = AnkiUnpackFailure(ZSTD_getErrorName(left));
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

struct DatabaseClose {
  void operator()(sqlite3* database) const { sqlite3_close(database); }
};
struct StatementFinalize {
  void operator()(sqlite3_stmt* statement) const { sqlite3_finalize(statement); }
};

std::string_view Column(sqlite3_stmt* statement, int column) {
  const auto* text = sqlite3_column_text(statement, column);
  if (text == nullptr) return {};
  return {reinterpret_cast<const char*>(text),
          static_cast<std::size_t>(sqlite3_column_bytes(statement, column))};
}

// Runs `sql`, calling `row` for each row; false, with `problem`, on an error.
template <class Row>
bool Each(sqlite3* database, const char* sql, Row row, std::string& problem) {
  sqlite3_stmt* prepared = nullptr;
  if (sqlite3_prepare_v2(database, sql, -1, &prepared, nullptr) != SQLITE_OK) {
    problem = AnkiQueryFailure(sqlite3_errmsg(database));
    sqlite3_finalize(prepared);
    return false;
  }
  const std::unique_ptr<sqlite3_stmt, StatementFinalize> statement(prepared);
  for (;;) {
    const int step = sqlite3_step(prepared);
    if (step == SQLITE_DONE) return true;
    if (step != SQLITE_ROW) {
      problem = AnkiQueryFailure(sqlite3_errmsg(database));
      return false;
    }
    row(prepared);
  }
}

// `bytes` must outlive the reading.
void ReadCollection(std::string_view bytes, const AnkiChoice& choice, CardDeck& deck) {
  sqlite3* opened = nullptr;
  if (sqlite3_open_v2(":memory:", &opened, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
    sqlite3_close(opened);
    deck.failure = kAnkiNoMemory;
    return;
  }
  const std::unique_ptr<sqlite3, DatabaseClose> database(opened);
  // Nothing the file brings may run: no triggers, no views, no schema tricks.
  sqlite3_db_config(opened, SQLITE_DBCONFIG_DEFENSIVE, 1, nullptr);
  sqlite3_db_config(opened, SQLITE_DBCONFIG_TRUSTED_SCHEMA, 0, nullptr);
  sqlite3_db_config(opened, SQLITE_DBCONFIG_ENABLE_TRIGGER, 0, nullptr);
  sqlite3_db_config(opened, SQLITE_DBCONFIG_ENABLE_VIEW, 0, nullptr);
  // Read-only: SQLite does not write to the bytes.
  auto* data = reinterpret_cast<unsigned char*>(const_cast<char*>(bytes.data()));
  const auto size = static_cast<sqlite3_int64>(bytes.size());
  if (sqlite3_deserialize(opened, "main", data, size, size, SQLITE_DESERIALIZE_READONLY) != SQLITE_OK) {
    deck.failure = AnkiOpenFailure(sqlite3_errmsg(opened));
    return;
  }
  sqlite3_exec(opened, "PRAGMA cache_size = 16", nullptr, nullptr, nullptr);

  std::string problem;
  std::vector<std::string> tables;
  Each(
      opened, kAnkiTablesSql, [&](sqlite3_stmt* row) { tables.emplace_back(Column(row, 0)); }, problem);
  problem.clear();
  AnkiNotes notes(choice);
  const AnkiQueries queries = AnkiQueriesFor(tables);
  const bool read =
      Each(
          opened, queries.noteTypes,
          [&](sqlite3_stmt* row) { notes.NoteType(sqlite3_column_int64(row, 0), Column(row, 1)); },
          problem) &&
      Each(
          opened, queries.fields,
          [&](sqlite3_stmt* row) {
            notes.Field(sqlite3_column_int64(row, 0), sqlite3_column_int(row, 1), Column(row, 2));
          },
          problem) &&
      Each(
          opened, queries.decks,
          [&](sqlite3_stmt* row) { notes.Deck(sqlite3_column_int64(row, 0), Column(row, 1)); }, problem);
  if (!read) {
    deck.failure = problem;
    return;
  }
  if (!notes.HasChosenDeck(deck)) return;
  const bool noted =
      Each(
          opened, kAnkiCardsSql,
          [&](sqlite3_stmt* row) {
            notes.Card(sqlite3_column_int64(row, 0), sqlite3_column_int(row, 1),
                       sqlite3_column_int64(row, 2));
          },
          problem) &&
      Each(
          opened, kAnkiNotesSql,
          [&](sqlite3_stmt* row) {
            notes.Note(sqlite3_column_int64(row, 0), Column(row, 1), sqlite3_column_int64(row, 2), deck);
          },
          problem);
  if (!noted) {
    deck.failure = problem;
    deck.cards.clear();
    return;
  }
  notes.Finish(deck);
}

std::vector<std::string> CommaList(std::string_view text) {
  std::vector<std::string> items;
  while (!text.empty()) {
    const std::size_t comma = text.find(',');
    items.emplace_back(text.substr(0, comma));
    if (comma == std::string_view::npos) break;
    text.remove_prefix(comma + 1);
  }
  return items;
}

}  // namespace
}  // namespace travo

// The collection `member` of a package, `size` bytes at `bytes`, read with
// the choice of fields ("Front,Back", or empty) and of a deck (or empty). The
// page deck goes to Module.deckDone.
extern "C" EMSCRIPTEN_KEEPALIVE void travo_anki_deck(const char* bytes, int size, const char* member,
                                                     const char* fields, const char* deckName) {
  using namespace travo;
  std::string_view collection(bytes, static_cast<std::size_t>(size));
  const AnkiChoice choice{CommaList(fields), deckName};
  CardDeck deck = AnkiDeck();
  std::string unpacked;
  if (std::string_view(member) == kAnkiPacked) {
    Unpack(collection, unpacked, deck.failure);
    collection = unpacked;
  }
  if (deck.failure.empty()) {
    if (collection.substr(0, 16) != std::string_view("SQLite format 3\0", 16)) {
      deck.failure = AnkiNotSqlite(member);
    } else {
      ReadCollection(collection, choice, deck);
    }
  }
  const std::string text = PageDeckText("anki", deck);
  travo_anki_deck_done(text.data(), static_cast<int>(text.size()));
}
