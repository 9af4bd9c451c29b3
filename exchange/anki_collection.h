#pragma once

#include <string>
#include <string_view>

#include "exchange/anki_notes.h"
#include "exchange/card_deck.h"

namespace travo {

// True for the bytes of an SQLite database (an Anki collection on its own).
bool LooksLikeSqlite(std::string_view bytes);

// The database that collection.anki21b packs with zstd, into `out`; false,
// with `problem`, for a damaged frame or one larger than a collection may be.
bool UnpackAnkiCollection(std::string_view packed, std::string& out, std::string& problem);

// The notes of the SQLite collection `bytes` as cards, into `deck` (or its
// failure). `bytes` must outlive the reading.
void ReadAnkiCollection(std::string_view bytes, const AnkiChoice& choice, CardDeck& deck);

// The package's member `name` (one of the collections), unpacked where it is
// packed, read into `deck`.
void ReadAnkiMember(std::string_view name, std::string_view bytes, const AnkiChoice& choice, CardDeck& deck);

}  // namespace travo
