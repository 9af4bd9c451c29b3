#pragma once

#include <string>
#include <vector>

namespace travo {

// One note or entry of a flash-card program's own file: its fields in the
// program's order (a KVTML entry's translations by id, an Anki note's fields).
struct Card {
  int line = 0;  // where the card begins in the file, or its number
  std::vector<std::string> fields;
};

// What a reader of such a file found.
struct CardDeck {
  std::vector<Card> cards;
  std::vector<std::string> fieldNames;  // by field number, where the file names them
  std::vector<std::string> leftOut;     // one line each: what the list does not keep
  std::string failure;                  // why the file cannot be read; empty when it was
  bool failureOfUsage = false;          // the failure is of the command line (a deck it does not hold)
  bool html = false;                    // the fields are HTML
  bool continuedAlternates = false;     // a card without its first field is a further alternate
  std::string where = "line";           // what Card::line counts, for the reports
};

}  // namespace travo
