// The page's reader of Anki collections: SQLite and zstd's decompressor,
// built for WebAssembly from Debian's sources into a module of its own that
// the page loads at the first Anki package chosen. The page unzips the
// package; this unpacks and queries the collection and makes the cards by
// travo import's own rules, handed back as a page deck.
#include <emscripten.h>

#include <string>
#include <string_view>
#include <vector>

#include "exchange/anki_collection.h"
#include "exchange/anki_notes.h"
#include "exchange/page_deck.h"

// clang-format off
EM_JS(void, travo_anki_deck_done, (const char* text, int size), {
  Module.deckDone(HEAPU8.slice(text, text + size));
});
// clang-format on

namespace travo {
namespace {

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
  const AnkiChoice choice{CommaList(fields), deckName};
  CardDeck deck = AnkiDeck();
  ReadAnkiMember(member, std::string_view(bytes, static_cast<std::size_t>(size)), choice, deck);
  const std::string text = PageDeckText("anki", deck);
  travo_anki_deck_done(text.data(), static_cast<int>(text.size()));
}
