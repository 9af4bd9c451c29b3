#include "exchange_figures.h"

#include <fcntl.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <random>
#include <string_view>
#include <system_error>
#include <vector>

#include "exchange/exchange_command.h"
#include "exchange/list_export.h"
#include "exchange/list_import.h"
#include "platform/posix/posix_host_files.h"
#include "support/scratch_folder.h"

namespace travo::bench {

namespace {

namespace fs = std::filesystem;

// Letters as a French or German list has them: mostly plain, some accented.
constexpr std::string_view kLetters[] = {
    "a", "b", "c",        "d",        "e",        "f",        "g",        "h",        "i",       "k",
    "l", "m", "n",        "o",        "p",        "r",        "s",        "t",        "u",       "v",
    "w", "z", "\xC3\xA9", "\xC3\xA8", "\xC3\xA0", "\xC3\xA7", "\xC3\xBC", "\xC3\xB6", "\xC3\x9F"};

std::string RandomWord(std::mt19937& random, int longest) {
  std::uniform_int_distribution<int> length(1, longest);
  std::uniform_int_distribution<std::size_t> letter(0, std::size(kLetters) - 1);
  std::string word;
  for (int n = length(random); n > 0; --n) word += kLetters[letter(random)];
  return word;
}

std::string PairsFile(int pairs) {
  std::mt19937 random(1987);
  std::string text = "#separator:tab\n#html:false\n";
  for (int i = 0; i < pairs; ++i) text += RandomWord(random, 16) + "\t" + RandomWord(random, 15) + "\n";
  return text;
}

double MillisecondsSince(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

std::string ReadWhole(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// Nothing, with `failure` set, when no folder can be made.
std::unique_ptr<ScratchFolder> MakeScratchFolder(std::string& failure) {
  try {
    return std::make_unique<ScratchFolder>("travo-bench-exchange");
  } catch (const std::system_error& error) {
    failure = error.what();
    return nullptr;
  }
}

}  // namespace

bool MeasureExchange(int pairs, int repetitions, ExchangeFigures& figures, std::string& failure) {
  const std::unique_ptr<ScratchFolder> scratch = MakeScratchFolder(failure);
  if (!scratch) return false;
  const ScratchFolder& folder = *scratch;
  const std::string text = PairsFile(pairs);
  std::ofstream(folder.Path() / "pairs.tsv", std::ios::binary) << text;

  PosixHostFiles files;
  for (int run = 0; run < repetitions; ++run) {
    CommandOutput output;
    auto start = std::chrono::steady_clock::now();
    int status = RunExchangeCommand({"import", "pairs.tsv", "-o", "PAIRS.LST", "--force"}, folder.Path(),
                                    files, output);
    const double importMs = MillisecondsSince(start);
    if (status != 0) {
      failure = "import: " + output.err;
      return false;
    }

    output = {};
    start = std::chrono::steady_clock::now();
    status = RunExchangeCommand({"export", "PAIRS.LST", "-o", "back.tsv", "--force"}, folder.Path(), files,
                                output);
    const double exportMs = MillisecondsSince(start);
    if (status != 0 || ReadWhole(folder.Path() / "back.tsv") != text) {
      failure = "export did not give back the imported pairs: " + output.err;
      return false;
    }

    const CodePage page = MakeDefaultCodePage();
    start = std::chrono::steady_clock::now();
    const ImportReport imported = ImportList(text, {}, page, "pairs.tsv");
    const double importConversionMs = MillisecondsSince(start);
    start = std::chrono::steady_clock::now();
    const ExportReport exported = ExportList(imported.listBytes, {}, page, "PAIRS.LST");
    const double exportConversionMs = MillisecondsSince(start);
    if (exported.text != text) {
      failure = "ImportList and ExportList did not give back the pairs";
      return false;
    }

    const auto best = [run](double& kept, double now) { kept = run == 0 ? now : std::min(kept, now); };
    best(figures.importMs, importMs);
    best(figures.exportMs, exportMs);
    best(figures.importConversionMs, importConversionMs);
    best(figures.exportConversionMs, exportConversionMs);
    figures.entries = imported.entries;
  }
  figures.pairs = pairs;
  figures.repetitions = repetitions;
  return true;
}

bool MeasureImportPeakMemory(std::size_t bytes, ImportMemoryFigures& figures, std::string& failure) {
  const std::unique_ptr<ScratchFolder> scratch = MakeScratchFolder(failure);
  if (!scratch) return false;
  const ScratchFolder& folder = *scratch;
  {
    std::ofstream out(folder.Path() / "line.tsv", std::ios::binary);
    const std::string block(1 << 20, 'w');
    for (std::size_t written = 0; written + 1 < bytes; written += block.size()) {
      out.write(block.data(), static_cast<std::streamsize>(std::min(block.size(), bytes - 1 - written)));
    }
    out.put('\n');
  }
  const pid_t child = ::fork();
  if (child < 0) {
    failure = "cannot fork";
    return false;
  }
  if (child == 0) {
    const int null = ::open("/dev/null", O_WRONLY);
    ::dup2(null, STDOUT_FILENO);
    ::dup2(null, STDERR_FILENO);
    if (::chdir(folder.Path().c_str()) == 0) {
      ::execl(TRAVO_EXECUTABLE, TRAVO_EXECUTABLE, "import", "line.tsv", "-o", "LINE.LST",
              static_cast<char*>(nullptr));
    }
    ::_exit(127);
  }
  int status = 0;
  rusage usage{};
  if (::wait4(child, &status, 0, &usage) != child || !WIFEXITED(status) || WEXITSTATUS(status) == 127) {
    failure = "travo import did not run";
    return false;
  }
  figures.inputBytes = bytes;
  figures.peakMegabytes = static_cast<double>(usage.ru_maxrss) * 1024.0 / 1e6;  // kilobytes on Linux
  figures.timesInput = static_cast<double>(usage.ru_maxrss) * 1024.0 / static_cast<double>(bytes);
  return true;
}

}  // namespace travo::bench
