#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace travo {

// One field of a delimited line. A quoted field keeps its blanks; the reader
// of words trims only what was not inside quotes.
struct DelimitedField {
  std::string text;
  bool quoted = false;
};

// One record: usually one line, more when a quoted field holds line breaks.
struct DelimitedRecord {
  int line = 0;  // 1-based line where the record begins
  std::vector<DelimitedField> fields;
};

// Reads tab-, comma- or semicolon-separated text the way RFC 4180 quotes it:
// a field that begins with a quote (after blanks) runs to the next single
// quote, doubled quotes stand for one, separators and line breaks inside
// belong to the field. A quote inside an unquoted field is an ordinary
// character. Lines end in LF or CR LF; empty lines are no records.
class DelimitedTextReader {
 public:
  DelimitedTextReader(std::string_view text, char separator, int firstLine = 1)
      : text_(text), separator_(separator), line_(firstLine) {}

  // False at the end of the text.
  bool Next(DelimitedRecord& record);

  // The line of a quoted field that the text ended inside, 0 when none did.
  int UnclosedQuoteLine() const { return unclosedQuoteLine_; }

 private:
  void ReadQuoted(std::string& text);
  void ReadUnquoted(std::string& text);
  bool AtLineEnd() const;
  void SkipLineEnd();

  std::string_view text_;
  std::size_t position_ = 0;
  char separator_;
  int line_;
  int unclosedQuoteLine_ = 0;
};

// The separator a file uses when nothing says which: a tab wherever one
// appears outside quotes, else the comma or the semicolon, whichever more
// lines hold (the comma on a tie), else a tab.
char DetectSeparator(std::string_view text);

}  // namespace travo
