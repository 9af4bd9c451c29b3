#pragma once

#include <string>
#include <string_view>
#include <utility>

#include "exchange/delimited_text_reader.h"

namespace travo {

// Reads cards as Quizlet's export dialog writes them: the term and its
// definition separated by any string (" - ", a tab, a word), cards by a line
// end or any other string (";", "\n\n"). Nothing is quoted. Blanks and line
// ends around a card belong to no field; a line end inside one stays in its
// field, for the reader of words to report.
class SeparatedTextReader {
 public:
  // An empty `cardSeparator` is a line end (LF, CR LF or CR).
  SeparatedTextReader(std::string_view text, std::string fieldSeparator, std::string cardSeparator,
                      int firstLine = 1)
      : text_(text),
        fieldSeparator_(std::move(fieldSeparator)),
        cardSeparator_(std::move(cardSeparator)),
        line_(firstLine) {}

  // False at the end of the text.
  bool Next(DelimitedRecord& record);

 private:
  std::string_view NextCard();
  int LinesIn(std::string_view text) const;

  std::string_view text_;
  std::size_t position_ = 0;
  std::string fieldSeparator_;
  std::string cardSeparator_;
  int line_;
};

}  // namespace travo
