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

#if defined(TRAVO_HAVE_SQLITE3) && defined(TRAVO_HAVE_LIBZIP) && defined(TRAVO_HAVE_LIBZSTD)
#define TRAVO_BENCH_ANKI
#include <zstd.h>

#include <sqlite3.h>
#endif

#include <cstdio>

#include "exchange/exchange_command.h"
#include "exchange/list_export.h"
#include "exchange/list_import.h"
#include "platform/posix/posix_host_files.h"
#include "support/scratch_folder.h"
#include "support/zip_maker.h"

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

namespace {

// The peak resident memory of the travo executable running `arguments` in
// `folder`, in bytes; 0 when it did not run.
std::size_t PeakMemoryOf(const fs::path& folder, const std::vector<std::string>& arguments) {
  const pid_t child = ::fork();
  if (child < 0) return 0;
  if (child == 0) {
    const int null = ::open("/dev/null", O_WRONLY);
    ::dup2(null, STDOUT_FILENO);
    ::dup2(null, STDERR_FILENO);
    std::vector<char*> argv = {const_cast<char*>(TRAVO_EXECUTABLE)};
    for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    if (::chdir(folder.c_str()) == 0) ::execv(TRAVO_EXECUTABLE, argv.data());
    ::_exit(127);
  }
  int status = 0;
  rusage usage{};
  if (::wait4(child, &status, 0, &usage) != child || !WIFEXITED(status) || WEXITSTATUS(status) == 127)
    return 0;
  return static_cast<std::size_t>(usage.ru_maxrss) * 1024;  // kilobytes on Linux
}

}  // namespace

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

namespace {

constexpr int kDeckNotes = 5000;
constexpr std::size_t kShortLinesBytes = 50 * 1000 * 1000;

std::string KvtmlFile(int entries) {
  std::mt19937 random(2007);
  std::string text =
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<kvtml version=\"2.0\">\n<information><generator>bench"
      "</generator></information>\n<entries>\n";
  for (int i = 0; i < entries; ++i) {
    text += "<entry id=\"" + std::to_string(i) + "\"><translation id=\"0\"><text>" + RandomWord(random, 16) +
            "</text><grade><currentgrade>1</currentgrade></grade></translation><translation id=\"1\"><text>" +
            RandomWord(random, 15) + "</text></translation></entry>\n";
  }
  return text + "</entries>\n</kvtml>\n";
}

#ifdef TRAVO_BENCH_ANKI

// A package of the newer kind: collection.anki21b, a zstd frame of the
// collection, beside the old file that asks for a newer Anki.
std::string AnkiPackage(int notes) {
  sqlite3* database = nullptr;
  sqlite3_open(":memory:", &database);
  sqlite3_exec(
      database,
      "CREATE TABLE col (id integer primary key, models text, decks text);"
      "INSERT INTO col VALUES (1, '', '');"
      "CREATE TABLE notetypes (id integer primary key, name text);"
      "CREATE TABLE fields (ntid integer, ord integer, name text, primary key (ntid, ord));"
      "CREATE TABLE decks (id integer primary key, name text);"
      "INSERT INTO notetypes VALUES (1, 'Basic');"
      "INSERT INTO fields VALUES (1, 0, 'Front'), (1, 1, 'Back');"
      "INSERT INTO decks VALUES (1, 'Default');"
      "CREATE TABLE notes (id integer primary key, guid text, mid integer, mod integer, usn integer, "
      "tags text, flds text, sfld integer, csum integer, flags integer, data text);"
      "CREATE TABLE cards (id integer primary key, nid integer, did integer, ord integer);"
      "BEGIN;",
      nullptr, nullptr, nullptr);
  sqlite3_stmt* note = nullptr;
  sqlite3_prepare_v2(database, "INSERT INTO notes (id, mid, flds) VALUES (?, 1, ?)", -1, &note, nullptr);
  sqlite3_stmt* card = nullptr;
  sqlite3_prepare_v2(database, "INSERT INTO cards (nid, did, ord) VALUES (?, 1, 0)", -1, &card, nullptr);
  std::mt19937 random(2006);
  for (int i = 1; i <= notes; ++i) {
    const std::string fields = "<b>" + RandomWord(random, 16) + "</b>\x1f" + RandomWord(random, 15) + "<br>";
    sqlite3_bind_int(note, 1, i);
    sqlite3_bind_text(note, 2, fields.c_str(), static_cast<int>(fields.size()), SQLITE_TRANSIENT);
    sqlite3_step(note);
    sqlite3_reset(note);
    sqlite3_bind_int(card, 1, i);
    sqlite3_step(card);
    sqlite3_reset(card);
  }
  sqlite3_finalize(note);
  sqlite3_finalize(card);
  sqlite3_exec(database, "COMMIT;", nullptr, nullptr, nullptr);
  sqlite3_int64 size = 0;
  unsigned char* bytes = sqlite3_serialize(database, "main", &size, 0);
  const std::string collection(reinterpret_cast<const char*>(bytes), static_cast<std::size_t>(size));
  sqlite3_free(bytes);
  sqlite3_close(database);

  std::string packed(ZSTD_compressBound(collection.size()), '\0');
  packed.resize(ZSTD_compress(packed.data(), packed.size(), collection.data(), collection.size(), 3));
  return ZipOf({{"collection.anki21b", packed}, {"media", "{}"}});
}

#endif

std::string Figure(const char* format, double value) {
  char text[64];
  std::snprintf(text, sizeof text, format, value);
  return text;
}

// Best time of `repetitions` imports in this process, and the executable's peak memory.
bool MeasureOneImport(const ScratchFolder& folder, const std::string& name, const std::string& bytes,
                      const std::vector<std::string>& options, const std::string& what,
                      std::vector<ExchangeRow>& rows, std::string& failure) {
  std::ofstream(folder.Path() / name, std::ios::binary) << bytes;
  std::vector<std::string> arguments = {"import", name, "-o", "/dev/null"};
  arguments.insert(arguments.end(), options.begin(), options.end());
  PosixHostFiles files;
  double best = 0;
  constexpr int kRepetitions = 5;
  for (int run = 0; run < kRepetitions; ++run) {
    CommandOutput output;
    const auto start = std::chrono::steady_clock::now();
    const int status = RunExchangeCommand(arguments, folder.Path(), files, output);
    const double ms = MillisecondsSince(start);
    if (status != 0) {
      failure = what + ": " + output.err;
      return false;
    }
    best = run == 0 ? ms : std::min(best, ms);
  }
  const std::size_t peak = PeakMemoryOf(folder.Path(), arguments);
  if (peak == 0) {
    failure = what + ": travo import did not run";
    return false;
  }
  const double megabytes = static_cast<double>(bytes.size()) / 1e6;
  rows.push_back({"travo import, " + what, Figure("%.1f ms", best),
                  Figure("best of 5; file %.2f MB", megabytes) +
                      Figure(", peak memory %.1f MB", static_cast<double>(peak) / 1e6) +
                      Figure(" (goal %.1f MB)", 2 * megabytes + 10)});
  return true;
}

}  // namespace

bool MeasureDeckImports(std::vector<ExchangeRow>& rows, std::string& failure) {
  const std::unique_ptr<ScratchFolder> scratch = MakeScratchFolder(failure);
  if (!scratch) return false;
  // The main words alone: 5000 entries, as many as a list holds.
  if (!MeasureOneImport(*scratch, "deck.kvtml", KvtmlFile(kDeckNotes), {"--columns", "0"},
                        "KVTML of 5000 entries", rows, failure)) {
    return false;
  }
#ifdef TRAVO_BENCH_ANKI
  if (!MeasureOneImport(*scratch, "deck.apkg", AnkiPackage(kDeckNotes), {"--columns", "1"},
                        "Anki package of 5000 notes (anki21b)", rows, failure)) {
    return false;
  }
#endif
  // Far more pairs than a list holds: refused, but read whole first.
  {
    std::ofstream out(scratch->Path() / "short.tsv", std::ios::binary);
    std::mt19937 random(50);
    std::size_t written = 0;
    std::string block;
    while (written < kShortLinesBytes) {
      block.clear();
      for (int i = 0; i < 1000; ++i) block += RandomWord(random, 8) + "\t" + RandomWord(random, 8) + "\n";
      out << block;
      written += block.size();
    }
  }
  const std::size_t bytes = fs::file_size(scratch->Path() / "short.tsv");
  const std::size_t peak = PeakMemoryOf(scratch->Path(), {"import", "short.tsv", "-o", "/dev/null"});
  if (peak == 0) {
    failure = "many short lines: travo import did not run";
    return false;
  }
  rows.push_back(
      {"peak memory, travo import of many short lines", Figure("%.1f MB", static_cast<double>(peak) / 1e6),
       Figure("%.1f MB input, ", static_cast<double>(bytes) / 1e6) +
           Figure("%.2f times its size (goal 2)", static_cast<double>(peak) / static_cast<double>(bytes))});
  return true;
}

}  // namespace travo::bench
