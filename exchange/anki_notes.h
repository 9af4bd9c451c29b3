#pragma once

#include <map>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "exchange/card_deck.h"

namespace travo {

struct AnkiChoice {
  std::vector<std::string> fields;  // by name, each note type's own; empty: its first two
  std::string deck;                 // empty: every deck
};

// What is asked of a collection, in this order; travo import and the page's
// reader both run these and hand the rows to AnkiNotes. The note types,
// fields and decks are tables of their own in the newer collections and JSON
// in col in the older ones.
struct AnkiQueries {
  const char* noteTypes;  // id, name
  const char* fields;     // note type, ord, name
  const char* decks;      // id, name
};
inline constexpr const char* kAnkiTablesSql = "SELECT name FROM sqlite_master WHERE type = 'table'";
inline constexpr const char* kAnkiCardsSql = "SELECT nid, ord, did FROM cards";  // note, ord, deck
inline constexpr const char* kAnkiNotesSql =
    "SELECT mid, flds, id FROM notes ORDER BY id";  // type, fields, id
// `tables`: the names kAnkiTablesSql gave.
AnkiQueries AnkiQueriesFor(const std::vector<std::string>& tables);

// The words of a collection's faults, after the file's name.
std::string AnkiOpenFailure(std::string_view why);   // SQLite cannot open the bytes
std::string AnkiQueryFailure(std::string_view why);  // a query failed: no collection of Anki's
inline constexpr std::string_view kAnkiNoMemory = "cannot be read: SQLite has no memory";
inline constexpr std::string_view kAnkiPacked = "collection.anki21b";  // zstd-compressed
// Largest collection taken: 5000 notes take a few megabytes.
inline constexpr std::size_t kLargestAnkiCollection = 256 * 1024 * 1024;
std::string AnkiUnpackFailure(std::string_view why);  // collection.anki21b cannot be unpacked
inline constexpr std::string_view kAnkiTooLarge =
    "holds a collection that unpacks to more than any word list needs";
inline constexpr std::string_view kAnkiEndsSoon = "has a collection.anki21b that ends too soon";
std::string AnkiNotSqlite(std::string_view member);  // the member is not a database

// The rules that make a collection's rows into cards: the fields split at
// U+001F, cloze deletions as their words, a choice of fields by name and of
// one deck, and the lines of what was left out.
class AnkiNotes {
 public:
  explicit AnkiNotes(const AnkiChoice& choice) : choice_(choice) {}

  void NoteType(long long id, std::string_view name);
  void Field(long long noteType, int ord, std::string_view name);
  void Deck(long long id, std::string_view name);
  // False, with the deck's failure, when the choice names a deck the
  // collection does not hold. Asked once the decks are in.
  bool HasChosenDeck(CardDeck& deck) const;
  void Card(long long note, int ord, long long deck);
  // The notes in the order of their ids, each after the cards.
  void Note(long long noteType, std::string_view fields, long long id, CardDeck& deck);
  // The lines of what the notes kept out of the list.
  void Finish(CardDeck& deck) const;

 private:
  struct Type {
    std::string name;
    std::vector<std::string> fields;  // by ord
  };
  const AnkiChoice& choice_;
  std::map<long long, Type> types_;
  std::map<long long, std::string> decks_;
  std::unordered_map<long long, std::pair<int, long long>> firstCards_;  // note: its card's ord, deck
  std::map<std::string, int> notesByDeck_;
  std::map<std::string, int> lackingByType_;  // fields chosen that a note type lacks
  int number_ = 0;
};

// An Anki deck as the reader makes it: its notes, their fields as HTML.
CardDeck AnkiDeck();

// "{{c1::word::hint}}" as "word".
std::string WithoutCloze(std::string_view text);

}  // namespace travo
