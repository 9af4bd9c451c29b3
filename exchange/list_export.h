#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/code_pages/code_page.h"

namespace travo {

struct ExportOptions {
  bool csv = false;         // comma-separated; else tab-separated
  bool headerLines = true;  // "#separator:..." and "#html:false" first
  bool kvtml = false;       // a KVTML file (the command writes it from the pairs)
  std::string peer;         // --for: the program to write for, "" for none
};

struct ExportReport {
  bool writable = false;  // text is the whole export
  std::string text;       // UTF-8, one pair a line
  // The same lines as pairs of a main word and its alternate (either may be
  // empty), for the writers of other formats.
  std::vector<std::pair<std::string, std::string>> pairs;
  std::vector<std::string> problems;  // entries that cannot go into text
  std::vector<std::string> warnings;  // what the export leaves out, as the trainer would
  int lines = 0;
  int entries = 0;
};

// Turns the bytes of a list file into text that flash-card programs and
// spreadsheets read: the entries the trainer would load and Save List would
// write, a main word with its alternate (without the "^") on each line, a
// further alternate of the same word on a line of its own with an empty first
// field; each byte is the character of code page `page`. "^" entries before
// the first word are left out with a warning, as the trainer drops them.
// `fileName` names the list in the problems.
ExportReport ExportList(std::string_view listBytes, const ExportOptions& options, const CodePage& page,
                        std::string_view fileName);

}  // namespace travo
