#pragma once

#include <string_view>

#include "exchange/card_deck.h"

namespace travo {

// True for the bytes of an XML file whose root is <kvtml> (KWordQuiz,
// Parley and the other programs of KDE that keep vocabulary).
bool LooksLikeKvtml(std::string_view bytes);

// Reads KVTML 2.0 (entries of translations with ids) and the older 1.x
// (<e> entries of an <o> and its <t>): field i of a card is translation i.
// Lessons, grades and comments are counted in `leftOut`. Without the XML
// library at build time, `failure` says so.
CardDeck ReadKvtml(std::string_view bytes);

}  // namespace travo
