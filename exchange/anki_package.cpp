#include "exchange/anki_package.h"

#include <algorithm>
#include <map>
#include <memory>
#include <unordered_map>
#include <utility>

#include "exchange/missing_library.h"
#include "exchange/zip_archive.h"
#include "platform/ascii_case.h"

#ifdef TRAVO_HAVE_SQLITE3
#include "exchange/sqlite_library.h"
#endif
#ifdef TRAVO_HAVE_LIBZSTD
#include "exchange/zstd_library.h"
#endif

namespace travo {

namespace {

// A collection of 5000 notes takes a few megabytes; a package that unpacks
// to far more is no vocabulary.
constexpr std::size_t kLargestCollection = 256 * 1024 * 1024;
constexpr std::size_t kDecksNamed = 10;
constexpr char kFieldSeparator = '\x1F';

// The newest first: a package with collection.anki21b keeps in
// collection.anki2 only a note that asks for a newer Anki.
constexpr std::string_view kCollections[] = {"collection.anki21b", "collection.anki21", "collection.anki2"};

bool SameDeck(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(),
                                            [](char x, char y) { return UpperAscii(x) == UpperAscii(y); });
}

// `deck` or one of its subdecks ("French::Verbs" is in "French").
bool InDeck(std::string_view name, std::string_view deck) {
  return SameDeck(name, deck) ||
         (name.size() > deck.size() + 2 && SameDeck(name.substr(0, deck.size()), deck) &&
          name.substr(deck.size(), 2) == "::");
}

std::vector<std::string> SplitFields(std::string_view text) {
  std::vector<std::string> fields;
  for (;;) {
    const std::size_t cut = text.find(kFieldSeparator);
    fields.push_back(WithoutCloze(text.substr(0, cut)));
    if (cut == std::string_view::npos) return fields;
    text.remove_prefix(cut + 1);
  }
}

std::string Quoted(std::string_view text) { return "\"" + std::string(text) + "\""; }

#ifdef TRAVO_HAVE_LIBZSTD

bool Unpack(std::string_view packed, std::string& out, std::string& problem) {
  const ZstdLibrary zstd;
  if (!zstd.Failure().empty()) {
    problem = "is an Anki package of the newer kind (collection.anki21b), and " + zstd.Failure();
    return false;
  }
  // One allocation of the exact size where the frame says it, as Anki's do.
  const unsigned long long size = zstd.frameContentSize(packed.data(), packed.size());
  if (size != ZSTD_CONTENTSIZE_UNKNOWN && size != ZSTD_CONTENTSIZE_ERROR) {
    if (size > kLargestCollection) {
      problem = "holds a collection that unpacks to more than any word list needs";
      return false;
    }
    out.assign(static_cast<std::size_t>(size), '\0');
    const std::size_t unpacked = zstd.decompress(out.data(), out.size(), packed.data(), packed.size());
    if (zstd.isError(unpacked) || unpacked != size) {
      problem = std::string("has a damaged collection.anki21b (") +
                (zstd.isError(unpacked) ? zstd.errorName(unpacked) : "shorter than it says") + ")";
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
      problem = std::string("has a damaged collection.anki21b (") + zstd.errorName(left) + ")";
      return false;
    }
    out.append(chunk.data(), output.pos);
    if (out.size() > kLargestCollection) {
      problem = "holds a collection that unpacks to more than any word list needs";
      return false;
    }
  } while (input.pos < input.size || output.pos == output.size);
  if (left != 0) {
    problem = "has a collection.anki21b that ends too soon";
    return false;
  }
  return true;
}

#else

bool Unpack(std::string_view, std::string&, std::string& problem) {
  problem = MissingLibrary("an Anki package of the newer kind (collection.anki21b)", "libzstd");
  return false;
}

#endif

#ifdef TRAVO_HAVE_SQLITE3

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
      problem = "cannot be read: SQLite has no memory";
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
      problem = std::string("has a collection SQLite cannot open (") + sqlite_.errorText(opened) + ")";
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

  bool HasTable(std::string_view name) const {
    bool found = false;
    std::string ignored;
    Each(
        "SELECT name FROM sqlite_master WHERE type = 'table'",
        [&](sqlite3_stmt* row) { found = found || Column(row, 0) == name; }, ignored);
    return found;
  }

 private:
  std::string Failure() const {
    return std::string("has a collection that is not one of Anki's (") + sqlite_.errorText(database_.get()) +
           ")";
  }
  struct DatabaseClose {
    const SqliteLibrary* sqlite;
    void operator()(sqlite3* database) const { sqlite->close(database); }
  };
  // Declared first: the database closes before the library goes.
  SqliteLibrary sqlite_;
  std::unique_ptr<sqlite3, DatabaseClose> database_{nullptr, DatabaseClose{&sqlite_}};
};

struct NoteType {
  std::string name;
  std::vector<std::string> fields;  // by ord
};

bool ReadNoteTypes(const Collection& collection, std::map<long long, NoteType>& types, std::string& problem) {
  const bool separateTables = collection.HasTable("notetypes") && collection.HasTable("fields");
  const char* typesSql = separateTables
                             ? "SELECT id, name FROM notetypes"
                             : "SELECT key, json_extract(value, '$.name') FROM col, json_each(col.models)";
  const char* fieldsSql =
      separateTables ? "SELECT ntid, ord, name FROM fields ORDER BY ntid, ord"
                     : "SELECT m.key, json_extract(f.value, '$.ord'), json_extract(f.value, '$.name') "
                       "FROM col, json_each(col.models) AS m, json_each(m.value, '$.flds') AS f";
  return collection.Each(
             typesSql,
             [&](sqlite3_stmt* row) {
               types[collection.Int64(row, 0)].name = std::string(collection.Column(row, 1));
             },
             problem) &&
         collection.Each(
             fieldsSql,
             [&](sqlite3_stmt* row) {
               const int ord = collection.Int(row, 1);
               if (ord < 0 || ord > 1000) return;
               std::vector<std::string>& fields = types[collection.Int64(row, 0)].fields;
               if (fields.size() <= static_cast<std::size_t>(ord))
                 fields.resize(static_cast<std::size_t>(ord) + 1);
               fields[static_cast<std::size_t>(ord)] = std::string(collection.Column(row, 2));
             },
             problem);
}

bool ReadDecks(const Collection& collection, std::map<long long, std::string>& decks, std::string& problem) {
  const char* sql = collection.HasTable("decks") ? "SELECT id, name FROM decks"
                                                 : "SELECT key, json_extract(value, '$.name') FROM col, "
                                                   "json_each(col.decks)";
  return collection.Each(
      sql,
      [&](sqlite3_stmt* row) {
        std::string name(collection.Column(row, 1));
        // The newer collections part a deck's levels with U+001F.
        for (std::size_t at = name.find(kFieldSeparator); at != std::string::npos;
             at = name.find(kFieldSeparator, at)) {
          name.replace(at, 1, "::");
        }
        decks[collection.Int64(row, 0)] = name;
      },
      problem);
}

void ReadCollection(std::string_view bytes, const AnkiChoice& choice, CardDeck& deck) {
  std::string problem;
  const Collection collection(bytes, problem);
  if (!collection.Open()) {
    deck.failure = problem;
    return;
  }
  std::map<long long, NoteType> types;
  std::map<long long, std::string> decks;
  if (!ReadNoteTypes(collection, types, problem) || !ReadDecks(collection, decks, problem)) {
    deck.failure = problem;
    return;
  }
  if (!choice.deck.empty() && std::none_of(decks.begin(), decks.end(), [&](const auto& named) {
        return InDeck(named.second, choice.deck);
      })) {
    std::string names;
    for (const auto& [id, name] : decks) names += (names.empty() ? "" : ", ") + Quoted(name);
    deck.failure = "has no deck " + Quoted(choice.deck) + "; its decks are " + names;
    deck.failureOfUsage = true;
    return;
  }
  // A note's deck is its first card's. One pass over the cards: a file
  // without Anki's index on them costs no search for each note.
  std::unordered_map<long long, std::pair<int, long long>> firstCards;  // note: its card's ord, deck
  if (!collection.Each(
          "SELECT nid, ord, did FROM cards",
          [&](sqlite3_stmt* row) {
            const std::pair<int, long long> card = {collection.Int(row, 1), collection.Int64(row, 2)};
            const auto [at, added] = firstCards.emplace(collection.Int64(row, 0), card);
            if (!added && card.first < at->second.first) at->second = card;
          },
          problem)) {
    deck.failure = problem;
    return;
  }
  std::map<std::string, int> notesByDeck;
  std::map<std::string, int> lackingByType;  // --fields a note type does not have
  int number = 0;
  const bool read = collection.Each(
      "SELECT mid, flds, id FROM notes ORDER BY id",
      [&](sqlite3_stmt* row) {
        ++number;
        const auto card = firstCards.find(collection.Int64(row, 2));
        const auto deckName = card == firstCards.end() ? decks.end() : decks.find(card->second.second);
        const std::string inDeck = deckName == decks.end() ? "" : deckName->second;
        if (!choice.deck.empty() && !InDeck(inDeck, choice.deck)) return;
        std::vector<std::string> fields = SplitFields(collection.Column(row, 1));
        if (!choice.fields.empty()) {
          const NoteType& type = types[collection.Int64(row, 0)];
          std::vector<std::string> chosen;
          for (const std::string& wanted : choice.fields) {
            const auto at = std::find(type.fields.begin(), type.fields.end(), wanted);
            if (at == type.fields.end()) {
              ++lackingByType[type.name + "\" has no field \"" + wanted];
              return;
            }
            const auto index = static_cast<std::size_t>(at - type.fields.begin());
            chosen.push_back(index < fields.size() ? fields[index] : std::string());
          }
          fields = std::move(chosen);
        }
        ++notesByDeck[inDeck];
        deck.cards.push_back({number, std::move(fields)});
      },
      problem);
  if (!read) {
    deck.failure = problem;
    deck.cards.clear();
    return;
  }
  for (const auto& [lacking, count] : lackingByType) {
    deck.leftOut.push_back(std::to_string(count) + (count == 1 ? " note" : " notes") +
                           " left out: note type \"" + lacking + "\"");
  }
  if (choice.deck.empty() && notesByDeck.size() > 1) {
    std::string names;
    std::size_t named = 0;
    for (const auto& [name, count] : notesByDeck) {
      if (named++ == kDecksNamed) {
        names += ", and " + std::to_string(notesByDeck.size() - kDecksNamed) + " more";
        break;
      }
      names += (names.empty() ? "" : ", ") + Quoted(name) + " (" + std::to_string(count) + ")";
    }
    deck.leftOut.push_back("holds " + std::to_string(notesByDeck.size()) + " decks, all taken: " + names +
                           "; --deck NAME takes one");
  }
}

#else

void ReadCollection(std::string_view, const AnkiChoice&, CardDeck& deck) {
  deck.failure = MissingLibrary("an Anki collection", "libsqlite3");
}

#endif

}  // namespace

bool LooksLikeSqlite(std::string_view bytes) {
  return bytes.substr(0, 16) == std::string_view("SQLite format 3\0", 16);
}

bool IsAnkiPackage(std::string_view bytes) {
  if (!LooksLikeZip(bytes)) return false;
  std::string problem;
  const ZipArchive archive(bytes, problem);
  return std::any_of(std::begin(kCollections), std::end(kCollections),
                     [&](std::string_view name) { return archive.Has(name); });
}

std::string WithoutCloze(std::string_view text) {
  std::string out;
  std::size_t from = 0;
  for (std::size_t at = text.find("{{c"); at != std::string_view::npos; at = text.find("{{c", from)) {
    std::size_t digits = at + 3;
    while (digits < text.size() && text[digits] >= '0' && text[digits] <= '9') ++digits;
    const std::size_t close = text.find("}}", digits);
    if (digits == at + 3 || text.compare(digits, 2, "::") != 0 || close == std::string_view::npos) {
      out.append(text.substr(from, at + 3 - from));
      from = at + 3;
      continue;
    }
    std::string_view inside = text.substr(digits + 2, close - digits - 2);
    inside = inside.substr(0, inside.find("::"));  // the hint goes
    out.append(text.substr(from, at - from));
    out.append(inside);
    from = close + 2;
  }
  out.append(text.substr(from));
  return out;
}

CardDeck ReadAnki(std::string_view bytes, const AnkiChoice& choice) {
  CardDeck deck;
  deck.where = "note";
  deck.html = true;
  if (LooksLikeSqlite(bytes)) {
    ReadCollection(bytes, choice, deck);
    return deck;
  }
  std::string problem;
  const ZipArchive archive(bytes, problem);
  if (!problem.empty()) {
    deck.failure = problem;
    return deck;
  }
  for (const std::string_view name : kCollections) {
    if (!archive.Has(name)) continue;
    std::string collection;
    if (!archive.Read(name, kLargestCollection, collection, problem)) {
      deck.failure = problem;
      return deck;
    }
    if (name == kCollections[0]) {
      std::string unpacked;
      if (!Unpack(collection, unpacked, problem)) {
        deck.failure = problem;
        return deck;
      }
      collection = std::move(unpacked);
    }
    if (!LooksLikeSqlite(collection)) {
      deck.failure = "has a " + std::string(name) + " that is no SQLite database";
      return deck;
    }
    ReadCollection(collection, choice, deck);
    return deck;
  }
  deck.failure = "is a zip archive without an Anki collection in it";
  return deck;
}

}  // namespace travo
