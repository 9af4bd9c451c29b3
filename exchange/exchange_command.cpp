#include "exchange/exchange_command.h"

#include <algorithm>
#include <cstdio>

#include "exchange/exchange_arguments.h"
#include "exchange/exchange_files.h"
#include "exchange/list_export.h"
#include "exchange/list_import.h"
#include "platform/ascii_case.h"

namespace travo {

namespace {

namespace fs = std::filesystem;

constexpr int kDone = 0;
constexpr int kDataProblem = 1;
constexpr int kCannotRun = 2;
constexpr std::size_t kLongestListName = 8;

// The characters Save List takes in a name (small letters are folded there).
bool IsListNameCharacter(char c) {
  const char upper = UpperAscii(c);
  return (upper >= 'A' && upper <= 'Z') || (c >= '0' && c <= '9') || c == '?' || c == '@';
}

bool IsListName(std::string_view name) {
  return !name.empty() && name.size() <= kLongestListName &&
         std::all_of(name.begin(), name.end(), IsListNameCharacter);
}

bool IsListFileName(const std::string& fileName) {
  const fs::path name(fileName);
  const std::string extension = UpperAscii(name.extension().string());
  return extension == ".LST" && IsListName(name.stem().string());
}

// A list name made of the letters and digits of `text`, for a suggestion.
std::string ListNameFrom(std::string_view text) {
  std::string name;
  for (const char c : text) {
    if (name.size() < kLongestListName && c != '?' && c != '@' && IsListNameCharacter(c))
      name.push_back(UpperAscii(c));
  }
  return name.empty() ? "WORDS" : name;
}

std::string Count(int count, std::string_view one, std::string_view many) {
  return std::to_string(count) + " " + std::string(count == 1 ? one : many);
}

class ExchangeRun {
 public:
  ExchangeRun(const fs::path& folder, CommandOutput& output) : folder_(folder), output_(output) {}

  int Run(const std::vector<std::string>& arguments);

 private:
  int Import();
  int Export();
  // Reads the input; false (with the message given) when it cannot be read.
  bool ReadInput(std::string& bytes, int& status);
  int Refuse(int status, const std::string& message) {
    output_.err += command_ + ": " + message + "\n";
    return status;
  }
  fs::path Path(const std::string& given) const { return folder_ / given; }

  fs::path folder_;
  CommandOutput& output_;
  std::string command_;
  ExchangeArguments arguments_;
};

bool ExchangeRun::ReadInput(std::string& bytes, int& status) {
  std::string problem;
  switch (ReadBoundedFile(Path(arguments_.input), kLargestExchangeFile, bytes, problem)) {
    case ReadOutcome::kRead: return true;
    case ReadOutcome::kTooLarge:
      status = Refuse(kDataProblem, arguments_.input + " is " + problem + "; no word list needs that much");
      return false;
    case ReadOutcome::kMissing:
      status = Refuse(kCannotRun, arguments_.input + " is not there; check the name and the folder");
      return false;
    case ReadOutcome::kFolder:
    case ReadOutcome::kUnreadable: break;
  }
  status = Refuse(kCannotRun, "cannot read " + arguments_.input + ": " + problem);
  return false;
}

int ExchangeRun::Import() {
  int status = kDone;
  std::string bytes;
  if (!ReadInput(bytes, status)) return status;
  std::string output = arguments_.output;
  if (output.empty()) {
    const std::string stem = fs::path(arguments_.input).stem().string();
    const std::string name = UpperAscii(stem);
    if (!IsListName(name)) {
      return Refuse(kCannotRun,
                    "\"" + stem + "\" is no list name (up to 8 letters or digits); name the list with -o, " +
                        "for example -o " + ListNameFrom(stem) + ".LST");
    }
    output = name + ".LST";
  } else if (!IsListFileName(fs::path(output).filename().string())) {
    return Refuse(kCannotRun, "the list \"" + fs::path(output).filename().string() +
                                  "\" needs a name of up to 8 letters or digits and .LST, for example -o " +
                                  ListNameFrom(fs::path(output).stem().string()) + ".LST");
  }

  if (fs::exists(fs::symlink_status(Path(output))) && !arguments_.replace) {
    return Refuse(kCannotRun, output + " exists; --force replaces it, or name another list with -o");
  }

  const ImportReport report = ImportList(bytes, arguments_.import, arguments_.input);
  for (const std::string& problem : report.problems) output_.err += problem + "\n";
  if (!report.failure.empty())
    return Refuse(kDataProblem, arguments_.input + " " + report.failure + "; nothing written");
  if (!report.writable) {
    std::string hint = "--skip writes the fine lines";
    if (!arguments_.import.transliterate) hint += ", --translit replaces characters code page 437 lacks";
    return Refuse(kDataProblem, Count(report.badLines, "line", "lines") + " with problems, " +
                                    Count(report.goodLines, "line", "lines") + " fine; nothing written (" +
                                    hint + ")");
  }
  if (const std::string problem = PlaceFile(Path(output), report.listBytes, arguments_.replace);
      !problem.empty()) {
    return Refuse(kCannotRun, "cannot write " + output + ": " + problem);
  }
  output_.out += "Wrote " + output + ": " + Count(report.entries, "entry", "entries") + " from " +
                 Count(report.goodLines, "line", "lines") + ".\n";
  if (report.badLines > 0) Refuse(kDone, Count(report.badLines, "line", "lines") + " with problems left out");
  return kDone;
}

int ExchangeRun::Export() {
  int status = kDone;
  std::string bytes;
  if (!ReadInput(bytes, status)) return status;
  const std::string& output = arguments_.output;
  if (!output.empty() && fs::exists(fs::symlink_status(Path(output))) && !arguments_.replace) {
    return Refuse(kCannotRun, output + " exists; --force replaces it, or name another file with -o");
  }

  const ExportReport report = ExportList(bytes, arguments_.exportOptions, arguments_.input);
  for (const std::string& warning : report.warnings) output_.err += warning + "\n";
  for (const std::string& problem : report.problems) output_.err += problem + "\n";
  if (!report.writable) {
    return Refuse(kDataProblem, Count(static_cast<int>(report.problems.size()), "entry", "entries") +
                                    " cannot be written as text; nothing written");
  }
  if (output.empty()) {
    output_.out += report.text;
    return kDone;
  }
  if (const std::string problem = PlaceFile(Path(output), report.text, arguments_.replace);
      !problem.empty()) {
    return Refuse(kCannotRun, "cannot write " + output + ": " + problem);
  }
  output_.out += "Wrote " + output + ": " + Count(report.lines, "line", "lines") + ".\n";
  return kDone;
}

int ExchangeRun::Run(const std::vector<std::string>& arguments) {
  if (arguments.empty() || !IsExchangeCommand(arguments.front())) {
    command_ = "travo";
    return Refuse(kCannotRun, "expected import or export");
  }
  const ExchangeKind kind = arguments.front() == "import" ? ExchangeKind::kImport : ExchangeKind::kExport;
  command_ = "travo " + arguments.front();
  const std::vector<std::string> rest(arguments.begin() + 1, arguments.end());
  if (const std::string problem = ParseExchangeArguments(kind, rest, arguments_); !problem.empty()) {
    return Refuse(kCannotRun, problem + "; see " + command_ + " --help");
  }
  if (arguments_.help) {
    output_.out += ExchangeHelp(kind);
    return kDone;
  }
  return kind == ExchangeKind::kImport ? Import() : Export();
}

}  // namespace

bool IsExchangeCommand(std::string_view firstArgument) {
  return firstArgument == "import" || firstArgument == "export";
}

int RunExchangeCommand(const std::vector<std::string>& arguments, const fs::path& folder,
                       CommandOutput& output) {
  return ExchangeRun(folder, output).Run(arguments);
}

int RunExchangeMain(int argc, char** argv) {
  const std::vector<std::string> arguments(argv + 1, argv + argc);
  std::error_code failure;
  const fs::path folder = fs::current_path(failure);
  CommandOutput output;
  int status = RunExchangeCommand(arguments, failure ? fs::path(".") : folder, output);
  std::fwrite(output.err.data(), 1, output.err.size(), stderr);
  if (std::fwrite(output.out.data(), 1, output.out.size(), stdout) != output.out.size() ||
      std::fflush(stdout) != 0) {
    std::fputs("travo: cannot write standard output\n", stderr);
    status = kCannotRun;
  }
  return status;
}

}  // namespace travo
