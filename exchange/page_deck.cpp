/*
 * Writes a card deck as text and reads it back: records end in \x1E, and \x1F stands before each
 * field after the tag. PageDeckText puts the deck record first and ends with either a failure or
 * the cards. ReadPageDeck also needs the deck record first, but takes the other records in any
 * order. IsPageDeck checks the opening mark alone, so bytes that pass it can still be refused.
 */
#include "exchange/page_deck.h"

#include <charconv>
#include <vector>

namespace travo {

namespace {

// The first escape ends at "t" because that is no hex digit; a letter from a to f there would
// become part of it.
constexpr std::string_view kMark = "\x1Etravo page deck 1\x1E";
constexpr char kRecordEnd = '\x1E';
constexpr char kFieldBreak = '\x1F';

std::vector<std::string> Fields(std::string_view record) {
  std::vector<std::string> fields;
  while (true) {
    const std::size_t end = record.find(kFieldBreak);
    // Without a further break, end is npos and substr takes the rest. The result thus has at least
    // one field, perhaps empty, which makes front() valid in the reader.
    fields.emplace_back(record.substr(0, end));
    if (end == std::string_view::npos) return fields;
    record.remove_prefix(end + 1);
  }
}

// The two marks cannot stand in a field: a space stands for them.
void AppendField(std::string& text, std::string_view field) {
  text.push_back(kFieldBreak);
  for (const char c : field) text.push_back(c == kRecordEnd || c == kFieldBreak ? ' ' : c);
}

}  // namespace

bool IsPageDeck(std::string_view bytes) { return bytes.substr(0, kMark.size()) == kMark; }

CardDeck ReadPageDeck(std::string_view bytes, std::string& kind) {
  CardDeck deck;
  kind.clear();
  // The mark check comes first, so back() never sees empty bytes. The closing \x1E guarantees that
  // each find in the loop below succeeds.
  if (!IsPageDeck(bytes) || bytes.back() != kRecordEnd) {
    deck.failure = "is a card deck of the page that ends short";
    return deck;
  }
  bytes.remove_prefix(kMark.size());
  bool head = false;
  while (!bytes.empty()) {
    const std::size_t end = bytes.find(kRecordEnd);
    std::vector<std::string> fields = Fields(bytes.substr(0, end));
    bytes.remove_prefix(end + 1);
    const std::string& tag = fields.front();
    if (!head) {
      if (tag != "deck" || fields.size() != 5) break;
      kind = fields[1];
      deck.where = fields[2];
      deck.html = fields[3] == "1";
      deck.continuedAlternates = fields[4] == "1";
      head = true;
    } else if (tag == "names") {
      deck.fieldNames.assign(fields.begin() + 1, fields.end());
    } else if (tag == "left" && fields.size() == 2) {
      deck.leftOut.push_back(fields[1]);
    } else if (tag == "failure" && (fields.size() == 2 || (fields.size() == 3 && fields[2] == "usage"))) {
      deck.failure = fields[1];
      deck.failureOfUsage = fields.size() == 3;
    } else if (tag == "card" && fields.size() >= 2) {
      Card card;
      const std::string& number = fields[1];
      const auto [last, problem] = std::from_chars(number.data(), number.data() + number.size(), card.line);
      // The whole field must be a number: "12x" stops at the x and is refused, as is an empty
      // field.
      if (problem != std::errc() || last != number.data() + number.size()) {
        // Clearing head doubles as the error signal: the check after the loop then discards what
        // was read.
        head = false;
        break;
      }
      card.fields.assign(fields.begin() + 2, fields.end());
      deck.cards.push_back(std::move(card));
    } else {
      head = false;
      break;
    }
  }
  if (!head || (kind != "kvtml" && kind != "cards" && kind != "anki")) {
    kind.clear();
    deck = CardDeck();
    deck.failure = "is a card deck of the page that is not well made";
  }
  return deck;
}

std::string PageDeckText(std::string_view kind, const CardDeck& deck) {
  std::string text(kMark);
  text += "deck";
  AppendField(text, kind);
  AppendField(text, deck.where);
  AppendField(text, deck.html ? "1" : "0");
  AppendField(text, deck.continuedAlternates ? "1" : "0");
  text.push_back(kRecordEnd);
  if (!deck.fieldNames.empty()) {
    text += "names";
    for (const std::string& name : deck.fieldNames) AppendField(text, name);
    text.push_back(kRecordEnd);
  }
  for (const std::string& line : deck.leftOut) {
    text += "left";
    AppendField(text, line);
    text.push_back(kRecordEnd);
  }
  // A deck with a failure is written without its cards, so they do not come back on reading.
  if (!deck.failure.empty()) {
    text += "failure";
    AppendField(text, deck.failure);
    if (deck.failureOfUsage) AppendField(text, "usage");
    text.push_back(kRecordEnd);
    return text;
  }
  for (const Card& card : deck.cards) {
    text += "card";
    AppendField(text, std::to_string(card.line));
    for (const std::string& field : card.fields) AppendField(text, field);
    text.push_back(kRecordEnd);
  }
  return text;
}

}  // namespace travo
