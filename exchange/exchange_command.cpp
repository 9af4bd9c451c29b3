/*
 * Turns a word file into a list (import) or a list into text or another program's format (export).
 * RunExchangeMain takes the environment, the current folder and the standard streams and calls
 * RunExchangeCommand, which makes one ExchangeRun for the command. Its Run reads the arguments,
 * settles the code page and hands over to Import or Export. Both read the whole input, look the
 * output up, convert in memory and write last, so a refusal on the way leaves the output as it
 * was. PrepareOutput leaves in stream_ and target_ what WriteOut needs, so it has to come first.
 * Messages gather in CommandOutput, and the number returned is the exit status.
 */
#include "exchange/exchange_command.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <optional>

#include "exchange/anki_package.h"
#include "exchange/charset_conversion.h"
#include "exchange/exchange_arguments.h"
#include "exchange/exchange_files.h"
#include "exchange/kvtml_reader.h"
#include "exchange/kvtml_writer.h"
#include "exchange/list_export.h"
#include "exchange/list_import.h"
#include "exchange/mnemosyne_cards.h"
#include "exchange/page_deck.h"
#include "exchange/peer_export.h"
#include "exchange/zip_archive.h"
#include "formats/file_names.h"
#include "platform/ascii_case.h"
#include "platform/code_pages/code_page_setting.h"
#include "platform/code_pages/cp437.h"

namespace travo {

namespace {

namespace fs = std::filesystem;

constexpr int kDone = 0;
constexpr int kDataProblem = 1;
constexpr int kCannotRun = 2;
// Problems shown one by one; a file of thousands of bad lines gets a count after them.
constexpr std::size_t kProblemsShown = 20;
#ifdef __EMSCRIPTEN__
// A constant and not an #ifdef at its use, so the branch in Import that asks for a page deck is
// compiled in both builds.
constexpr bool kPageReadsDecks = true;
#else
constexpr bool kPageReadsDecks = false;
#endif

// The letter of code page 437 a name keeps from an accented one ("é" to E).
char BaseLetter(char32_t codePoint) {
  // Indexed by the code point less 0xC0, so the 64 letters must keep their places: "é" is U+00E9,
  // place 41, an "e". ListNameFrom makes it a capital.
  constexpr std::string_view kLatin1Letters =  // U+00C0 to U+00FF, "-" for no letter
      "AAAAAAACEEEEIIIIDNOOOOO-OUUUUYTSaaaaaaaceeeeiiiidnooooo-ouuuuyty";
  if (codePoint < 0x80) return static_cast<char>(codePoint);
  if (codePoint >= 0xC0 && codePoint <= 0xFF) return kLatin1Letters[codePoint - 0xC0];
  return '-';
}

// A list name made of the letters and digits of `text`, for a suggestion.
std::string ListNameFrom(std::string_view text) {
  // Dropped characters do not count towards kLongestBaseName, so letters further on can still fill
  // the name: "Café" gives CAFE.
  std::string name;
  while (!text.empty() && name.size() < kLongestBaseName) {
    const Utf8Step step = DecodeUtf8(text);
    const char c = step.kind == Utf8Step::Kind::kCharacter ? BaseLetter(step.codePoint) : '-';
    // At least one byte goes each time, or a step of length 0 would keep the loop running for
    // ever.
    text.remove_prefix(std::max<std::size_t>(step.length, 1));
    if (c != '?' && c != '@' && IsTypedNameCharacter(c)) name.push_back(UpperAscii(c));
  }
  // A text that leaves no usable character still gets a suggestion that can be typed.
  return name.empty() ? "WORDS" : name;
}

// Only 1 takes the singular, so 0 reads "0 lines".
std::string Count(int count, std::string_view one, std::string_view many) {
  return std::to_string(count) + " " + std::string(count == 1 ? one : many);
}

// The problems, at most kProblemsShown of them, then how many more.
void ShowProblems(const std::vector<std::string>& problems, int notKept, std::string& err) {
  for (std::size_t i = 0; i < problems.size() && i < kProblemsShown; ++i) err += problems[i] + "\n";
  // `notKept` counts problems the caller met but did not store. With 25 stored and 5 not kept, 20
  // are shown and the last line says 10 more.
  const std::size_t more =
      problems.size() - std::min(problems.size(), kProblemsShown) + static_cast<std::size_t>(notKept);
  if (more > 0) err += "... and " + std::to_string(more) + " more problems\n";
}

// A list file's entries end in the byte 1 and hold no line end; a text file
// given to export by mistake has a line end before any.
bool LooksLikeAList(std::string_view bytes) {
  // Empty or blank bytes pass as a list without entries, so export does not call them a wrong
  // file.
  if (bytes.find_first_not_of(" \t\r\n") == std::string_view::npos) return true;
  // Only the bytes before the first 1 are tested: "dog", a tab, "Hund" and a line end hold no 1
  // and fail, while a line end after the first entry does not matter.
  const std::size_t cut = bytes.find('\x01');
  return cut != std::string_view::npos &&
         bytes.substr(0, cut).find_first_of("\r\n") == std::string_view::npos;
}

// Names that stand for the program's own standard streams, and the one that
// takes everything and keeps nothing (a check of the file without a list).
enum class StandardStream { kNone, kOut, kErr, kNull };
// Compares the name as typed, before it is joined to a folder, so "./-" is an ordinary file called
// "-".
StandardStream StandardStreamNamed(std::string_view name) {
  if (name == "/dev/null") return StandardStream::kNull;
  if (name == "-" || name == "/dev/stdout" || name == "/dev/fd/1" || name == "/proc/self/fd/1")
    return StandardStream::kOut;
  if (name == "/dev/stderr" || name == "/dev/fd/2" || name == "/proc/self/fd/2") return StandardStream::kErr;
  return StandardStream::kNone;
}

// One run of one command: Run fills the arguments and the later steps build on them, so each
// command gets a new object. It keeps references to the files and the output and the bare pointer
// to the variable's text, all of which must outlive it.
class ExchangeRun {
 public:
  ExchangeRun(const fs::path& folder, HostFiles& files, CommandOutput& output, const char* codePageVariable)
      : folder_(folder), files_(files), output_(output), codePageVariable_(codePageVariable) {}

  int Run(const std::vector<std::string>& arguments);

 private:
  int Import(const CodePage& page);
  int Export(const CodePage& page);
  // Reads the input; false (with the message given) when it cannot be read.
  bool ReadInput(std::string& bytes, int& status);
  // Looks the output up before any work; false (with the message given) when it cannot be written.
  bool PrepareOutput(const std::string& output, std::string_view another, int& status);
  // Writes to the prepared output; the status.
  int WriteOut(const std::string& output, std::string_view bytes, const std::string& done);
  // Adds the message after the command's name and hands `status` back, so that a caller can refuse
  // and return in one statement. Import also uses it with kDone for a note that is no refusal.
  int Refuse(int status, const std::string& message) {
    output_.err += command_ + ": " + message;
    // A message that ends in a list (the code pages) has its own line end.
    if (message.empty() || message.back() != '\n') output_.err += "\n";
    return status;
  }
  // An absolute path takes the place of folder_, and an empty one stands for folder_ itself, which
  // is what the parent path of a bare file name comes to.
  fs::path Path(const std::string& given) const { return folder_ / given; }

  fs::path folder_;
  HostFiles& files_;
  CommandOutput& output_;
  const char* codePageVariable_;
  // Begins every message of Refuse, so Run sets it before its first refusal.
  std::string command_;
  ExchangeArguments arguments_;
  // Set by PrepareOutput. When it is not kNone, target_ has not been looked up and WriteOut must
  // not use it.
  StandardStream stream_ = StandardStream::kNone;
  OutputTarget target_;
};

// On success `bytes` holds the input, converted to UTF-8 if a character set was named. `status` is
// set only when the result is false.
bool ExchangeRun::ReadInput(std::string& bytes, int& status) {
  std::string problem;
  std::string input = arguments_.input;
  ReadOutcome outcome = ReadOutcome::kRead;
  if (input == "-") {
    outcome = files_.ReadStandardInput(kLargestExchangeFile, bytes, problem);
    input = "standard input";
  } else {
    outcome = files_.ReadFile(Path(input), kLargestExchangeFile, bytes, problem);
    // Only a missing file is looked for again, and only for export: "words.lst" may then open
    // WORDS.LST. Import takes its input's name as typed.
    if (outcome == ReadOutcome::kMissing && arguments_.kind == ExchangeKind::kExport) {
      // The trainer finds a list in any case; so does export.
      const fs::path given(input);
      std::string found;
      std::string ignored;
      // FindNameInAnyCase gives the same name back when it finds no other, so the comparison saves
      // a second read that would fail alike. Its own problem is dropped, since the message to give
      // is still that the file is missing.
      if (FindNameInAnyCase(files_, Path(given.parent_path().string()), given.filename().string(), found,
                            ignored) &&
          found != given.filename().string()) {
        // Changes only the local name, so messages from here on speak of the file really opened,
        // while arguments_.input stays as typed.
        input = (given.parent_path() / found).string();
        outcome = files_.ReadFile(Path(input), kLargestExchangeFile, bytes, problem);
      }
    }
  }
  switch (outcome) {
    case ReadOutcome::kRead: {
      if (arguments_.fromCharset.empty()) return true;
      std::string utf8;
      if (!ConvertToUtf8(bytes, arguments_.fromCharset, utf8, problem)) {
        status = Refuse(kDataProblem, input + " " + problem + "; nothing written");
        return false;
      }
      bytes = std::move(utf8);
      return true;
    }
    case ReadOutcome::kTooLarge:
      status = Refuse(kDataProblem, input + " is " + problem + "; no word list needs that much");
      return false;
    case ReadOutcome::kMissing:
      status = Refuse(kCannotRun, input + " is not there; check the name and the folder");
      return false;
    case ReadOutcome::kFolder:
    case ReadOutcome::kUnreadable: break;
  }
  // Folders and unreadable files end here, with the reason the read gave.
  status = Refuse(kCannotRun, "cannot read " + input + ": " + problem);
  return false;
}

// Standard streams need no look-up and no --force. `another` is the word for the output in the
// advice, "list" or "file".
bool ExchangeRun::PrepareOutput(const std::string& output, std::string_view another, int& status) {
  stream_ = StandardStreamNamed(output);
  if (stream_ != StandardStream::kNone) return true;
  LookUpOutput(files_, Path(output), target_);
  if (target_.kind == OutputTarget::Kind::kRefused) {
    status = Refuse(kCannotRun, "cannot write " + output + ": " + target_.problem);
    return false;
  }
  // Only a regular file that exists needs --force; a new name, a terminal or a pipe goes through.
  if (target_.kind == OutputTarget::Kind::kFile && !arguments_.replace) {
    status = Refuse(kCannotRun, output + " exists; --force replaces it, or name another " +
                                    std::string(another) + " with -o");
    return false;
  }
  return true;
}

int ExchangeRun::WriteOut(const std::string& output, std::string_view bytes, const std::string& done) {
  // The bytes go out alone, without the "Wrote" line, which would otherwise end up in the data of
  // whoever reads the pipe.
  if (stream_ == StandardStream::kOut) {
    output_.out += bytes;
    return kDone;
  }
  if (stream_ == StandardStream::kErr) {
    output_.err += bytes;
    return kDone;
  }
  // All the work has been done by now, so the message can tell what a real run would have written.
  if (stream_ == StandardStream::kNull) {
    output_.out += "Checked: " + done + "; nothing kept (-o /dev/null).\n";
    return kDone;
  }
  if (const std::string problem = WriteOutput(files_, target_, bytes); !problem.empty()) {
    return Refuse(kCannotRun, "cannot write " + output + ": " + problem);
  }
  output_.out += "Wrote " + output + ": " + done + ".\n";
  return kDone;
}

// The name of the list is settled and looked up before the words are converted, so a bad name or
// an existing list is refused without that work.
int ExchangeRun::Import(const CodePage& page) {
  int status = kDone;
  std::string bytes;
  if (!ReadInput(bytes, status)) return status;
  std::string output = arguments_.output;
  if (output.empty()) {
    if (arguments_.input == "-") {
      return Refuse(kCannotRun, "name the list to write with -o when the words come from standard input");
    }
    // The list is named after the input: "animals.txt" gives ANIMALS.LST, while "vocabulary.txt"
    // is refused, its 10 letters being over the limit of 8.
    const std::string stem = fs::path(arguments_.input).stem().string();
    const std::string name = UpperAscii(stem);
    if (!IsTypedListName(name)) {
      return Refuse(kCannotRun,
                    "\"" + stem + "\" is no list name (up to 8 letters or digits); name the list with -o, " +
                        "for example -o " + ListNameFrom(stem) + ".LST");
    }
    // Has no folder part, so the list lands in folder_ even when the input lies elsewhere.
    output = name + ".LST";
  } else if (StandardStreamNamed(output) != StandardStream::kNone) {
    // Written as it is: no list name to check or find.
  } else if (!IsTypedListFileName(fs::path(output).filename().string())) {
    return Refuse(kCannotRun, "the list \"" + fs::path(output).filename().string() +
                                  "\" needs a name of up to 8 letters or digits and .LST, for example -o " +
                                  ListNameFrom(fs::path(output).stem().string()) + ".LST");
  }
  if (StandardStreamNamed(output) == StandardStream::kNone) {
    // Written in capitals, and found in any case as the trainer finds it, so
    // that no list stands twice in its picker.
    const fs::path given(output);
    // A new list gets the capitals, but one already there keeps its spelling: with "animals.lst"
    // in the folder, "Animals.LST" comes to mean that file, and PrepareOutput then asks for
    // --force.
    std::string found;
    std::string problem;
    if (!FindNameInAnyCase(files_, Path(given.parent_path().string()), UpperAscii(given.filename().string()),
                           found, problem)) {
      return Refuse(kCannotRun, "cannot write " + output + ": " + problem);
    }
    output = (given.parent_path() / found).string();
  }

  if (!PrepareOutput(output, "list", status)) return status;
  const std::string inputName = arguments_.input == "-" ? "standard input" : arguments_.input;
  ImportReport report;
  // The page's own reading of a program's file, handed on as the native
  // reader's deck would be.
  std::string pageKind;
  // When set, pageKind chooses the branch below instead of the tests on the bytes: "anki",
  // "kvtml", and anything else goes the way of Mnemosyne's cards.
  std::optional<CardDeck> pageDeck;
  if (kPageReadsDecks && IsPageDeck(bytes)) pageDeck = ReadPageDeck(bytes, pageKind);
  // The order of the tests matters: an Anki package is itself a zip archive, so it must be known
  // before the general zip branch refuses it. Plain text comes last, as what no other test
  // claimed.
  const bool anki = pageDeck ? pageKind == "anki" : LooksLikeSqlite(bytes) || IsAnkiPackage(bytes);
  if (anki) {
    const CardDeck deck =
        pageDeck ? *pageDeck : ReadAnki(bytes, {arguments_.ankiFields, arguments_.ankiDeck});
    // The deck is read, so the input, which may be up to kLargestExchangeFile long, is let go
    // before the import builds its own data. clear() alone would keep the memory.
    bytes.clear();
    bytes.shrink_to_fit();
    // Can be judged only now that the kind of file is known, because KVTML takes column numbers
    // that the other kinds refuse.
    if (!arguments_.columnsProblem.empty()) {
      return Refuse(kCannotRun, arguments_.columnsProblem + "; see " + command_ + " --help");
    }
    report = ImportCards(deck, arguments_.import, page, inputName);
  } else if (pageDeck ? pageKind != "kvtml" : IsMnemosyneCards(bytes)) {
    const CardDeck deck = pageDeck ? *pageDeck : ReadMnemosyneCards(bytes);
    bytes.clear();
    bytes.shrink_to_fit();
    if (!arguments_.columnsProblem.empty()) {
      return Refuse(kCannotRun, arguments_.columnsProblem + "; see " + command_ + " --help");
    }
    report = ImportCards(deck, arguments_.import, page, inputName);
  } else if (LooksLikeZip(bytes)) {
    // A text from ZipArchive::Unreadable() takes the place of the usual one, since without reading
    // the archive nothing can be said of what it holds.
    return Refuse(
        kDataProblem,
        inputName + " " +
            (ZipArchive::Unreadable().empty()
                 ? std::string(
                       "is a zip archive that holds neither an Anki collection nor Mnemosyne's cards.xml")
                 : ZipArchive::Unreadable()) +
            "; nothing written");
  } else if (!arguments_.ankiFields.empty() || !arguments_.ankiDeck.empty()) {
    // No Anki file gets this far, so its options are refused rather than passed over. With both
    // given, the message names --deck.
    return Refuse(kCannotRun, std::string(arguments_.ankiDeck.empty() ? "--fields" : "--deck") +
                                  " is for Anki packages, and " + inputName + " is none; see " + command_ +
                                  " --help");
  } else if (pageDeck || LooksLikeKvtml(bytes)) {
    const CardDeck deck = pageDeck ? *pageDeck : ReadKvtml(bytes);
    bytes.clear();
    bytes.shrink_to_fit();
    // A copy, so that the column numbers can be changed while arguments_ stays as parsed.
    ImportOptions options = arguments_.import;
    // Ids 0 and 2 become columns 1 and 3, and an alternate column of 0 means none. Without a main
    // id the columns of the import options stay as they are.
    if (arguments_.mainId) {
      // Translation ids count from 0.
      options.mainColumn = *arguments_.mainId + 1;
      options.alternateColumn = arguments_.alternateId ? *arguments_.alternateId + 1 : 0;
    }
    report = ImportCards(deck, options, page, inputName);
  } else {
    if (!arguments_.columnsProblem.empty()) {
      return Refuse(kCannotRun, arguments_.columnsProblem + "; see " + command_ + " --help");
    }
    // The text is read straight from `bytes`, so here they are let go only after the import.
    report = ImportList(bytes, arguments_.import, page, inputName);
    bytes.clear();
    bytes.shrink_to_fit();
  }
  // Shown whatever the outcome, and before it, so that the last message on standard error is the
  // result.
  ShowProblems(report.problems, report.problemsNotKept, output_.err);
  for (const std::string& warning : report.warnings) output_.err += warning + "\n";
  // The input as a whole could not be used; failureOfUsage tells a wrong command (2) from wrong
  // data (1).
  if (!report.failure.empty()) {
    return Refuse(report.failureOfUsage ? kCannotRun : kDataProblem,
                  inputName + " " + report.failure + "; nothing written");
  }
  if (!report.writable) {
    std::string hint = "--skip writes the fine lines";
    if (report.refusedManyLines) {
      // Takes the place of the --skip advice, which would lose good lines caught up in the open
      // quote.
      hint =
          "a refused line has a quoted field that runs over several lines; check its quotes, for --skip "
          "would leave all those lines out";
    } else if (!arguments_.import.transliterate) {
      // Offered only when --translit is not already on.
      hint += ", --translit replaces characters code page " + std::to_string(page.Number()) + " lacks";
    }
    return Refuse(kDataProblem, Count(report.badLines, "line", "lines") + " with problems, " +
                                    Count(report.goodLines, "line", "lines") + " fine; nothing written (" +
                                    hint + ")");
  }
  status = WriteOut(
      output, report.listBytes,
      Count(report.entries, "entry", "entries") + " from " + Count(report.goodLines, "line", "lines"));
  // The note comes only after a successful write and leaves the status at 0. It counts
  // linesLeftOut, while badLines only decides whether there is anything to tell.
  if (status == kDone && report.badLines > 0)
    Refuse(kDone, Count(report.linesLeftOut, "line", "lines") + " with problems left out");
  return status;
}

int ExchangeRun::Export(const CodePage& page) {
  int status = kDone;
  // Without -o the text goes to standard output, so a plain export needs no name and no --force.
  const std::string output = arguments_.output.empty() ? "-" : arguments_.output;
  std::string bytes;
  if (!ReadInput(bytes, status)) return status;
  if (!PrepareOutput(output, "file", status)) return status;
  // Checked before ExportList, so that a text file gets one clear message and not a problem for
  // each of its entries.
  if (!LooksLikeAList(bytes)) {
    return Refuse(kDataProblem, (arguments_.input == "-" ? "standard input" : arguments_.input) +
                                    " is not a word list (a list's entries end in the byte 1); travo import "
                                    "makes one from a text file; nothing written");
  }
  const ExportReport report = ExportList(bytes, arguments_.exportOptions, page,
                                         arguments_.input == "-" ? "standard input" : arguments_.input);
  for (const std::string& warning : report.warnings) output_.err += warning + "\n";
  ShowProblems(report.problems, 0, output_.err);
  if (!report.writable) {
    return Refuse(kDataProblem, Count(static_cast<int>(report.problems.size()), "entry", "entries") +
                                    " cannot be written as text; nothing written");
  }
  const std::string title =
      arguments_.input == "-" ? "Word list" : fs::path(arguments_.input).stem().string();
  // A peer is tried first, so its format wins even when the output is named .kvtml.
  if (const std::optional<Peer> peer = PeerNamed(arguments_.exportOptions.peer)) {
    return WriteOut(output, ExportForPeer(report.pairs, *peer, title),
                    "for " + arguments_.exportOptions.peer);
  }
  // The output's extension is enough to choose KVTML, in any case: "words.kvtml" needs no option.
  if (arguments_.exportOptions.kvtml || UpperAscii(fs::path(output).extension().string()) == ".KVTML") {
    return WriteOut(output, KvtmlFromPairs(report.pairs, title),
                    Count(static_cast<int>(report.pairs.size()), "entry", "entries") + " in KVTML");
  }
  return WriteOut(output, report.text, Count(report.lines, "line", "lines"));
}

// Settles everything both directions share, in an order that lets the help and the argument errors
// come before the code page is looked at.
int ExchangeRun::Run(const std::vector<std::string>& arguments) {
  if (arguments.empty() || !IsExchangeCommand(arguments.front())) {
    command_ = "travo";
    return Refuse(kCannotRun, "expected import or export");
  }
  const ExchangeKind kind = arguments.front() == "import" ? ExchangeKind::kImport : ExchangeKind::kExport;
  command_ = "travo " + arguments.front();
  const std::vector<std::string> rest(arguments.begin() + 1, arguments.end());
  // A problem that ends in a line end is shown as it is; to others the way to the help is added.
  if (const std::string problem = ParseExchangeArguments(kind, rest, arguments_); !problem.empty()) {
    return Refuse(kCannotRun, problem.back() == '\n' ? problem : problem + "; see " + command_ + " --help");
  }
  // Comes before the code page, so a wrong TRAVO_CODEPAGE does not keep the user from the help.
  if (arguments_.help) {
    output_.out += ExchangeHelp(kind);
    return kDone;
  }
  int number = arguments_.codePage;
  // 0 means --codepage was not given. A 0 from ParseCodePageSetting, though, means the variable's
  // value could not be used, and its problem is shown.
  if (number == 0) {
    const CodePageSetting setting = ParseCodePageSetting({}, codePageVariable_);
    if (setting.number == 0) return Refuse(kCannotRun, setting.problem);
    number = setting.number;
  }
  std::string problem;
  const std::optional<CodePage> page = MakeCodePage(number, problem);
  if (!page) return Refuse(kCannotRun, problem);
  return kind == ExchangeKind::kImport ? Import(*page) : Export(*page);
}

}  // namespace

bool IsExchangeCommand(std::string_view firstArgument) {
  return firstArgument == "import" || firstArgument == "export";
}

int RunExchangeCommand(const std::vector<std::string>& arguments, const fs::path& folder, HostFiles& files,
                       CommandOutput& output, const char* codePageVariable) {
  return ExchangeRun(folder, files, output, codePageVariable).Run(arguments);
}

int RunExchangeMain(const std::vector<std::string>& arguments, HostFiles& files) {
  const char* codePageVariable = std::getenv("TRAVO_CODEPAGE");
  std::error_code failure;
  // With an error code the call does not throw; if the current folder cannot be told, "." stands
  // for it.
  const fs::path folder = fs::current_path(failure);
  CommandOutput output;
  int status =
      RunExchangeCommand(arguments, failure ? fs::path(".") : folder, files, output, codePageVariable);
  // Nothing is printed until the command has finished. Errors go first, and a failure to write
  // them is not reported.
  std::fwrite(output.err.data(), 1, output.err.size(), stderr);
  // The flush belongs to the test: output is buffered, so a full disk may show only then. The
  // status becomes 2 even if the conversion went well.
  if (std::fwrite(output.out.data(), 1, output.out.size(), stdout) != output.out.size() ||
      std::fflush(stdout) != 0) {
    std::fputs("travo: cannot write standard output\n", stderr);
    status = kCannotRun;
  }
  return status;
}

}  // namespace travo
