#include "exchange/anki_notes.h"

#include <algorithm>

#include "platform/ascii_case.h"

namespace travo {

namespace {

constexpr std::size_t kDecksNamed = 10;
constexpr char kFieldSeparator = '\x1F';
constexpr int kHighestOrd = 1000;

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

bool Holds(const std::vector<std::string>& tables, std::string_view name) {
  return std::find(tables.begin(), tables.end(), name) != tables.end();
}

}  // namespace

AnkiQueries AnkiQueriesFor(const std::vector<std::string>& tables) {
  const bool separateTables = Holds(tables, "notetypes") && Holds(tables, "fields");
  return {
      separateTables ? "SELECT id, name FROM notetypes"
                     : "SELECT key, json_extract(value, '$.name') FROM col, json_each(col.models)",
      separateTables ? "SELECT ntid, ord, name FROM fields ORDER BY ntid, ord"
                     : "SELECT m.key, json_extract(f.value, '$.ord'), json_extract(f.value, '$.name') "
                       "FROM col, json_each(col.models) AS m, json_each(m.value, '$.flds') AS f",
      Holds(tables, "decks") ? "SELECT id, name FROM decks"
                             : "SELECT key, json_extract(value, '$.name') FROM col, json_each(col.decks)",
  };
}

std::string AnkiOpenFailure(std::string_view why) {
  return "has a collection SQLite cannot open (" + std::string(why) + ")";
}

std::string AnkiQueryFailure(std::string_view why) {
  return "has a collection that is not one of Anki's (" + std::string(why) + ")";
}

std::string AnkiUnpackFailure(std::string_view why) {
  return "has a damaged collection.anki21b (" + std::string(why) + ")";
}

std::string AnkiNotSqlite(std::string_view member) {
  return "has a " + std::string(member) + " that is no SQLite database";
}

void AnkiNotes::NoteType(long long id, std::string_view name) { types_[id].name = std::string(name); }

void AnkiNotes::Field(long long noteType, int ord, std::string_view name) {
  if (ord < 0 || ord > kHighestOrd) return;
  std::vector<std::string>& fields = types_[noteType].fields;
  if (fields.size() <= static_cast<std::size_t>(ord)) fields.resize(static_cast<std::size_t>(ord) + 1);
  fields[static_cast<std::size_t>(ord)] = std::string(name);
}

void AnkiNotes::Deck(long long id, std::string_view name) {
  std::string levels(name);
  // The newer collections part a deck's levels with U+001F.
  for (std::size_t at = levels.find(kFieldSeparator); at != std::string::npos;
       at = levels.find(kFieldSeparator, at)) {
    levels.replace(at, 1, "::");
  }
  decks_[id] = std::move(levels);
}

bool AnkiNotes::HasChosenDeck(CardDeck& deck) const {
  if (choice_.deck.empty() || std::any_of(decks_.begin(), decks_.end(), [&](const auto& named) {
        return InDeck(named.second, choice_.deck);
      })) {
    return true;
  }
  std::string names;
  for (const auto& [id, name] : decks_) names += (names.empty() ? "" : ", ") + Quoted(name);
  deck.failure = "has no deck " + Quoted(choice_.deck) + "; its decks are " + names;
  deck.failureOfUsage = true;
  return false;
}

// A note's deck is its first card's. One pass over the cards: a file
// without Anki's index on them costs no search for each note.
void AnkiNotes::Card(long long note, int ord, long long deck) {
  const std::pair<int, long long> card = {ord, deck};
  const auto [at, added] = firstCards_.emplace(note, card);
  if (!added && card.first < at->second.first) at->second = card;
}

void AnkiNotes::Note(long long noteType, std::string_view text, long long id, CardDeck& deck) {
  ++number_;
  const auto card = firstCards_.find(id);
  const auto deckName = card == firstCards_.end() ? decks_.end() : decks_.find(card->second.second);
  const std::string inDeck = deckName == decks_.end() ? "" : deckName->second;
  if (!choice_.deck.empty() && !InDeck(inDeck, choice_.deck)) return;
  std::vector<std::string> fields = SplitFields(text);
  if (!choice_.fields.empty()) {
    const Type& type = types_[noteType];
    std::vector<std::string> chosen;
    for (const std::string& wanted : choice_.fields) {
      const auto at = std::find(type.fields.begin(), type.fields.end(), wanted);
      if (at == type.fields.end()) {
        ++lackingByType_[type.name + "\" has no field \"" + wanted];
        return;
      }
      const auto index = static_cast<std::size_t>(at - type.fields.begin());
      chosen.push_back(index < fields.size() ? fields[index] : std::string());
    }
    fields = std::move(chosen);
  }
  ++notesByDeck_[inDeck];
  deck.cards.push_back({number_, std::move(fields)});
}

void AnkiNotes::Finish(CardDeck& deck) const {
  for (const auto& [lacking, count] : lackingByType_) {
    deck.leftOut.push_back(std::to_string(count) + (count == 1 ? " note" : " notes") +
                           " left out: note type \"" + lacking + "\"");
  }
  if (choice_.deck.empty() && notesByDeck_.size() > 1) {
    std::string names;
    std::size_t named = 0;
    for (const auto& [name, count] : notesByDeck_) {
      if (named++ == kDecksNamed) {
        names += ", and " + std::to_string(notesByDeck_.size() - kDecksNamed) + " more";
        break;
      }
      names += (names.empty() ? "" : ", ") + Quoted(name) + " (" + std::to_string(count) + ")";
    }
    deck.leftOut.push_back("holds " + std::to_string(notesByDeck_.size()) + " decks, all taken: " + names +
                           "; --deck NAME takes one");
  }
}

CardDeck AnkiDeck() {
  CardDeck deck;
  deck.where = "note";
  deck.html = true;
  return deck;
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

}  // namespace travo
