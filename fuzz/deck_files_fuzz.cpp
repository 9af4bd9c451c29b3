// The flash-card programs' own files as they come from other machines: KVTML,
// Anki packages and collections, Mnemosyne's .cards. Whatever the bytes, the
// readers give cards or one line that says why not, and the list made of the
// cards holds only entries a list file can.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "exchange/anki_package.h"
#include "exchange/kvtml_reader.h"
#include "exchange/list_import.h"
#include "exchange/mnemosyne_cards.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  travo::CardDeck deck;
  if (travo::LooksLikeSqlite(bytes) || travo::IsAnkiPackage(bytes)) {
    deck = travo::ReadAnki(bytes, {});
  } else if (travo::IsMnemosyneCards(bytes)) {
    deck = travo::ReadMnemosyneCards(bytes);
  } else {
    deck = travo::ReadKvtml(bytes);
  }
  if (deck.failure.find('\n') != std::string::npos) std::abort();
  if (!deck.failure.empty() && !deck.cards.empty()) std::abort();
  const travo::CodePage page = travo::MakeDefaultCodePage();
  const travo::ImportReport report = travo::ImportCards(deck, {}, page, "fuzz");
  // Entries of at most 16 bytes, each ended by the byte 1; none holds a control code.
  std::size_t length = 0;
  for (const char c : report.listBytes) {
    if (c == '\x01') {
      length = 0;
      continue;
    }
    if (static_cast<unsigned char>(c) < 0x20 || ++length > 17) std::abort();
  }
  if (!report.listBytes.empty() && report.listBytes.back() != '\x01') std::abort();
  return 0;
}
