#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "exchange/list_export.h"
#include "exchange/list_import.h"

namespace travo {

enum class ExchangeKind { kImport, kExport };

// A command line of "travo import ..." or "travo export ..." as understood.
struct ExchangeArguments {
  ExchangeKind kind = ExchangeKind::kImport;
  bool help = false;
  std::string input;        // "-": standard input
  std::string output;       // empty: the default (import) or standard output (export); "-" standard output
  std::string fromCharset;  // the input's character set when it is not UTF-8
  bool replace = false;
  int codePage = 0;  // --codepage; 0 when not given
  ImportOptions import;
  // --columns as numbers from 0, for the files that number their fields so
  // (KVTML's translation ids); `columnsProblem` is why a text file cannot
  // take them, empty when it can.
  std::optional<int> mainId;
  std::optional<int> alternateId;
  std::string columnsProblem;
  std::vector<std::string> ankiFields;  // --fields Front,Back
  std::string ankiDeck;                 // --deck NAME
  ExportOptions exportOptions;
};

// Reads the arguments after "import" or "export". Returns an empty text, or
// what is wrong with them, said so that the user knows what to type instead.
std::string ParseExchangeArguments(ExchangeKind kind, const std::vector<std::string>& arguments,
                                   ExchangeArguments& parsed);

std::string_view ExchangeHelp(ExchangeKind kind);

}  // namespace travo
