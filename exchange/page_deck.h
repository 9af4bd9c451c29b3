#pragma once

#include <string>
#include <string_view>

#include "exchange/card_deck.h"

namespace travo {

// The web page reads KVTML and Mnemosyne's .cards with the browser's own XML
// and zip readers, and hands the cards over as this text: records ended by
// U+001E, fields parted by U+001F (neither may stand in an XML document). The
// first record is the mark, then "deck" KIND WHERE HTML CONTINUED, then any
// "names" NAME..., "left" LINE, "failure" TEXT (and "usage" for a fault of the command
// line) and "card" NUMBER FIELD...
bool IsPageDeck(std::string_view bytes);

// The deck of such a text; `kind` is "kvtml", "cards" or "anki", the reader
// that made it, empty for a text that is not well made.
CardDeck ReadPageDeck(std::string_view bytes, std::string& kind);

// The text ReadPageDeck reads back as `deck` of `kind`: the page's reader of
// Anki packages makes it with the importer's own rules, in a module of its own.
std::string PageDeckText(std::string_view kind, const CardDeck& deck);

}  // namespace travo
