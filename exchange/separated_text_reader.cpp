/*
 * Cuts a text into cards and each card into fields, one card per call of Next. NextCard finds the
 * next raw card and moves position_ past it and its separator; Next trims that card, passes over
 * it when nothing is left, and splits the rest at the field separator. line_ keeps the line number
 * at position_ between calls. The reader holds only a view of the text, so the caller's text must
 * outlive it.
 */
#include "exchange/separated_text_reader.h"

#include <algorithm>

namespace travo {

namespace {

bool IsLineEnd(char c) { return c == '\n' || c == '\r'; }
bool IsSpace(char c) { return c == ' ' || c == '\t' || IsLineEnd(c); }

}  // namespace

int SeparatedTextReader::LinesIn(std::string_view text) const {
  int lines = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    // A CR counts only when no LF follows it, so CR LF is one line end: "a\r\nb\rc" gives 2.
    if (text[i] == '\n' || (text[i] == '\r' && (i + 1 == text.size() || text[i + 1] != '\n'))) ++lines;
  }
  return lines;
}

std::string_view SeparatedTextReader::NextCard() {
  const std::size_t start = position_;
  if (cardSeparator_.empty()) {
    std::size_t end = start;
    while (end < text_.size() && !IsLineEnd(text_[end])) ++end;
    position_ = end;
    if (position_ < text_.size()) position_ += text_.compare(position_, 2, "\r\n") == 0 ? 2 : 1;
    return text_.substr(start, end - start);
  }
  // With no separator left, find gives npos, which min turns into the text's end: the last card
  // needs no separator after it.
  const std::size_t end = std::min(text_.find(cardSeparator_, start), text_.size());
  position_ = end == text_.size() ? end : end + cardSeparator_.size();
  return text_.substr(start, end - start);
}

bool SeparatedTextReader::Next(DelimitedRecord& record) {
  for (;;) {
    if (position_ >= text_.size()) return false;
    const std::size_t cardStart = position_;
    std::string_view card = NextCard();
    const std::string_view consumed = text_.substr(cardStart, position_ - cardStart);
    // Blanks and line ends around the card: count the lines before it.
    std::size_t first = 0;
    while (first < card.size() && IsSpace(card[first])) ++first;
    const int lineOfCard = line_ + LinesIn(card.substr(0, first));
    card.remove_prefix(first);
    while (!card.empty() && IsSpace(card.back())) card.remove_suffix(1);
    const int lastLine = lineOfCard + LinesIn(card);
    // Counted over the separator too, and before the test for an empty card, so that skipped cards
    // still move the line number on.
    line_ += LinesIn(consumed);
    if (card.empty()) continue;
    record.line = lineOfCard;
    record.lastLine = lastLine;
    record.unclosedQuote = false;
    record.fields.clear();
    while (true) {
      // An empty separator would be found at 0 each time and the loop would never end, so the card
      // is then one field.
      const std::size_t cut = fieldSeparator_.empty() ? std::string_view::npos : card.find(fieldSeparator_);
      DelimitedField field;
      field.view = card.substr(0, cut);
      record.fields.push_back(std::move(field));
      if (cut == std::string_view::npos) break;
      card.remove_prefix(cut + fieldSeparator_.size());
    }
    return true;
  }
}

}  // namespace travo
