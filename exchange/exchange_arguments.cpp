/*
 * Turns the arguments of the import and export commands into one ExchangeArguments, and holds the
 * help text of both. ParseExchangeArguments walks the arguments once through an ArgumentReader,
 * which also hands an option the argument after it as its value. Options are checked as they are
 * met, and the first problem ends the walk with its message; an empty string means success. Checks
 * that depend on what the input turns out to be are left to the caller, as with columnsProblem.
 * Nothing here opens the input or the output.
 */
#include "exchange/exchange_arguments.h"

#include <charconv>
#include <optional>

#include "exchange/charset_conversion.h"
#include "exchange/peer_export.h"
#include "exchange/text_header.h"
#include "platform/code_pages/code_page_setting.h"

namespace travo {

namespace {

// The upper limit for the translation ids of --columns as well, since both go through
// ColumnNumber.
constexpr int kHighestColumn = 10000;

// The option names and limits are repeated by hand from ParseExchangeArguments, so a change there
// needs one here. In the \x escapes the blank after the last byte matters: a hex digit directly
// behind it would be read as part of the escape.
constexpr std::string_view kImportHelp =
    "Usage: travo import FILE [-o NAME.LST] [options]\n"
    "\n"
    "Makes a word list for the trainer from a UTF-8 text file of word pairs, as\n"
    "spreadsheets and flash-card programs save them: one pair a line, the main\n"
    "word (up to 16 characters) and its alternate (up to 15), separated by a tab,\n"
    "a comma or a semicolon. Quoted fields are read as CSV quotes them; header\n"
    "lines such as #separator:tab, #html:true or #tags column:3, and Excel's\n"
    "sep=; line, are followed. FILE - is standard input. KWordQuiz's and Parley's\n"
    "KVTML files (1.x and 2.0), Anki's packages (.apkg, .colpkg) and Mnemosyne's\n"
    ".cards are read too, known by their content; their HTML is cleaned, cloze\n"
    "deletions become words. A <br> (Mnemosyne's line break) is a blank.\n"
    "\n"
    "  -o, --output NAME.LST  the list to write; NAME has up to 8 letters or digits\n"
    "                         and is written in capitals (default: FILE's name, in\n"
    "                         the current folder); - is standard output, and\n"
    "                         /dev/null checks FILE without writing a list\n"
    "  --separator SEP        tab, comma, semicolon, space, pipe or colon (default:\n"
    "                         the file's #separator: line, else the one that splits\n"
    "                         every line: tab, then semicolon, then comma); any other\n"
    "                         text (\" - \", a word) separates the fields as it stands\n"
    "  --card-separator SEP   what ends each pair instead of a line end (\";\" or any\n"
    "                         text), as Quizlet's export offers; no quotes then\n"
    "  --columns M[,A]        the main word from column M, the alternate from\n"
    "                         column A (default 1,2; 2,1 swaps them; M alone: no\n"
    "                         alternate); in a KVTML file the translation ids (0,1)\n"
    "  --fields F[,G]         in an Anki package: the fields of those names in each\n"
    "                         note type (default: its first two)\n"
    "  --deck NAME            in an Anki package: only the notes of that deck and\n"
    "                         the decks below it\n"
    "  --header               skip the first line: it holds column titles\n"
    "  --html                 remove HTML tags and decode entities (as #html:true)\n"
    "  --from-charset NAME    read FILE in that character set (WINDOWS-1252, LATIN1,\n"
    "                         MACINTOSH, ... as iconv names them) instead of UTF-8\n"
    "  --skip                 write the good lines even when others have problems\n"
    "  --codepage N           write the list in code page N, as the trainer started\n"
    "                         with --codepage N shows it (default: TRAVO_CODEPAGE,\n"
    "                         else 437); travo --help names them\n"
    "  --translit             replace characters the code page lacks where iconv\n"
    "                         knows a replacement (\xC5\x82 to l in 437, \xE2\x80\x9C to \")\n"
    "  --force                replace the list when one of that name exists (in any\n"
    "                         case)\n"
    "  -h, --help             show this text\n"
    "\n"
    "Every field that cannot be a list entry (a character the code page lacks, a\n"
    "word too long, a control character, a main word that is empty or begins with\n"
    "^ or a blank) is reported on standard error as FILE:LINE: field N \"text\":\n"
    "reason. Nothing is written then, unless --skip.\n"
    "\n"
    "Exit status: 0 when the list was written, 1 when the data has problems and\n"
    "nothing was written, 2 when the command cannot run (an unknown option, a\n"
    "missing file, a list that exists, a file that cannot be written).\n";

// Lists the options the parser accepts when the kind is not import; --output, --codepage, --force
// and --help are shared by both commands and stand in both texts.
constexpr std::string_view kExportHelp =
    "Usage: travo export NAME.LST [-o FILE] [options]\n"
    "\n"
    "Writes a word list of the trainer as UTF-8 text that flash-card programs and\n"
    "spreadsheets read: one pair a line, the main word and its alternate separated\n"
    "by a tab, after the header lines #separator:tab and #html:false. A further\n"
    "alternate of a word gets a line with an empty first field, and the header\n"
    "line #continued alternates:true says so. NAME.LST is found in any case;\n"
    "- is standard input.\n"
    "\n"
    "  -o, --output FILE  the file to write (default, or -: standard output); a\n"
    "                     terminal or a pipe is written to, a device is refused\n"
    "  --csv              comma-separated, fields quoted where needed\n"
    "  --format FORMAT    text (the default), csv, or kvtml (KWordQuiz, Parley);\n"
    "                     -o NAME.kvtml chooses kvtml too\n"
    "  --for PROGRAM      what kwordquiz (KVTML), anki, mnemosyne or quizlet reads\n"
    "                     without stray cards: a word's further alternates joined\n"
    "                     to its first, header lines only for anki\n"
    "  --no-header        leave out the header lines\n"
    "  --codepage N       read the list in code page N (default: TRAVO_CODEPAGE,\n"
    "                     else 437); travo --help names them\n"
    "  --force            replace FILE when it exists (the file a link leads to)\n"
    "  -h, --help         show this text\n"
    "\n"
    "travo import reads the file back into the same list.\n"
    "\n"
    "Exit status: 0 when the text was written, 1 when an entry holds a control\n"
    "code that text cannot carry (nothing written), 2 when the command cannot run\n"
    "(an unknown option, a missing file, a file that exists or cannot be written).\n";

// The whole text must be one decimal number from `lowest` to kHighestColumn. from_chars skips no
// blanks and takes no "+", so " 2" and "+2" fail, as do an empty text and a number too large for
// int; "2x" fails because the end is not reached, and "-1" because it is below `lowest`.
std::optional<int> ColumnNumber(std::string_view text, int lowest = 1) {
  int value = 0;
  const auto [end, failure] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (failure != std::errc() || end != text.data() + text.size() || value < lowest ||
      value > kHighestColumn) {
    return std::nullopt;
  }
  return value;
}

// "2,1" gives main 2 and alternate 1; "3" alone gives alternate 0, which stands for no alternate
// column since real ones count from 1. "1,1" is refused, and so is "1,2,3", whose second part
// "2,3" is no number. `options` changes only on success.
bool ReadColumns(std::string_view text, ImportOptions& options) {
  const std::size_t comma = text.find(',');
  const auto main = ColumnNumber(text.substr(0, comma));
  if (!main) return false;
  int alternate = 0;
  if (comma != std::string_view::npos) {
    const auto second = ColumnNumber(text.substr(comma + 1));
    if (!second || *second == *main) return false;
    alternate = *second;
  }
  options.mainColumn = *main;
  options.alternateColumn = alternate;
  return true;
}

// Keeps a reference to the arguments, and Take returns views into them, so the vector must outlive
// the reader and stay unchanged.
class ArgumentReader {
 public:
  explicit ArgumentReader(const std::vector<std::string>& arguments) : arguments_(arguments) {}

  bool Done() const { return next_ >= arguments_.size(); }
  // Must not be called once Done is true: the index is not checked.
  std::string_view Take() { return arguments_[next_++]; }
  // The value of an option: after "=" in the same argument, else the next one.
  std::optional<std::string> Value(std::string_view inline_value, bool hasInline) {
    // An inline value counts even when empty, so "--output=" does not swallow the next argument.
    // Without one the next argument is taken whatever it looks like, which is what lets "-o -"
    // name standard output.
    if (hasInline) return std::string(inline_value);
    if (Done()) return std::nullopt;
    return std::string(Take());
  }

 private:
  const std::vector<std::string>& arguments_;
  std::size_t next_ = 0;
};

}  // namespace

std::string_view ExchangeHelp(ExchangeKind kind) {
  return kind == ExchangeKind::kImport ? kImportHelp : kExportHelp;
}

// Returns the problem, or an empty string on success. After a problem `parsed` holds whatever was
// read up to then and is not to be used. When an option is given twice, the later plain value
// replaces the earlier.
std::string ParseExchangeArguments(ExchangeKind kind, const std::vector<std::string>& arguments,
                                   ExchangeArguments& parsed) {
  const bool importing = kind == ExchangeKind::kImport;
  parsed = ExchangeArguments();
  parsed.kind = kind;
  ArgumentReader reader(arguments);
  // Files are gathered and counted after the loop, so a later --help still works and a wrong
  // option is reported before a missing or extra file.
  std::vector<std::string> files;
  bool optionsEnded = false;
  while (!reader.Done()) {
    const std::string_view argument = reader.Take();
    // A lone "-" is a file (a standard stream), and so is whatever follows "--", which lets a name
    // begin with a dash. The test for empty must come before front().
    if (optionsEnded || argument == "-" || argument.empty() || argument.front() != '-') {
      files.emplace_back(argument);
      continue;
    }
    if (argument == "--") {
      optionsEnded = true;
      continue;
    }
    const std::size_t equals = argument.find('=');
    // Only long options split at "=", and at the first one: "--separator==" has the value "=".
    // "-o=x" stays whole and ends as an unknown option.
    const bool hasInline = equals != std::string_view::npos && argument.substr(0, 2) == "--";
    const std::string_view name = hasInline ? argument.substr(0, equals) : argument;
    const std::string_view inlineValue = hasInline ? argument.substr(equals + 1) : std::string_view();
    // An empty value is refused like a missing one, and `into` is then left as it was.
    const auto needValue = [&](std::string& into) -> std::string {
      const auto value = reader.Value(inlineValue, hasInline);
      if (!value || value->empty()) return std::string(name) + " needs a value";
      into = *value;
      return {};
    };
    const auto flag = [&](bool& into) -> std::string {
      if (hasInline) return std::string(name) + " takes no value";
      into = true;
      return {};
    };

    std::string problem;
    // Help wins over everything after it and needs no file, but a problem in an earlier argument
    // has already been returned.
    if (name == "-h" || name == "--help") {
      parsed.help = true;
      return {};
    } else if (name == "-o" || name == "--output") {
      problem = needValue(parsed.output);
    } else if (name == "--force") {
      problem = flag(parsed.replace);
    } else if (name == "--codepage") {
      std::string value;
      problem = needValue(value);
      if (problem.empty()) {
        // The value is handed over as if it were a command line of its own, so
        // ParseCodePageSetting decides which pages are valid and words the refusal.
        const CodePageSetting setting = ParseCodePageSetting({"--codepage", value}, nullptr);
        parsed.codePage = setting.number;
        problem = setting.problem;
      }
    } else if (importing && name == "--separator") {
      std::string value;
      problem = needValue(value);
      if (problem.empty()) {
        // A name or a character of its own, else the string itself (" - ", a word).
        parsed.import.separator = SeparatorNamed(value);
        if (!parsed.import.separator) parsed.import.separatorText = value;
      }
    } else if (importing && name == "--card-separator") {
      std::string value;
      problem = needValue(value);
      if (problem.empty()) {
        const std::optional<char> named = SeparatorNamed(value);
        // A named separator becomes a text of one character, so cardSeparator has the same form
        // either way.
        parsed.import.cardSeparator = named ? std::string(1, *named) : value;
      }
    } else if (importing && name == "--columns") {
      std::string value;
      problem = needValue(value);
      if (problem.empty()) {
        const std::string wrong =
            "--columns takes one or two different column numbers such as 2,1, not \"" + value + "\"";
        const std::size_t comma = value.find(',');
        // Here 0 is allowed, because the translation ids of a KVTML file count from 0. The same
        // value is read again by ReadColumns, where columns count from 1.
        parsed.mainId = ColumnNumber(std::string_view(value).substr(0, comma), 0);
        // An earlier --columns may have set it, and a value without a comma must leave it empty.
        parsed.alternateId.reset();
        if (comma != std::string::npos)
          parsed.alternateId = ColumnNumber(std::string_view(value).substr(comma + 1), 0);
        const bool ids = parsed.mainId && (comma == std::string::npos ||
                                           (parsed.alternateId && *parsed.alternateId != *parsed.mainId));
        // "1,1" or "x" is wrong for any file and is refused now. What passes here can fail
        // ReadColumns only by holding a 0, as "0,1" does, and that is kept in columnsProblem
        // instead of returned.
        if (!ids) {
          problem = wrong;
        } else if (!ReadColumns(value, parsed.import)) {
          // Right for a file whose fields count from 0; refused for text once the file shows what it is.
          parsed.columnsProblem = wrong;
        }
      }
    } else if (importing && name == "--fields") {
      std::string value;
      problem = needValue(value);
      parsed.ankiFields.clear();
      // Cuts the value at its commas: "Front,Back" gives the two names and ends when the cut
      // reaches the end of the value. "Front," adds an empty second name and "A,B,C" a third, and
      // both are refused. Names are taken as typed, with no blanks trimmed.
      for (std::size_t from = 0; problem.empty();) {
        const std::size_t comma = std::min(value.find(',', from), value.size());
        parsed.ankiFields.push_back(value.substr(from, comma - from));
        if (parsed.ankiFields.back().empty() || parsed.ankiFields.size() > 2) {
          problem = "--fields takes one or two field names such as Front,Back, not \"" + value + "\"";
        }
        if (comma == value.size()) break;
        from = comma + 1;
      }
    } else if (importing && name == "--deck") {
      problem = needValue(parsed.ankiDeck);
    } else if (importing && name == "--from-charset") {
      problem = needValue(parsed.fromCharset);
      // Asked here so that a misspelt name is reported before any of the input is read.
      if (problem.empty() && !KnownCharset(parsed.fromCharset)) {
        problem = "this system's iconv does not know the character set \"" + parsed.fromCharset +
                  "\" (iconv -l lists them)";
      }
    } else if (importing && name == "--header") {
      problem = flag(parsed.import.titleLine);
    } else if (importing && name == "--html") {
      problem = flag(parsed.import.html);
    } else if (importing && name == "--skip") {
      problem = flag(parsed.import.skipBadLines);
    } else if (importing && name == "--translit") {
      problem = flag(parsed.import.transliterate);
    } else if (!importing && name == "--csv") {
      problem = flag(parsed.exportOptions.csv);
    } else if (!importing && name == "--format") {
      std::string value;
      problem = needValue(value);
      if (problem.empty()) {
        if (value == "csv") {
          parsed.exportOptions.csv = true;
        } else if (value == "kvtml") {
          parsed.exportOptions.kvtml = true;
        } else if (value != "text") {
          problem = "--format takes text, csv or kvtml, not \"" + value + "\"";
        }
      }
    } else if (!importing && name == "--for") {
      problem = needValue(parsed.exportOptions.peer);
      // The name is kept as text in `peer`; looking it up here means an unknown one ends the
      // parse.
      if (problem.empty() && !PeerNamed(parsed.exportOptions.peer)) {
        problem = "--for takes " + std::string(kPeerNames) + ", not \"" + parsed.exportOptions.peer + "\"";
      }
    } else if (!importing && name == "--no-header") {
      // `flag` can only set a bool to true, while this option has to clear one, hence the local
      // variable and the negation.
      bool noHeader = false;
      problem = flag(noHeader);
      parsed.exportOptions.headerLines = !noHeader;
    } else {
      // An option of the other command ends here too, since its branch tests `importing` first:
      // --skip is unknown to export. The message shows the argument whole, with its "=value".
      problem = "unknown option \"" + std::string(argument) + "\"";
    }
    if (!problem.empty()) return problem;
  }
  const std::string_view wanted = importing ? "the file to import" : "the list to export";
  if (files.empty()) return "name " + std::string(wanted);
  // The second file is the one named, as the first is taken to be the intended one.
  if (files.size() > 1) return "one file at a time: \"" + files[1] + "\" is one too many";
  parsed.input = files.front();
  return {};
}

}  // namespace travo
