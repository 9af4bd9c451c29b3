/*
 * Writes the entries of a word list as delimited text and, in parallel, as pairs for other
 * formats. Run lets ListFileReader walk the bytes and hands each saved entry to TakeEntry, which
 * holds a main word back until the next entry shows whether it has an alternate. Flush writes a
 * word that got none, and must run once more after the last entry. Entries that text cannot carry
 * become problems, and a single problem makes the whole export unwritable; losses that still allow
 * an export become warnings.
 */
#include "exchange/list_export.h"

#include <cstdint>
#include <limits>
#include <optional>

#include "context/word_list.h"
#include "exchange/code_page_encoder.h"
#include "exchange/delimited_text_writer.h"
#include "exchange/list_import.h"
#include "exchange/text_header.h"
#include "formats/list_file.h"
#include "formats/trim.h"
#include "platform/code_pages/cp437.h"

namespace travo {

namespace {

// The first control code of an entry; a text line cannot carry it.
std::optional<std::uint8_t> ControlCode(std::string_view entry) {
  for (const char c : entry) {
    // Made unsigned before the comparison: where char is signed, the bytes from 0x80 up would be
    // negative and pass for control codes.
    const auto code = static_cast<std::uint8_t>(c);
    if (code < 0x20 || code == 0x7F) return code;
  }
  return std::nullopt;
}

class Exporter {
 public:
  Exporter(const ExportOptions& options, const CodePage& page, std::string_view fileName)
      : page_(page),
        separator_(options.csv ? ',' : '\t'),
        headerLines_(options.headerLines),
        fileName_(fileName) {
    if (headerLines_) {
      report_.text = options.csv ? "#separator:comma\n" : "#separator:tab\n";
      report_.text += "#html:false\n";
      // Marks the end of the first two header lines, where Run may later insert a third.
      headerLength_ = report_.text.size();
    }
  }

  ExportReport Run(std::string_view bytes);

 private:
  void TakeEntry(std::string_view entry);
  void Flush();
  std::string Where() const { return fileName_ + ": entry " + std::to_string(report_.entries); }

  const CodePage& page_;
  char separator_;
  bool headerLines_;
  std::size_t headerLength_ = 0;
  bool continuedAlternates_ = false;  // a line with an empty first field was written
  std::string fileName_;
  ExportReport report_;
  // Empty when no word is waiting: at the start, after a pair was written and after Flush. An
  // alternate that finds it empty is a further one.
  std::optional<std::string> main_;  // the main word waiting for its alternate
};

// Writes the waiting word with an empty second field; does nothing when none waits, so it may be
// called at any time.
void Exporter::Flush() {
  if (!main_) return;
  AppendDelimitedLine(report_.text, {*main_, {}}, separator_);
  report_.pairs.emplace_back(*main_, std::string());
  ++report_.lines;
  main_.reset();
}

// For example, "gehen", "^go", "^walk" becomes the line "gehen", "go" and then a line with an
// empty first field and "walk". The entry must hold at least one character, as its first one is
// read.
void Exporter::TakeEntry(std::string_view entry) {
  ++report_.entries;
  // The walk goes on after a problem, so that later ones are reported in the same run.
  if (const auto code = ControlCode(entry)) {
    report_.problems.push_back(Where() + " \"" + ShownText(page_.ToUtf8(entry)) +
                               "\": holds the control code " + std::to_string(*code) +
                               ", which a text file cannot carry; retype it in the editor");
    return;
  }
  if (entry.find('\xFF') != std::string_view::npos) {
    report_.warnings.push_back(
        Where() + " \"" + ShownText(page_.ToUtf8(entry)) +
        "\" holds code 255, a no-break space, which travo import reads back as a blank");
  }
  if (entry.front() != '^') {
    Flush();
    main_ = page_.ToUtf8(entry);
    return;
  }
  if (entry.size() == 1) {
    Flush();  // the bare "^" still is the alternate of its main word
    report_.warnings.push_back(Where() + " is a \"^\" without an alternate word; it is left out");
    return;
  }
  const std::string alternate = page_.ToUtf8(entry.substr(1));
  // The first alternate completes the waiting word and clears it, which is what sends the next
  // alternate to the other branch.
  if (main_) {
    AppendDelimitedLine(report_.text, {*main_, alternate}, separator_);
    report_.pairs.emplace_back(*main_, alternate);
    main_.reset();
  } else {
    AppendDelimitedLine(report_.text, {{}, alternate}, separator_);
    report_.pairs.emplace_back(std::string(), alternate);
    // Warned of once for a list; with header lines no warning is needed, since Run adds the line
    // that explains such rows.
    if (!headerLines_ && !continuedAlternates_) {
      report_.warnings.push_back(Where() +
                                 " is a further alternate, on a line with an empty first field; travo import "
                                 "takes such lines back only after the header lines (leave out --no-header)");
    }
    continuedAlternates_ = true;
  }
  ++report_.lines;
}

ExportReport Exporter::Run(std::string_view bytes) {
  // The entries as the trainer loads them, then as Save List writes them.
  ListFileReader reader(0, std::numeric_limits<int>::max(), [this](const ListFileEntry& entry) {
    if (entry.saved) TakeEntry(TrimTrailingBlanks(entry.text));
  });
  reader.Take(bytes);
  // The last word has no entry after it that would push it out.
  Flush();
  if (continuedAlternates_ && headerLines_) {
    // Whether the line is needed is known only after all entries, so it is inserted behind the
    // other header lines instead of being written at the start.
    report_.text.insert(headerLength_, "#" + std::string(kContinuedAlternates) + ":true\n");
  }
  if (const int dropped = reader.DroppedAlternates(); dropped > 0) {
    const bool one = dropped == 1;
    // Put in front of the other warnings, because it concerns the start of the list, though the
    // count is read only at the end.
    report_.warnings.insert(report_.warnings.begin(),
                            fileName_ + ": " + std::to_string(dropped) +
                                (one ? " alternate (\"^\") comes" : " alternates (\"^\") come") +
                                " before the first word; the trainer does not load " + (one ? "it" : "them") +
                                " either, so " + (one ? "it is" : "they are") + " left out");
  }
  // What follows the last separator is an unfinished entry; without a separator, that is the whole
  // file. Trailing blanks alone are not worth a warning.
  const std::size_t lastCut = bytes.rfind(kListSeparator);
  const std::size_t start = lastCut == std::string_view::npos ? 0 : lastCut + 1;
  if (!TrimTrailingBlanks(bytes.substr(start)).empty()) {
    report_.warnings.push_back(
        fileName_ + ": the " + std::to_string(bytes.size() - start) +
        " bytes after the last separator are no entry (the trainer does not load them either)");
  }
  if (report_.entries > kListCapacity) {
    report_.warnings.push_back(fileName_ + ": holds " + std::to_string(report_.entries) +
                               " entries; the trainer loads only the first " + std::to_string(kListCapacity));
  }
  if (const std::string note = ListPageNote(bytes, page_); !note.empty()) {
    report_.warnings.push_back(fileName_ + ": " + note);
  }
  report_.writable = report_.problems.empty();
  // Keeps a caller from writing half an export; the problems and warnings stay in the report.
  if (!report_.writable) report_.text.clear();
  return report_;
}

}  // namespace

ExportReport ExportList(std::string_view listBytes, const ExportOptions& options, const CodePage& page,
                        std::string_view fileName) {
  return Exporter(options, page, fileName).Run(listBytes);
}

}  // namespace travo
