#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace travo {

// One field of a delimited line. A quoted field keeps its blanks; the reader
// of words trims only what was not inside quotes. The text is a view of the
// input where it can be (no copy of a long line), else the unquoted copy.
struct DelimitedField {
  std::string_view Text() const { return owned ? std::string_view(unquoted) : view; }

  std::string_view view;
  std::string unquoted;
  bool owned = false;
  bool quoted = false;
};

// One record: usually one line, more when a quoted field holds line breaks.
struct DelimitedRecord {
  int line = 0;                // 1-based line where the record begins
  int lastLine = 0;            // the line where it ends
  bool unclosedQuote = false;  // a quote on this line is never closed: the record is that line
  std::vector<DelimitedField> fields;
};

// Reads tab-, comma- or semicolon-separated text the way RFC 4180 quotes it:
// a field that begins with a quote (after blanks) runs to the next single
// quote, doubled quotes stand for one, separators and line breaks inside
// belong to the field. A quote inside an unquoted field is an ordinary
// character, and a quote that is never closed holds only the rest of its
// line. With tabs, a quote is one only when it opens and closes a whole
// field; elsewhere it is text. Lines end in LF, CR LF or CR; empty lines are no records; blanks and
// tabs at the end of a line separate nothing.
class DelimitedTextReader {
 public:
  DelimitedTextReader(std::string_view text, char separator, int firstLine = 1)
      : text_(text), separator_(separator), line_(firstLine), lastQuote_(text.rfind('"')) {}

  // False at the end of the text.
  bool Next(DelimitedRecord& record);

 private:
  void ReadQuoted(DelimitedField& field, bool& unclosed);
  std::string_view ReadUnquoted();
  bool AtLineEnd() const;
  bool OnlyBlanksToLineEnd();

  std::string_view text_;
  std::size_t position_ = 0;
  char separator_;
  int line_;
  std::size_t lastQuote_;
  std::size_t blanksCheckedTo_ = 0;  // blanks up to here are followed by text on their line
};

// What a file's lines say about its separator.
struct SeparatorGuess {
  char separator = '\t';
  bool splitsSomeLine = false;  // false: no line gives two fields with any of them
};

// The separator a file uses when nothing says which: one that splits every
// line wins over one that does not, and among equals the tab before the
// semicolon before the comma (a comma inside a translation is common, a
// semicolon rare). Separators inside quotes and blanks at a line's end do not
// count.
SeparatorGuess GuessSeparator(std::string_view text);

}  // namespace travo
