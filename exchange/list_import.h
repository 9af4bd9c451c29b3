#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "exchange/card_deck.h"
#include "formats/list_file.h"
#include "platform/code_pages/code_page.h"

namespace travo {

struct ImportOptions {
  std::optional<char> separator;  // else the header line, else detected
  // A separator of several characters (" - ", a word), or "" for `separator`.
  // Such a file has no quoting.
  std::string separatorText;
  // What ends a card instead of a line end (";" or a word), "" for a line end.
  std::string cardSeparator;
  // Columns of the file (1-based) for the main word and its alternate; 0 for
  // no alternate. Without them: the first two columns that are not tags, deck,
  // note type or guid columns.
  std::optional<int> mainColumn;
  int alternateColumn = 0;
  bool titleLine = false;  // the first line names the columns
  bool html = false;
  bool skipBadLines = false;
  bool transliterate = false;
};

struct ImportReport {
  bool writable = false;  // listBytes is the list to write
  std::string listBytes;
  std::vector<std::string> problems;  // one line each: file, line, field, reason
  int problemsNotKept = 0;            // problems beyond those, counted only
  std::vector<std::string> warnings;  // what the list may not be as meant, though written
  std::string failure;                // what stops the whole file, beyond the problems of lines
  bool failureOfUsage = false;        // the failure is of the command line, not of the data
  // A refused record ran over several lines (a stray quote): leaving it out
  // would lose the lines it swallowed.
  bool refusedManyLines = false;
  int goodLines = 0;
  int badLines = 0;      // refused records
  int linesLeftOut = 0;  // the lines those records span
  int entries = 0;
};

// Turns the bytes of a UTF-8 TSV or CSV file into the bytes of a list file:
// a main word of up to 16 bytes of code page `page` per line, and its
// alternate of up to 15 with a "^" before it. `fileName` names the file in
// the problems.
ImportReport ImportList(std::string_view fileBytes, const ImportOptions& options, const CodePage& page,
                        std::string_view fileName);

// The same from the cards of a flash-card program's own file: the main word
// from field `mainColumn` (default 1), the alternate from `alternateColumn`
// (default 2). The separator, title and header options do not apply.
ImportReport ImportCards(const CardDeck& deck, const ImportOptions& options, const CodePage& page,
                         std::string_view fileName);

}  // namespace travo
