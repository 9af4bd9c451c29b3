#pragma once

#include <string_view>

#include "exchange/anki_collection.h"
#include "exchange/anki_notes.h"
#include "exchange/card_deck.h"

namespace travo {

// True for a zip archive that holds an Anki collection (.apkg, .colpkg).
bool IsAnkiPackage(std::string_view bytes);

// The notes of an Anki package or collection as cards: the fields split at
// U+001F, cloze deletions as their words, marked as HTML. With `deck`, the
// notes whose cards are in that deck or below it. What the package holds
// besides (decks, note types without the fields) goes into `leftOut`.
CardDeck ReadAnki(std::string_view bytes, const AnkiChoice& choice);

}  // namespace travo
