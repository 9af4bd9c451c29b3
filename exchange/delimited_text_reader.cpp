#include "exchange/delimited_text_reader.h"

#include <array>

namespace travo {

namespace {

constexpr char kQuote = '"';

bool IsBlank(char c, char separator) { return (c == ' ' || c == '\t') && c != separator; }
bool IsLineEnd(char c) { return c == '\n' || c == '\r'; }

}  // namespace

bool DelimitedTextReader::AtLineEnd() const {
  return position_ >= text_.size() || IsLineEnd(text_[position_]);
}

// At a separator that is a blank or a tab: true when nothing but blanks and
// tabs follow on the line. The run checked is remembered, so a long run of
// tabs is looked at once.
bool DelimitedTextReader::OnlyBlanksToLineEnd() {
  if (separator_ != ' ' && separator_ != '\t') return false;
  if (position_ < blanksCheckedTo_) return false;
  std::size_t end = position_;
  while (end < text_.size() && (text_[end] == ' ' || text_[end] == '\t')) ++end;
  if (end >= text_.size() || IsLineEnd(text_[end])) {
    position_ = end;
    return true;
  }
  blanksCheckedTo_ = end;
  return false;
}

bool DelimitedTextReader::Next(DelimitedRecord& record) {
  for (;;) {
    if (position_ >= text_.size()) return false;
    if (!IsLineEnd(text_[position_])) break;
    if (text_[position_] == '\r' && position_ + 1 < text_.size() && text_[position_ + 1] == '\n') ++position_;
    ++position_;
    ++line_;
  }

  record.line = line_;
  record.unclosedQuote = false;
  record.fields.clear();
  for (;;) {
    DelimitedField field;
    std::size_t start = position_;
    while (start < text_.size() && IsBlank(text_[start], separator_)) ++start;
    if (start < text_.size() && text_[start] == kQuote) {
      const std::size_t fieldStart = position_;
      const int fieldLine = line_;
      position_ = start;
      field.quoted = true;
      bool unclosed = false;
      ReadQuoted(field, unclosed);
      // Text after the closing quote is not RFC 4180; keep it rather than lose it.
      std::string_view tail = ReadUnquoted();
      tail = tail.substr(0, tail.find_last_not_of(" \t") + 1);
      if (separator_ == '\t' && (unclosed || !tail.empty())) {
        // Tab-separated files seldom quote: a quote that does not hold the
        // whole field is part of the text ("5" screen", "the "best" one").
        position_ = fieldStart;
        line_ = fieldLine;
        field = DelimitedField();
        field.view = ReadUnquoted();
      } else {
        record.unclosedQuote = record.unclosedQuote || unclosed;
        if (!tail.empty()) {
          if (!field.owned) field.unquoted = std::string(field.view);
          field.owned = true;
          field.unquoted += tail;
        }
      }
    } else {
      field.view = ReadUnquoted();
    }
    record.fields.push_back(std::move(field));
    if (AtLineEnd()) break;
    ++position_;  // the separator
    if (OnlyBlanksToLineEnd()) break;
  }
  record.lastLine = line_;
  if (position_ < text_.size()) {
    if (text_[position_] == '\r' && position_ + 1 < text_.size() && text_[position_ + 1] == '\n') ++position_;
    ++position_;
    ++line_;
  }
  return true;
}

void DelimitedTextReader::ReadQuoted(DelimitedField& field, bool& unclosed) {
  const std::size_t start = position_ + 1;
  // The closing quote, past doubled ones; none when the text ends first.
  std::size_t close = lastQuote_ == std::string_view::npos || position_ >= lastQuote_
                          ? std::string_view::npos
                          : text_.find(kQuote, start);
  std::size_t doubled = 0;
  while (close != std::string_view::npos && close + 1 < text_.size() && text_[close + 1] == kQuote) {
    ++doubled;
    close = close + 1 == lastQuote_ ? std::string_view::npos : text_.find(kQuote, close + 2);
  }
  if (close == std::string_view::npos) {
    // Never closed: the quote holds the rest of its line, not the rest of the file.
    unclosed = true;
    position_ = start;
    field.view = ReadUnquoted();
    return;
  }
  const std::string_view piece = text_.substr(start, close - start);
  for (std::size_t i = 0; i < piece.size(); ++i) {
    if (piece[i] == '\n' || (piece[i] == '\r' && (i + 1 == piece.size() || piece[i + 1] != '\n'))) ++line_;
  }
  position_ = close + 1;
  if (doubled == 0) {
    field.view = piece;
    return;
  }
  // One copy of the exact size, each doubled quote as one.
  field.owned = true;
  field.unquoted.reserve(piece.size() - doubled);
  for (std::size_t i = 0; i < piece.size(); ++i) {
    field.unquoted.push_back(piece[i]);
    if (piece[i] == kQuote) ++i;
  }
}

std::string_view DelimitedTextReader::ReadUnquoted() {
  const std::size_t start = position_;
  while (position_ < text_.size() && text_[position_] != separator_ && !IsLineEnd(text_[position_])) {
    ++position_;
  }
  return text_.substr(start, position_ - start);
}

SeparatorGuess GuessSeparator(std::string_view text) {
  constexpr std::array<char, 3> kCandidates = {'\t', ';', ','};
  std::array<long, 3> lines{};
  std::array<bool, 3> onLine{};
  // A tab counts once a character other than a blank follows it on the line.
  bool tabPending = false;
  bool quoted = false;
  bool atFieldStart = true;  // only there does a quote open a quoted field
  bool lineHasText = false;
  long dataLines = 0;
  const auto endLine = [&] {
    if (lineHasText) {
      ++dataLines;
      for (std::size_t i = 0; i < kCandidates.size(); ++i) lines[i] += onLine[i] ? 1 : 0;
    }
    onLine = {};
    tabPending = lineHasText = false;
    atFieldStart = true;
  };
  for (const char c : text) {
    if (quoted) {
      if (c == kQuote) quoted = false;
      lineHasText = true;
      continue;
    }
    if (IsLineEnd(c)) {
      endLine();
      continue;
    }
    if (c == ' ') continue;
    if (c == '\t') {
      tabPending = true;
      atFieldStart = true;
      continue;
    }
    lineHasText = true;
    if (tabPending) onLine[0] = true;
    tabPending = false;
    if (c == ';' || c == ',') {
      onLine[c == ';' ? 1 : 2] = true;
      atFieldStart = true;
    } else {
      if (c == kQuote && atFieldStart) quoted = true;
      atFieldStart = false;
    }
  }
  endLine();
  SeparatorGuess guess;
  std::size_t best = 0;
  for (std::size_t i = 0; i < kCandidates.size(); ++i) {
    if (lines[i] > lines[best]) best = i;
    if (dataLines > 0 && lines[i] == dataLines) {
      best = i;
      break;
    }
  }
  guess.splitsSomeLine = lines[best] > 0;
  if (guess.splitsSomeLine) guess.separator = kCandidates[best];
  return guess;
}

}  // namespace travo
