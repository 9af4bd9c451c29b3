#include "exchange/anki_package.h"

#include <algorithm>

#include "exchange/zip_archive.h"

namespace travo {

namespace {

// The newest first: a package with collection.anki21b keeps in
// collection.anki2 only a note that asks for a newer Anki.
constexpr std::string_view kCollections[] = {kAnkiPacked, "collection.anki21", "collection.anki2"};

}  // namespace

bool IsAnkiPackage(std::string_view bytes) {
  if (!LooksLikeZip(bytes)) return false;
  std::string problem;
  const ZipArchive archive(bytes, problem);
  return std::any_of(std::begin(kCollections), std::end(kCollections),
                     [&](std::string_view name) { return archive.Has(name); });
}

CardDeck ReadAnki(std::string_view bytes, const AnkiChoice& choice) {
  CardDeck deck = AnkiDeck();
  if (LooksLikeSqlite(bytes)) {
    ReadAnkiCollection(bytes, choice, deck);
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
    if (!archive.Read(name, kLargestAnkiCollection, collection, problem)) {
      deck.failure = problem;
      return deck;
    }
    ReadAnkiMember(name, collection, choice, deck);
    return deck;
  }
  deck.failure = "is a zip archive without an Anki collection in it";
  return deck;
}

}  // namespace travo
