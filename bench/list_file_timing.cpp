#include "list_file_timing.h"

#include <algorithm>
#include <chrono>
#include <random>
#include <string_view>
#include <vector>

#include "context/system.h"
#include "formats/list_file.h"
#include "support/virtual_platform.h"
#include "travo/lists/clear_word_list.h"
#include "travo/lists/sort_word_list.h"
#include "travo/lists/word_list_file.h"

namespace travo::bench {

namespace {

constexpr std::string_view kSourcePath = "C:BENCH.LST";
constexpr std::string_view kSortedPath = "C:SORTED.LST";

// Letters of both cases and a few accented ones of code page 437, so that the
// sort meets bytes above 127.
constexpr std::string_view kLetters =
    "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ\x82\x85\x87\x8a\x93";

std::string RandomWord(std::mt19937& random, int longest) {
  std::uniform_int_distribution<int> length(1, longest);
  std::uniform_int_distribution<std::size_t> letter(0, kLetters.size() - 1);
  std::string word;
  for (int n = length(random); n > 0; --n) word.push_back(kLetters[letter(random)]);
  return word;
}

// Main words of 1 to 16 bytes, three in four followed by an alternate.
std::vector<std::string> RandomList(int entries) {
  std::mt19937 random(1987);
  std::bernoulli_distribution hasAlternate(0.75);
  std::vector<std::string> list;
  while (static_cast<int>(list.size()) < entries) {
    list.push_back(RandomWord(random, WordList::kEntryLength));
    if (static_cast<int>(list.size()) < entries && hasAlternate(random)) {
      list.push_back("^" + RandomWord(random, WordList::kEntryLength - 1));
    }
  }
  return list;
}

std::string FileBytes(const std::vector<std::string>& list) {
  std::string bytes;
  for (const std::string& entry : list) bytes += entry + kListSeparator;
  return bytes;
}

double MillisecondsSince(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

// Every main word with its alternate, in the order the list holds them.
std::vector<std::string> Pairs(const System& sys) {
  std::vector<std::string> pairs;
  for (int i = 1; i <= sys.words.Count(); ++i) {
    if (sys.words.IsAlternate(i)) {
      if (!pairs.empty()) pairs.back() += sys.words.Entry(i);
      continue;
    }
    pairs.push_back(sys.words.Entry(i));
  }
  for (std::string& pair : pairs) pair.resize(2 * WordList::kEntryLength, ' ');
  return pairs;
}

}  // namespace

bool MeasureListFiles(int entries, int repetitions, ListFileFigures& figures, std::string& failure) {
  VirtualPlatform machine;
  System sys(machine.Parts());
  sys.state.wordCapacity = static_cast<float>(entries);
  const std::vector<std::string> list = RandomList(entries);
  const std::string source = FileBytes(list);
  if (machine.Files().ReplaceFile(kSourcePath, source) != 0) {
    failure = "cannot write the list file into " + machine.DriveFolder('C').string();
    return false;
  }
  std::vector<std::string> expectedPairs;

  for (int run = 0; run < repetitions; ++run) {
    ClearWordList(sys);
    auto start = std::chrono::steady_clock::now();
    bool leftOut = false;
    const int count = ReadListFile(sys, kSourcePath, 0, leftOut);
    const double readMs = MillisecondsSince(start);
    sys.words.SetCount(count);
    sys.state.listNeedsSort = true;
    if (count != entries) {
      failure =
          "ReadListFile stored " + std::to_string(count) + " of " + std::to_string(entries) + " entries";
      return false;
    }

    start = std::chrono::steady_clock::now();
    SortWordList(sys);
    const double sortMs = MillisecondsSince(start);
    const std::vector<std::string> pairs = Pairs(sys);
    if (sys.state.listNeedsSort || sys.words.Count() != entries ||
        !std::is_sorted(pairs.begin(), pairs.end())) {
      failure = "SortWordList did not put the " + std::to_string(entries) + " entries in order";
      return false;
    }

    start = std::chrono::steady_clock::now();
    const int written = WriteListFile(sys, kSortedPath);
    const double writeMs = MillisecondsSince(start);
    std::string back;
    if (written != 0 || machine.Files().ReadFile(kSortedPath, back) != 0 || back.size() != source.size()) {
      failure = "WriteListFile did not write the sorted list whole (error " + std::to_string(written) + ")";
      return false;
    }

    figures.readMs = run == 0 ? readMs : std::min(figures.readMs, readMs);
    figures.sortMs = run == 0 ? sortMs : std::min(figures.sortMs, sortMs);
    figures.writeMs = run == 0 ? writeMs : std::min(figures.writeMs, writeMs);
    if (run == 0) expectedPairs = pairs;
    if (pairs != expectedPairs) {
      failure = "SortWordList gave a different order on a later run";
      return false;
    }
  }
  figures.entries = entries;
  figures.repetitions = repetitions;
  return true;
}

}  // namespace travo::bench
