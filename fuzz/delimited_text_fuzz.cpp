// TSV and CSV files as spreadsheets and flash-card programs write them, and
// as nobody should. The first byte chooses the reading: bits 0-1 the
// separator (detected, tab, comma, semicolon), then --html, --translit,
// --skip, --header and --columns 2,1. Checks that the reader gives back what
// the writer quotes, that an imported list is one the trainer can hold, and
// that export then import gives the same list.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "exchange/delimited_text_reader.h"
#include "exchange/delimited_text_writer.h"
#include "exchange/list_export.h"
#include "exchange/list_import.h"

namespace {

using travo::DelimitedRecord;
using travo::DelimitedTextReader;

void Require(bool condition) {
  if (!condition) std::abort();
}

std::vector<std::vector<std::string>> Records(std::string_view text, char separator) {
  std::vector<std::vector<std::string>> records;
  DelimitedTextReader reader(text, separator);
  DelimitedRecord record;
  int lastLine = 0;
  while (reader.Next(record)) {
    Require(record.line > lastLine && !record.fields.empty());
    lastLine = record.line;
    std::vector<std::string> fields;
    for (const auto& field : record.fields) fields.push_back(std::string(field.Text()));
    // Tabs at the end of a line separate nothing: empty fields there do not come back.
    if (separator == '\t') {
      while (fields.size() > 1 && fields.back().empty()) fields.pop_back();
    }
    records.push_back(std::move(fields));
  }
  return records;
}

void CheckWriterAgainstReader(std::string_view text, char separator) {
  const auto records = Records(text, separator);
  std::string written;
  for (const auto& fields : records) {
    travo::AppendDelimitedLine(written, std::vector<std::string_view>(fields.begin(), fields.end()),
                               separator);
  }
  Require(Records(written, separator) == records);
}

// Entries the trainer can hold: each under 17 bytes, no control code, no
// main word that reads as an empty entry or an alternate, the separator last.
void CheckList(const std::string& list) {
  Require(list.empty() || list.back() == '\x01');
  std::size_t start = 0;
  int entries = 0;
  for (std::size_t cut = list.find('\x01'); cut != std::string::npos; cut = list.find('\x01', start)) {
    const std::string_view entry = std::string_view(list).substr(start, cut - start);
    start = cut + 1;
    ++entries;
    Require(!entry.empty() && entry.size() <= 16 && entry.front() != ' ' && entry.back() != ' ');
    Require(entry.front() != '^' || entry.size() > 1);
    for (const char c : entry) Require(static_cast<std::uint8_t>(c) >= 0x20 && c != '\x7F');
  }
  Require(entries <= travo::kListCapacity);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const std::uint8_t choice = data[0];
  const std::string_view text(reinterpret_cast<const char*>(data + 1), size - 1);

  constexpr char kSeparators[] = {'\t', ',', ';'};
  for (const char separator : kSeparators) CheckWriterAgainstReader(text, separator);
  const char detected = travo::GuessSeparator(text).separator;
  Require(detected == '\t' || detected == ',' || detected == ';');

  travo::ImportOptions options;
  if ((choice & 3) != 0) options.separator = kSeparators[(choice & 3) - 1];
  options.html = (choice & 4) != 0;
  options.transliterate = (choice & 8) != 0;
  options.skipBadLines = (choice & 16) != 0;
  options.titleLine = (choice & 32) != 0;
  if ((choice & 64) != 0) options.mainColumn = 2, options.alternateColumn = 1;
  // 866 as one page whose letters above 127 are not 437's.
  std::string problem;
  const travo::CodePage page =
      (choice & 128) != 0 ? *travo::MakeCodePage(866, problem) : travo::MakeDefaultCodePage();

  const travo::ImportReport imported = travo::ImportList(text, options, page, "fuzz.tsv");
  if (!imported.writable) {
    Require(imported.listBytes.empty());
    return 0;
  }
  CheckList(imported.listBytes);
  Require(imported.badLines == 0 || options.skipBadLines);

  for (const bool csv : {false, true}) {
    travo::ExportOptions exportOptions;
    exportOptions.csv = csv;
    const travo::ExportReport exported =
        travo::ExportList(imported.listBytes, exportOptions, page, "FUZZ.LST");
    Require(exported.writable && exported.warnings.empty());
    const travo::ImportReport back = travo::ImportList(exported.text, {}, page, "back.tsv");
    Require(back.writable && back.listBytes == imported.listBytes);
  }
  return 0;
}
