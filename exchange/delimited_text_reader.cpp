#include "exchange/delimited_text_reader.h"

#include <algorithm>

namespace travo {

namespace {

constexpr char kQuote = '"';

bool IsBlank(char c, char separator) { return (c == ' ' || c == '\t') && c != separator; }

}  // namespace

bool DelimitedTextReader::AtLineEnd() const {
  if (position_ >= text_.size()) return true;
  if (text_[position_] == '\n') return true;
  return text_[position_] == '\r' && (position_ + 1 == text_.size() || text_[position_ + 1] == '\n');
}

void DelimitedTextReader::SkipLineEnd() {
  if (position_ < text_.size() && text_[position_] == '\r') ++position_;
  if (position_ < text_.size() && text_[position_] == '\n') {
    ++position_;
    ++line_;
  }
}

bool DelimitedTextReader::Next(DelimitedRecord& record) {
  while (position_ < text_.size() && AtLineEnd()) SkipLineEnd();
  if (position_ >= text_.size()) return false;

  record.line = line_;
  record.fields.clear();
  for (;;) {
    DelimitedField field;
    std::size_t start = position_;
    while (start < text_.size() && IsBlank(text_[start], separator_)) ++start;
    if (start < text_.size() && text_[start] == kQuote) {
      position_ = start;
      field.quoted = true;
      ReadQuoted(field.text);
      // Text after the closing quote is not RFC 4180; keep it rather than lose it.
      std::string tail;
      ReadUnquoted(tail);
      tail.erase(tail.find_last_not_of(" \t") + 1);
      field.text += tail;
    } else {
      ReadUnquoted(field.text);
    }
    record.fields.push_back(std::move(field));
    if (AtLineEnd()) break;
    ++position_;  // the separator
  }
  SkipLineEnd();
  return true;
}

void DelimitedTextReader::ReadQuoted(std::string& text) {
  const int startLine = line_;
  ++position_;
  for (;;) {
    const std::size_t close = text_.find(kQuote, position_);
    const std::size_t end = close == std::string_view::npos ? text_.size() : close;
    const std::string_view piece = text_.substr(position_, end - position_);
    line_ += static_cast<int>(std::count(piece.begin(), piece.end(), '\n'));
    text.append(piece);
    if (close == std::string_view::npos) {
      position_ = text_.size();
      if (unclosedQuoteLine_ == 0) unclosedQuoteLine_ = startLine;
      return;
    }
    position_ = close + 1;
    if (position_ < text_.size() && text_[position_] == kQuote) {
      text.push_back(kQuote);
      ++position_;
      continue;
    }
    return;
  }
}

void DelimitedTextReader::ReadUnquoted(std::string& text) {
  const std::size_t start = position_;
  while (position_ < text_.size() && text_[position_] != separator_ && !AtLineEnd()) ++position_;
  text.append(text_.substr(start, position_ - start));
}

char DetectSeparator(std::string_view text) {
  bool quoted = false;
  bool lineHasComma = false;
  bool lineHasSemicolon = false;
  long commaLines = 0;
  long semicolonLines = 0;
  const auto endLine = [&] {
    commaLines += lineHasComma ? 1 : 0;
    semicolonLines += lineHasSemicolon ? 1 : 0;
    lineHasComma = lineHasSemicolon = false;
  };
  for (const char c : text) {
    if (c == kQuote) {
      quoted = !quoted;
    } else if (quoted) {
      continue;
    } else if (c == '\t') {
      return '\t';
    } else if (c == ',') {
      lineHasComma = true;
    } else if (c == ';') {
      lineHasSemicolon = true;
    } else if (c == '\n') {
      endLine();
    }
  }
  endLine();
  if (commaLines == 0 && semicolonLines == 0) return '\t';
  return semicolonLines > commaLines ? ';' : ',';
}

}  // namespace travo
