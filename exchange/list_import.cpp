/*
 * Turns delimited text, or a deck of cards that another reader filled, into the bytes of a word
 * list, with a report of what was refused or left out. Run checks the encoding, follows the header
 * lines and chooses separator and columns before it reads records; RunCards makes records straight
 * from the cards. Both then go through TakeRecord, which cleans the fields with FillWord and
 * checks and encodes them with TakeWord. A record enters the list whole or not at all. Conclude
 * comes last on the normal path, because it decides whether the result may be written.
 */
#include "exchange/list_import.h"

#include <algorithm>
#include <cstdio>
#include <optional>

#include "exchange/code_page_encoder.h"
#include "exchange/delimited_text_reader.h"
#include "exchange/html_text.h"
#include "exchange/separated_text_reader.h"
#include "exchange/text_header.h"
#include "formats/list_file.h"
#include "platform/code_pages/cp437.h"

namespace travo {

namespace {

constexpr std::size_t kLongestMain = 16;
// One less than a main word, since the "^" in front takes a place too: both fill at most 16
// characters.
constexpr std::size_t kLongestAlternate = 15;
constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

struct Columns {
  // Columns count from 1, as users name them in --columns.
  int main = 1;
  int alternate = 2;  // 0: none
};

// The first two columns that hold note fields.
Columns DefaultColumns(const std::vector<int>& metaColumns) {
  std::vector<int> found;
  // Ends after at most two steps more than there are meta columns. With columns 1 and 3 taken by
  // other data, the result is 2 and 4. The search is binary, so the meta columns must be sorted.
  for (int column = 1; found.size() < 2; ++column) {
    if (!std::binary_search(metaColumns.begin(), metaColumns.end(), column)) found.push_back(column);
  }
  return {found[0], found[1]};
}

std::string_view TrimLeadingBlanks(std::string_view text) {
  const std::size_t first = text.find_first_not_of(" \t");
  return first == std::string_view::npos ? std::string_view() : text.substr(first);
}

std::string_view TrimTrailing(std::string_view text) {
  const std::size_t last = text.find_last_not_of(" \t");
  return last == std::string_view::npos ? std::string_view() : text.substr(0, last + 1);
}

// No-break spaces (U+00A0, U+202F, U+2007) as plain blanks: nobody can type
// the others at the drill, and French text puts them before "?" and "!".
bool ReplaceNoBreakSpaces(std::string_view text, std::string& out) {
  constexpr std::string_view kSpaces[] = {"\xC2\xA0", "\xE2\x80\xAF", "\xE2\x80\x87"};
  // A cheap test for most fields. "\xE2\x80" also begins dashes and curly quotes, so passing it
  // does not yet mean that there is something to replace.
  if (text.find("\xC2\xA0") == std::string_view::npos && text.find("\xE2\x80") == std::string_view::npos) {
    return false;
  }
  out.clear();
  out.reserve(text.size());
  bool replaced = false;
  for (std::size_t i = 0; i < text.size();) {
    bool matched = false;
    for (const std::string_view space : kSpaces) {
      // Compares at most what is left of the text, so a sequence cut off at the end matches
      // nothing and is copied byte by byte.
      if (text.compare(i, space.size(), space) == 0) {
        out.push_back(' ');
        i += space.size();
        matched = replaced = true;
        break;
      }
    }
    if (!matched) out.push_back(text[i++]);
  }
  // The caller may use `out` only when this is true; otherwise it is untouched or a plain copy.
  return replaced;
}

// Where the bytes of a file that is not UTF-8 at all first show it: invalid
// sequences and not one valid character beyond ASCII (a file with both is
// UTF-8 with a few bad bytes, reported field by field).
struct Utf8Check {
  bool notUtf8 = false;
  int line = 0;
  unsigned char byte = 0;
};

// Walks the bytes once and remembers the first invalid one with its line. Pure ASCII gives no
// finding, as it is valid UTF-8.
Utf8Check CheckUtf8(std::string_view bytes) {
  Utf8Check check;
  bool anyWide = false;
  int line = 1;
  std::size_t i = 0;
  while (i < bytes.size()) {
    const unsigned char c = static_cast<unsigned char>(bytes[i]);
    if (c < 0x80) {
      // Counts "\n", "\r\n" and a lone "\r" as one line end each: the "\r" of a pair is passed
      // over and its "\n" counted.
      if (c == '\n' || (c == '\r' && (i + 1 == bytes.size() || bytes[i + 1] != '\n'))) ++line;
      ++i;
      continue;
    }
    const Utf8Step step = DecodeUtf8(bytes.substr(i, 4));
    if (step.kind == Utf8Step::Kind::kCharacter) {
      anyWide = true;
      i += step.length;
    } else {
      if (check.line == 0) {
        check.line = line;
        check.byte = c;
      }
      // At least one byte is skipped, or a step of length 0 would keep the loop in place.
      i += std::max<std::size_t>(step.length, 1);
    }
    // Once both kinds have been seen the verdict cannot change, so the rest of the file need not
    // be read.
    if (anyWide && check.line != 0) return {};
  }
  check.notUtf8 = check.line != 0 && !anyWide;
  return check;
}

// The Windows character set the bytes of a file that is not UTF-8 most
// likely are in, and the code page its letters need, 0 when 437 holds them.
struct CharsetGuess {
  std::string_view name;
  int codePage = 0;
};

// A guess from byte counts alone, used only for the advice in an error message; no text is
// converted by it.
CharsetGuess GuessCharset(std::string_view bytes) {
  long high = 0;
  long highAfterHigh = 0;  // Cyrillic words are runs of high bytes; Latin ones have a few among ASCII
  long centralEuropean = 0;
  bool previousHigh = false;
  for (const char c : bytes) {
    const auto byte = static_cast<unsigned char>(c);
    // From 0xC0 up these Windows sets hold mostly letters, while 0x80 to 0xBF hold mostly signs.
    const bool isHigh = byte >= 0xC0;
    if (byte >= 0x80) ++high;
    if (isHigh && previousHigh) ++highAfterHigh;
    previousHigh = isHigh;
    // Letters of Windows-1250 that Windows-1252 has only as rare signs:
    // ą ł Ą ź Ź ť Ť ě ř ő ű.
    constexpr std::string_view kCentral = "\xB9\xB3\xA5\x9F\x8F\x9D\x8D\xEC\xF8\xF5\xFB";
    if (kCentral.find(c) != std::string_view::npos) ++centralEuropean;
  }
  // A Cyrillic word of six letters has 6 high bytes, 5 of them after another, and 10 >= 6 holds.
  // The French "été" has 2 high bytes with a "t" between them, and 0 >= 2 fails.
  if (high > 0 && highAfterHigh * 2 >= high) return {"WINDOWS-1251", 866};
  // A single such byte is enough, and the test comes second because Cyrillic text holds the same
  // byte values as ordinary letters.
  if (centralEuropean > 0) return {"WINDOWS-1250", 852};
  return {"WINDOWS-1252", 0};
}

// KWordQuiz writes its list's title and author above the pairs.
int SkipTitleLines(std::string_view& bytes) {
  int skipped = 0;
  for (;;) {
    // Without a line end the search gives npos, which is cut to the size: the line is then the
    // whole rest.
    const std::size_t end = std::min(bytes.find_first_of("\r\n"), bytes.size());
    const std::string_view line = bytes.substr(0, end);
    const bool titled = line.rfind("Title:", 0) == 0 || line.rfind("Author:", 0) == 0;
    // Blank lines are skipped only below a title line; at the top of an ordinary file they stay,
    // to be counted by the reader.
    const bool blank = line.find_first_not_of(" \t") == std::string_view::npos && skipped > 0;
    // A last line without a line end is kept even if it looks like a title. The skipped count lets
    // the caller keep its line numbers right.
    if (!(titled || blank) || end == bytes.size()) return skipped;
    bytes.remove_prefix(end + (bytes.compare(end, 2, "\r\n") == 0 ? 2 : 1));
    ++skipped;
  }
}

// Excel's first line "sep=;" names the separator and is no data.
std::optional<char> ExcelSeparatorLine(std::string_view& bytes) {
  if (bytes.size() < 5 || bytes.compare(0, 4, "sep=") != 0) return std::nullopt;
  // The line has to end right after the one separator character: "sep=;" alone or with a line end
  // counts, while "sep=ab" is data.
  const std::size_t end = bytes.size() == 5 ? 5 : (bytes[5] == '\r' || bytes[5] == '\n' ? 5 : 0);
  if (end == 0) return std::nullopt;
  const char separator = bytes[4];
  std::size_t skip = 5;
  if (skip < bytes.size()) skip += bytes.compare(skip, 2, "\r\n") == 0 ? 2 : 1;
  // The line is removed from the caller's view only when it was recognised; on the other paths the
  // view is unchanged.
  bytes.remove_prefix(skip);
  return separator;
}

// The whole field must equal a title, with ASCII case ignored, so "Front" matches and "front door"
// does not.
bool LooksLikeColumnTitle(std::string_view text) {
  constexpr std::string_view kTitles[] = {"word",    "words",   "front",       "back",    "term",
                                          "terms",   "answer",  "question",    "meaning", "definition",
                                          "english", "foreign", "translation", "native"};
  for (const std::string_view title : kTitles) {
    if (text.size() == title.size() &&
        std::equal(text.begin(), text.end(), title.begin(),
                   [](char a, char b) { return (a >= 'A' && a <= 'Z' ? a - 'A' + 'a' : a) == b; })) {
      return true;
    }
  }
  return false;
}

// "<br>", "<br/>" and "<br />" (in either case) as blanks, runs of them as one.
std::string WithLineBreaksAsBlanks(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size();) {
    std::size_t length = 0;
    for (const std::string_view form : {"<br>", "<br/>", "<br />"}) {
      if (text.size() - i >= form.size() &&
          std::equal(form.begin(), form.end(), text.begin() + static_cast<std::ptrdiff_t>(i),
                     [](char a, char b) { return a == (b >= 'A' && b <= 'Z' ? b - 'A' + 'a' : b); })) {
        length = form.size();
      }
    }
    if (length == 0) {
      out.push_back(text[i++]);
      continue;
    }
    // No blank is put at the start or after another one: "a<br><br/>b" gives "a b", and a field of
    // just "<br>" gives an empty text.
    if (!out.empty() && out.back() != ' ') out.push_back(' ');
    i += length;
  }
  return out;
}

// A field of one line as the list would take it: the text and its column.
// `text` views the record or `owned`; a Word is filled in place, never moved.
struct Word {
  int column = 0;
  std::string owned;
  std::string_view text;  // UTF-8, trimmed
};

// The longest entry is 16 characters; more is kept only for the report.
constexpr std::size_t kBytesKept = 64;
// Problems kept word for word; a file of a million bad lines gets a count of the rest.
constexpr int kProblemsKept = 1000;
// Entries --translit changed that are named one by one; the rest are counted.
constexpr int kTransliterationsShown = 5;
// Columns left out that are named one by one.
constexpr std::size_t kColumnsShown = 5;

// The first text of a column that no entry takes.
struct LeftOutColumn {
  int column = 0;
  int line = 0;
  std::string text;
};

// One object serves one import: the report, counters and hint flags build up over the records and
// are not reset. It keeps references to the options and the code page, which must outlive it.
class Importer {
 public:
  Importer(const ImportOptions& options, const CodePage& page, std::string_view fileName)
      : options_(options),
        page_(page),
        fileName_(fileName),
        encoder_(page, options.transliterate),
        plainEncoder_(page, false) {}

  ImportReport Run(std::string_view bytes);
  ImportReport RunCards(const CardDeck& deck);

 private:
  void FillWord(const DelimitedRecord& record, int column, bool html, Word& word) const;
  EncodedField Encode(std::string_view text);
  bool TakeRecord(const DelimitedRecord& record, const Columns& columns, bool html);
  // `entries` belongs to the current record, not to the report; TakeRecord adds it to the list
  // once both words have passed.
  void TakeWord(int line, const Word& word, std::size_t longest, std::string_view kind, std::string& entries);
  void NoteLeftOutColumns(const DelimitedRecord& record, const Columns& columns,
                          const std::vector<int>& metaColumns);
  void WarnOfLeftOutColumns(char separator, const Columns& columns);
  void NoteLoneWord(const DelimitedRecord& record);
  void Report(int line, const Word& word, const std::string& reason);
  void Report(int line, const std::string& reason);
  void Warn(int line, const std::string& warning) { report_.warnings.push_back(Where(line) + warning); }
  std::string Where(int line) const {
    return fileName_ + ":" + (wherePrefix_.empty() ? "" : wherePrefix_ + " ") + std::to_string(line) + ": ";
  }
  void Conclude();

  const ImportOptions& options_;
  const CodePage& page_;
  std::string fileName_;
  CodePageEncoder encoder_;
  // Encodes without transliterating; a text it refuses but encoder_ accepts is one that was
  // changed on the way.
  CodePageEncoder plainEncoder_;  // tells what --translit changed
  ImportReport report_;
  bool continuedAlternates_ = false;
  // Run clears both flags when neither the options nor the header says whether the file is HTML.
  // RunCards leaves them set, so cards bring no such hints.
  bool entityPointedOut_ = true;  // until the file leaves HTML unsaid
  bool tagPointedOut_ = true;
  int transliterated_ = 0;
  std::vector<LeftOutColumn> leftOutColumns_;
  bool moreColumnsLeftOut_ = false;
  bool previousHadAlternate_ = false;
  int loneWords_ = 0;  // lines of one field after a line of two
  int firstLoneWordLine_ = 0;
  // Set when --columns picks a column that the header gives to other data. The records are then
  // read only to count the columns for the message.
  bool wordColumnsFailure_ = false;
  // Counts problems beyond those kept as well, which lets TakeRecord tell by comparison whether a
  // record added one.
  int problemCount_ = 0;
  // How the reports name places and fields: "in.tsv:3: field 2", "deck.kvtml:40: translation 1".
  std::string wherePrefix_;
  std::string fieldWord_ = "field";
  std::string columnWord_ = "column";
  // The number shown for the first column. With 0, column 1 is reported as "translation 0", which
  // matches the ids in a KVTML file.
  int fieldBase_ = 1;
};

// The cards of a deck one by one as records of fields.
class CardReader {
 public:
  explicit CardReader(const CardDeck& deck) : deck_(deck) {}
  bool Next(DelimitedRecord& record) {
    if (next_ >= deck_.cards.size()) return false;
    const Card& card = deck_.cards[next_++];
    record.line = record.lastLine = card.line;
    record.unclosedQuote = false;
    record.fields.clear();
    for (const std::string& text : card.fields) {
      DelimitedField field;
      // A view into the card, not a copy: the deck has to outlive the record.
      field.view = text;
      record.fields.push_back(std::move(field));
    }
    return true;
  }

 private:
  const CardDeck& deck_;
  std::size_t next_ = 0;
};

// "1, 2 and 4": the columns up to `count` that hold note fields.
std::string WordColumns(std::size_t count, const std::vector<int>& metaColumns) {
  std::vector<int> words;
  // Looks at two columns at least, so that a narrow file still gets an answer. With 4 columns and
  // column 3 taken by other data, the text is "1, 2 and 4".
  for (int column = 1; column <= static_cast<int>(std::max<std::size_t>(count, 2)); ++column) {
    if (!std::binary_search(metaColumns.begin(), metaColumns.end(), column)) words.push_back(column);
  }
  std::string text;
  for (std::size_t i = 0; i < words.size(); ++i) {
    if (i > 0) text += i + 1 == words.size() ? " and " : ", ";
    text += std::to_string(words[i]);
  }
  return text.empty() ? "none" : text;
}

void Importer::NoteLeftOutColumns(const DelimitedRecord& record, const Columns& columns,
                                  const std::vector<int>& metaColumns) {
  for (std::size_t i = 0; i < record.fields.size(); ++i) {
    const int column = static_cast<int>(i) + 1;
    if (column == columns.main || column == columns.alternate) continue;
    // Blanks are trimmed first, so that a column of padding does not count as left out.
    const std::string_view text = TrimTrailing(TrimLeadingBlanks(record.fields[i].Text()));
    if (text.empty() || std::binary_search(metaColumns.begin(), metaColumns.end(), column)) continue;
    const auto seen = std::find_if(leftOutColumns_.begin(), leftOutColumns_.end(),
                                   [column](const LeftOutColumn& left) { return left.column == column; });
    // One example for each column is enough, so later texts of the same column are ignored.
    if (seen != leftOutColumns_.end()) continue;
    if (leftOutColumns_.size() == kColumnsShown) {
      moreColumnsLeftOut_ = true;
      continue;
    }
    // Copied, because the reader fills the same record again for the next line, and cut to keep a
    // huge field out of the report.
    leftOutColumns_.push_back({column, record.line, std::string(text.substr(0, kBytesKept))});
  }
}

void Importer::WarnOfLeftOutColumns(char separator, const Columns& columns) {
  // The columns were noted in the order in which they first held text, which on ragged lines need
  // not be ascending.
  std::sort(leftOutColumns_.begin(), leftOutColumns_.end(),
            [](const LeftOutColumn& a, const LeftOutColumn& b) { return a.column < b.column; });
  for (const LeftOutColumn& left : leftOutColumns_) {
    std::string warning = columnWord_ + " " + std::to_string(left.column - 1 + fieldBase_) + " (\"" +
                          ShownText(left.text) + "\") is not taken into the list, here or on any line; ";
    // The typical sign of an unquoted comma: in `sein,to be, exist` the third field is the rest of
    // the second. Hence the hint is given only for the column right after the alternate.
    if (separator == ',' && columns.alternate != 0 && left.column == columns.alternate + 1) {
      warning +=
          "if it is the rest of a translation that holds a comma, that field needs quotes (\"to be, "
          "exist\"); else --columns picks the columns";
    } else {
      warning += "--columns picks the " + columnWord_ + "s to take";
    }
    Warn(left.line, warning);
  }
  if (moreColumnsLeftOut_) {
    report_.warnings.push_back(fileName_ + ": further " + columnWord_ + "s are not taken either");
  }
}

void Importer::NoteLoneWord(const DelimitedRecord& record) {
  const bool hasAlternate = record.fields.size() > 1;
  // Only a lone word directly after a line with two fields counts, so a run of lone words adds
  // one. When --columns is given, the user has chosen the layout and nothing is counted.
  if (!hasAlternate && previousHadAlternate_ && !options_.mainColumn) {
    if (loneWords_++ == 0) firstLoneWordLine_ = record.line;
  }
  previousHadAlternate_ = hasAlternate;
}

// The steps run in a fixed order: HTML or <br> first, then sound tags, no-break spaces and
// trimming. Trimming must come last, because the earlier steps can leave blanks at either end.
void Importer::FillWord(const DelimitedRecord& record, int column, bool html, Word& word) const {
  // Set before the range check, so that a report can still name the column when the line has no
  // such field.
  word.column = column;
  word.text = {};
  // Column 0 (no alternate wanted) and a line too short both give an empty text, not an error.
  if (column < 1 || static_cast<std::size_t>(column) > record.fields.size()) return;
  const DelimitedField& field = record.fields[static_cast<std::size_t>(column - 1)];
  std::string_view text = field.Text();
  if (html) {
    word.owned = PlainTextFromHtml(text);
    text = word.owned;
  }
  // Mnemosyne's tab-separated export writes a line break, and an empty side,
  // as <br>, marking no file as HTML; a line break parts words with a blank.
  if (!html && (text.find("<br") != std::string_view::npos || text.find("<BR") != std::string_view::npos)) {
    std::string broken = WithLineBreaksAsBlanks(text);
    word.owned = std::move(broken);
    text = word.owned;
  }
  if (text.find("[sound:") != std::string_view::npos) {
    // The result is complete before it replaces `owned`, which `text` may still be viewing; the
    // view is renewed right after.
    word.owned = WithoutSoundTags(text);
    text = word.owned;
  }
  // A separate buffer, since `text` may view `owned` and must stay readable while the copy is
  // made.
  std::string spaced;
  if (ReplaceNoBreakSpaces(text, spaced)) {
    word.owned = std::move(spaced);
    text = word.owned;
  }
  // Blanks inside quotes are meant, except at the end: a list entry has none there.
  if (!field.quoted || html) text = TrimLeadingBlanks(text);
  word.text = TrimTrailing(text);
}

// A transliteration may give blanks at the end ("\u2003" to " ") or nothing
// at all (a zero-width space); an entry keeps no trailing blanks.
EncodedField Importer::Encode(std::string_view text) {
  EncodedField encoded = encoder_.Encode(text, kBytesKept);
  if (!encoded.problem.empty()) return encoded;
  // The two agree when the bytes hold the complete result. If the text was cut to kBytesKept, a
  // blank at the cut may stand in the middle, and the full length is still needed for the message.
  if (encoded.length == encoded.bytes.size()) {
    encoded.bytes.erase(encoded.bytes.find_last_not_of(' ') + 1);
    encoded.length = encoded.bytes.size();
  }
  // Being a problem, an empty result stops in TakeWord before the first byte is looked at, which
  // would not exist.
  if (encoded.bytes.empty()) encoded.problem = "has no character left once transliterated";
  return encoded;
}

void Importer::Report(int line, const Word& word, const std::string& reason) {
  // The count goes up before the limit is tested, so a problem that is not kept still marks its
  // record as bad.
  if (++problemCount_ > kProblemsKept) return;
  report_.problems.push_back(Where(line) + fieldWord_ + " " + std::to_string(word.column - 1 + fieldBase_) +
                             " \"" + ShownText(word.text) + "\": " + reason);
}

void Importer::Report(int line, const std::string& reason) {
  if (++problemCount_ > kProblemsKept) return;
  report_.problems.push_back(Where(line) + reason);
}

void Importer::TakeWord(int line, const Word& word, std::size_t longest, std::string_view kind,
                        std::string& entries) {
  const EncodedField encoded = Encode(word.text);
  // The wording of `kind` doubles as the switch, so it must stay the same here and in TakeRecord.
  const bool isMain = kind == "a main word";
  if (!encoded.problem.empty()) {
    Report(line, word, encoded.problem);
  } else if (isMain && encoded.bytes.front() == ' ') {
    Report(line, word, "a main word cannot begin with a blank (the list would take it for an empty entry)");
  } else if (isMain && encoded.bytes.front() == '^') {
    Report(line, word, "a main word cannot begin with \"^\" (the list would take it for an alternate)");
  } else if (encoded.length > longest) {
    // After a transliteration, the text that was measured.
    const std::string measured = page_.ToUtf8(encoded.bytes);
    // Names the converted text only when it differs from the field, because the length counted is
    // that of the converted text and the user could not verify it otherwise.
    const std::string shown = !options_.transliterate || measured == word.text
                                  ? ""
                                  : " once transliterated (\"" + ShownText(measured) + "\")";
    Report(line, word,
           "is " + std::to_string(encoded.length) + " characters long" + shown + "; " + std::string(kind) +
               " holds at most " + std::to_string(longest));
  } else {
    // The counter rises only when plain encoding fails, through the order of the two tests. Beyond
    // the first five, changes are counted here and summed up at the end.
    if (options_.transliterate && !plainEncoder_.Encode(word.text, kBytesKept).problem.empty() &&
        ++transliterated_ <= kTransliterationsShown) {
      Warn(line, fieldWord_ + " " + std::to_string(word.column - 1 + fieldBase_) + " \"" +
                     ShownText(word.text) + "\" is \"" + ShownText(page_.ToUtf8(encoded.bytes)) +
                     "\" once transliterated");
    }
    // Added after the length test, which is why an alternate is measured against 15 and not 16.
    if (!isMain) entries.push_back('^');
    entries += encoded.bytes;
    entries.push_back(kListSeparator);
  }
}

// False when the record was refused.
bool Importer::TakeRecord(const DelimitedRecord& record, const Columns& columns, bool html) {
  // Compared with the count at the end: any problem in between, in either word, refuses the
  // record.
  const int problemsBefore = problemCount_;
  Word main;
  Word alternate;
  std::string entries;
  if (record.unclosedQuote) {
    Report(record.line, "a quote opened on this line is never closed; the line is read as it stands");
  } else {
    FillWord(record, columns.main, html, main);
    FillWord(record, columns.alternate, html, alternate);
    // Counts neither as good nor as bad, so blank lines do not prevent an import.
    if (main.text.empty() && alternate.text.empty()) return true;  // a blank line
    if (!tagPointedOut_) {
      for (const Word* word : {&main, &alternate}) {
        const std::string_view tag = FirstHtmlTag(word->text);
        if (tag.empty() || tagPointedOut_) continue;
        // The hint about tags also explains entities, so it silences both; the hint about entities
        // below leaves a later one about tags possible.
        tagPointedOut_ = entityPointedOut_ = true;
        Warn(record.line, "\"" + ShownText(tag) +
                              "\" is an HTML tag, kept as it stands; if the file is HTML, --html removes "
                              "tags and decodes entities");
      }
    }
    if (!entityPointedOut_) {
      for (const Word* word : {&main, &alternate}) {
        const std::string_view entity = FirstHtmlEntity(word->text);
        if (entity.empty() || entityPointedOut_) continue;
        entityPointedOut_ = true;
        Warn(record.line,
             "\"" + std::string(entity) +
                 "\" is kept as it stands; if the file is HTML, --html decodes entities and removes "
                 "tags");
      }
    }
    // Only a source that declares such lines may leave the main word out; elsewhere the alternate
    // would silently join the word above.
    if (main.text.empty() && !continuedAlternates_) {
      Report(record.line, alternate,
             "has no main word in " + fieldWord_ + " " + std::to_string(columns.main - 1 + fieldBase_) +
                 " (the list would take it for a further alternate of the word above)");
    }
    // Both words are tried even if the first one fails, so that one run reports the faults of
    // both.
    if (!main.text.empty()) TakeWord(record.line, main, kLongestMain, "a main word", entries);
    if (!alternate.text.empty()) TakeWord(record.line, alternate, kLongestAlternate, "an alternate", entries);
  }
  if (problemCount_ != problemsBefore) {
    ++report_.badLines;
    report_.linesLeftOut += record.lastLine - record.line + 1;
    if (record.lastLine > record.line) report_.refusedManyLines = true;
    return false;
  }
  ++report_.goodLines;
  // Still counted when the list is already full, so that Conclude can name the true total.
  report_.entries += (main.text.empty() ? 0 : 1) + (alternate.text.empty() ? 0 : 1);
  // Past the list's capacity the file is refused: no use keeping its entries.
  if (report_.entries <= kListCapacity) report_.listBytes += entries;
  return true;
}

// The order of the checks matters: UTF-16 and invalid UTF-8 are refused before the header is
// looked at, and "sep=" and title lines are cut off before ReadTextHeader sees the text.
ImportReport Importer::Run(std::string_view bytes) {
  if (bytes.substr(0, 2) == "\xFF\xFE" || bytes.substr(0, 2) == "\xFE\xFF") {
    report_.failure =
        "is UTF-16 text; save it as UTF-8 (\"CSV UTF-8\" or \"Unicode (UTF-8)\" in a spreadsheet)";
    return report_;
  }
  // Left in place, the mark would hide a "sep=" or header line and become part of the first word.
  if (bytes.substr(0, kByteOrderMark.size()) == kByteOrderMark) bytes.remove_prefix(kByteOrderMark.size());
  if (!encoder_.Ready()) {
    report_.failure = "cannot transliterate: this system's iconv has no CP" + std::to_string(page_.Number());
    return report_;
  }
  if (const Utf8Check check = CheckUtf8(bytes); check.notUtf8) {
    char byte[8];
    std::snprintf(byte, sizeof byte, "0x%02X", check.byte);
    const CharsetGuess guess = GuessCharset(bytes);
    const std::string charset(guess.name);
    // The code page is suggested only when the guess needs one other than the page in use.
    const std::string codePage = guess.codePage != 0 && guess.codePage != page_.Number()
                                     ? " --codepage " + std::to_string(guess.codePage)
                                     : "";
    report_.failure = "is not UTF-8 text (the byte " + std::string(byte) + " on line " +
                      std::to_string(check.line) +
                      "); save it as \"CSV UTF-8\", or read it with --from-charset " + charset + codePage +
                      " (or convert it: iconv -f " + charset + " -t UTF-8)";
    return report_;
  }

  int firstLine = 1;
  const std::optional<char> excelSeparator = ExcelSeparatorLine(bytes);
  if (excelSeparator) firstLine = 2;
  firstLine += SkipTitleLines(bytes);
  const TextHeader header = ReadTextHeader(bytes);
  for (const HeaderProblem& problem : header.problems) {
    if (problem.aboutSeparator && (options_.separator || !options_.separatorText.empty())) continue;
    Report(problem.line + firstLine - 1, problem.message);
  }
  if (!report_.problems.empty()) {
    report_.failure = "has header lines that cannot be followed";
    return report_;
  }
  continuedAlternates_ = header.continuedAlternates;
  entityPointedOut_ = tagPointedOut_ = options_.html || header.html.has_value();

  const std::string_view data = bytes.substr(header.length);
  std::optional<char> separator = options_.separator;
  // The first source that names a separator wins: the option, then the "sep=" line, then the
  // header, and only at last a guess from the data.
  if (!separator) separator = excelSeparator;
  if (!separator) separator = header.separator;
  if (!separator) separator = GuessSeparator(data).separator;
  const bool html = options_.html || header.html.value_or(false);
  Columns columns = DefaultColumns(header.metaColumns);
  // --columns replaces both defaults together; an alternate column of 0 means that none is read.
  if (options_.mainColumn) columns = {*options_.mainColumn, options_.alternateColumn};
  for (const auto& [column, kind] : header.metaColumnNames) {
    if (options_.mainColumn && (column == columns.main || column == columns.alternate)) {
      // Starts from a fresh report, so that earlier findings do not mix with a mistake in the
      // command line.
      report_ = ImportReport();
      report_.failureOfUsage = true;
      report_.failure = "holds the " + kind + " in column " + std::to_string(column) +
                        " (its header lines say so), no words for --columns";
      wordColumnsFailure_ = true;
      break;
    }
  }

  DelimitedRecord record;
  bool titleToSkip = options_.titleLine;
  bool first = true;
  int firstRecordLine = 0;
  bool firstRefused = false;
  std::size_t columnsSeen = 0;
  bool everyFieldHoldsAComma = true;
  // Generic, as the two readers below share no base class that could be named here; each only
  // needs a Next that fills the record.
  const auto take = [&](auto& reader) {
    while (reader.Next(record)) {
      // Counted before anything is skipped, so a title line and refused lines also show which
      // columns exist.
      columnsSeen = std::max(columnsSeen, record.fields.size());
      if (wordColumnsFailure_) continue;
      if (titleToSkip) {
        titleToSkip = false;
        continue;
      }
      NoteLeftOutColumns(record, columns, header.metaColumns);
      NoteLoneWord(record);
      for (const DelimitedField& field : record.fields) {
        if (field.Text().find(',') == std::string_view::npos) everyFieldHoldsAComma = false;
      }
      const bool taken = TakeRecord(record, columns, html);
      if (first) {
        first = false;
        firstRecordLine = record.line;
        // Remembered for the end: whether the first line is the only bad one shows itself only
        // after the rest.
        firstRefused = !taken;
        // Filled a second time because TakeRecord keeps its words to itself; this happens for the
        // first record alone.
        Word main;
        Word alternate;
        FillWord(record, columns.main, html, main);
        FillWord(record, columns.alternate, html, alternate);
        if (taken && LooksLikeColumnTitle(main.text) && LooksLikeColumnTitle(alternate.text)) {
          Warn(record.line, "\"" + ShownText(main.text) + "\" and \"" + ShownText(alternate.text) +
                                "\" look like column titles; --header skips the first line");
        }
      }
    }
  };
  const bool separatedByText = !options_.separatorText.empty() || !options_.cardSeparator.empty();
  if (separatedByText) {
    // With only a card separator given, the single character chosen above parts the fields.
    const std::string fieldSeparator =
        !options_.separatorText.empty() ? options_.separatorText : std::string(1, *separator);
    SeparatedTextReader reader(data, fieldSeparator, options_.cardSeparator, header.lines + firstLine);
    take(reader);
  } else {
    DelimitedTextReader reader(data, *separator, header.lines + firstLine);
    take(reader);
  }
  if (wordColumnsFailure_) {
    report_.failure += "; the word columns are " + WordColumns(columnsSeen, header.metaColumns);
    return report_;
  }

  const int highestColumn = std::max(columns.main, columns.alternate);
  // Judged by the widest record, so short lines alone do not fail the import. An empty file passes
  // here and is left to Conclude.
  if (options_.mainColumn && columnsSeen > 0 && static_cast<std::size_t>(highestColumn) > columnsSeen) {
    report_ = ImportReport();
    report_.failureOfUsage = true;
    report_.failure = "has " + std::to_string(columnsSeen) + (columnsSeen == 1 ? " column" : " columns") +
                      ", no column " + std::to_string(highestColumn) + " for --columns";
    return report_;
  }
  if (!options_.mainColumn && columnsSeen == 1 && report_.entries > 0) {
    report_.warnings.push_back(fileName_ +
                               ": no line gives two fields (tab, semicolon or comma), so every word is "
                               "a main word without an alternate; --separator names the separator");
  }
  for (const std::string& note : {encoder_.WrittenAsNote(), encoder_.OtherPageNote()}) {
    if (!note.empty()) report_.warnings.push_back(fileName_ + ": " + note);
  }
  if (transliterated_ > kTransliterationsShown) {
    report_.warnings.push_back(fileName_ + ": " + std::to_string(transliterated_ - kTransliterationsShown) +
                               " more fields transliterated");
  }
  WarnOfLeftOutColumns(*separator, columns);
  // Concerns a ";" that neither the option nor the header named. In "a,b;c,d" it gives the fields
  // "a,b" and "c,d", each with a comma, a sign that ";" parts cards and not fields.
  if (!separatedByText && !options_.separator && !header.separator && *separator == ';' &&
      everyFieldHoldsAComma && columnsSeen > 1) {
    report_.warnings.push_back(
        fileName_ +
        ": every field holds a comma: if commas part each term from its definition and \";\" parts the "
        "cards, as Quizlet can export them, read it with --separator , --card-separator \";\"");
  }
  if (loneWords_ > 0) {
    Warn(firstLoneWordLine_,
         "has no separator, after a line that has one" +
             (loneWords_ > 1 ? " (and " + std::to_string(loneWords_ - 1) + " more such lines)"
                             : std::string()) +
             "; if a definition runs over a line end, join its lines or quote it, for "
             "each line becomes a word without an alternate");
  }
  // Suggested only when the first record is the sole bad one among good ones; with more bad lines,
  // titles are hardly the cause.
  if (firstRefused && report_.badLines == 1 && report_.goodLines > 0 && !options_.titleLine) {
    Warn(firstRecordLine, "if this line holds column titles, --header skips it");
  }
  Conclude();
  return report_;
}

// Needs no checks of encoding, header or separator, as the deck's reader has already split the
// fields. A failure of that reader is passed on unchanged.
ImportReport Importer::RunCards(const CardDeck& deck) {
  if (!deck.failure.empty()) {
    report_.failure = deck.failure;
    report_.failureOfUsage = deck.failureOfUsage;
    return report_;
  }
  if (!encoder_.Ready()) {
    report_.failure = "cannot transliterate: this system's iconv has no CP" + std::to_string(page_.Number());
    return report_;
  }
  wherePrefix_ = deck.where == "line" ? "" : deck.where;
  // Cards that are located by line and hold no HTML are named as KVTML does it, by translations
  // counted from 0; others keep "field" counted from 1.
  if (deck.where == "line" && !deck.html) {
    fieldWord_ = columnWord_ = "translation";
    fieldBase_ = 0;
  } else {
    columnWord_ = "field";
  }
  continuedAlternates_ = deck.continuedAlternates;
  const bool html = options_.html || deck.html;
  Columns columns;
  if (options_.mainColumn) columns = {*options_.mainColumn, options_.alternateColumn};
  std::size_t columnsSeen = 0;
  DelimitedRecord record;
  CardReader reader(deck);
  while (reader.Next(record)) {
    columnsSeen = std::max(columnsSeen, record.fields.size());
    NoteLeftOutColumns(record, columns, {});
    // The result is not needed here, since the report already counts good and bad records.
    TakeRecord(record, columns, html);
  }
  const int highestColumn = std::max(columns.main, columns.alternate);
  if (options_.mainColumn && columnsSeen > 0 && static_cast<std::size_t>(highestColumn) > columnsSeen) {
    report_ = ImportReport();
    report_.failureOfUsage = true;
    // With two translations and --columns asking for column 3, the message speaks of translation 2
    // and the range 0 to 1.
    report_.failure = "has no " + fieldWord_ + " " + std::to_string(highestColumn - 1 + fieldBase_) +
                      " for --columns (" + fieldWord_ + "s " + std::to_string(fieldBase_) + " to " +
                      std::to_string(static_cast<int>(columnsSeen) - 1 + fieldBase_) + ")";
    return report_;
  }
  for (const std::string& note : deck.leftOut) report_.warnings.push_back(fileName_ + ": " + note);
  if (transliterated_ > kTransliterationsShown) {
    report_.warnings.push_back(fileName_ + ": " + std::to_string(transliterated_ - kTransliterationsShown) +
                               " more fields transliterated");
  }
  // No separator exists for cards; the null character keeps the advice about unquoted commas out
  // of the warning.
  WarnOfLeftOutColumns('\0', columns);
  Conclude();
  return report_;
}

// The tests go from the most specific failure on: too many entries, then nothing found at all,
// then nothing left after bad lines were skipped.
void Importer::Conclude() {
  report_.problemsNotKept = std::max(0, problemCount_ - kProblemsKept);
  if (report_.entries > kListCapacity) {
    report_.failure = "gives " + std::to_string(report_.entries) + " entries, more than the " +
                      std::to_string(kListCapacity) + " a word list holds; split the file";
  } else if (report_.entries == 0 && report_.badLines == 0) {
    // With bad lines and no permission to skip them, no failure text is set: the listed problems
    // explain it, and the test below still refuses the result.
    report_.failure = "holds no words";
  } else if (report_.entries == 0 && options_.skipBadLines) {
    report_.failure = "has no line that can be imported";
  }
  report_.writable = report_.failure.empty() && (report_.badLines == 0 || options_.skipBadLines);
  // An empty result keeps a caller from saving a list that was refused; the counts and messages
  // stay.
  if (!report_.writable) report_.listBytes.clear();
}

}  // namespace

ImportReport ImportList(std::string_view fileBytes, const ImportOptions& options, const CodePage& page,
                        std::string_view fileName) {
  // A new Importer for each call, so no counter or flag carries over from one file to the next.
  return Importer(options, page, fileName).Run(fileBytes);
}

ImportReport ImportCards(const CardDeck& deck, const ImportOptions& options, const CodePage& page,
                         std::string_view fileName) {
  return Importer(options, page, fileName).RunCards(deck);
}

}  // namespace travo
