#pragma once

#include <string_view>

#include "exchange/card_deck.h"

namespace travo {

// True for a zip archive that holds Mnemosyne's cards.xml (its .cards export).
bool IsMnemosyneCards(std::string_view bytes);

// The facts of a .cards file as cards: the front ("f") and the back ("b"),
// or a vocabulary fact's meaning ("m_1") for the back. Pronunciations and
// notes are counted in `leftOut`.
CardDeck ReadMnemosyneCards(std::string_view bytes);

}  // namespace travo
