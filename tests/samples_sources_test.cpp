#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <set>
#include <sstream>

#include "platform/code_pages/code_page.h"
#include "platform/code_pages/cp437.h"
#include "support/shell_command.h"

namespace travo {
namespace {

std::string ReadBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

std::string SourceText(const std::string& name) {
  return ReadBytes(std::string(TRAVO_SOURCE_DIR) + "/samples/sources/" + name);
}

// Every character of `utf8` lies in [first, last].
bool InScript(std::string_view utf8, char32_t first, char32_t last) {
  while (!utf8.empty()) {
    const Utf8Step step = DecodeUtf8(utf8);
    if (step.kind != Utf8Step::Kind::kCharacter) return false;
    if (step.codePoint != U' ' && (step.codePoint < first || step.codePoint > last)) return false;
    utf8.remove_prefix(step.length);
  }
  return true;
}

// The UTF-8 word pairs the foreign-language lists are made from: each main
// word is written in its code page's own letters (a Latin look-alike would
// be refused by the import) and fits a list entry.
TEST(SampleSourcesTest, EveryPairFitsAListEntryOfItsCodePage) {
  struct Source {
    const char* name;
    int codePage;
    char32_t firstLetter;
    char32_t lastLetter;
  };
  const Source sources[] = {
      {"RUSSIAN.tsv", 866, U'\x0400', U'\x04FF'},
      {"GREEK.tsv", 737, U'\x0370', U'\x03FF'},
      {"UKRAINIA.tsv", 1125, U'\x0400', U'\x04FF'},
  };
  for (const Source& source : sources) {
    std::string problem;
    const std::optional<CodePage> page = MakeCodePage(source.codePage, problem);
    ASSERT_TRUE(page.has_value()) << problem;
    std::istringstream lines(SourceText(source.name));
    std::set<std::string> mains;
    int pairs = 0;
    for (std::string line; std::getline(lines, line);) {
      if (line.front() == '#') continue;
      const std::size_t tab = line.find('\t');
      ASSERT_NE(tab, std::string::npos) << source.name << ": " << line;
      const std::string main = line.substr(0, tab);
      const std::string alternate = line.substr(tab + 1);
      EXPECT_TRUE(InScript(main, source.firstLetter, source.lastLetter)) << source.name << ": " << main;
      const auto mainBytes = page->FromUtf8(main);
      ASSERT_TRUE(mainBytes.has_value()) << source.name << ": " << main;
      EXPECT_LE(mainBytes->size(), 16u) << source.name << ": " << main;
      EXPECT_TRUE(InScript(alternate, U'a', U'z')) << source.name << ": " << alternate;
      EXPECT_LE(alternate.size(), 15u) << source.name << ": " << alternate;
      EXPECT_TRUE(mains.insert(main).second) << source.name << ": " << main << " twice";
      ++pairs;
    }
    EXPECT_EQ(pairs, 20) << source.name;
  }
}

// The bundled foreign-language lists are what travo import makes of their
// sources, byte for byte: an edit of a source, or a change of the import or
// of a code page's table, shows here. TRAVO_SAMPLES_UPDATE=1 writes the lists
// anew (then look at the diff before committing it).
TEST(SampleSourcesTest, TheForeignListsAreTheirSourcesImportedInTheirCodePage) {
  struct Sample {
    const char* source;
    const char* list;
    const char* codePage;
    const char* firstWord;  // its bytes in the list, with its alternate
  };
  const Sample samples[] = {
      {"RUSSIAN.tsv", "RUSSIAN.LST", "866", "\xAA\xAE\xE8\xAA\xA0\x01^cat\x01"},  // кошка
      {"GREEK.tsv", "GREEK.LST", "737", "\x9A\xE1\xAB\x98\x01^cat\x01"},          // γάτα
      {"UKRAINIA.tsv", "UKRAINIA.LST", "1125", "\xAA\xF7\xE2\x01^cat\x01"},       // кіт
  };
  const char* update = std::getenv("TRAVO_SAMPLES_UPDATE");
  const bool updating = update != nullptr && std::string_view(update) == "1";
  for (const Sample& sample : samples) {
    const std::string source = std::string(TRAVO_SOURCE_DIR) + "/samples/sources/" + sample.source;
    const std::string listPath = std::string(TRAVO_SOURCE_DIR) + "/samples/" + sample.list;
    const auto [made, status] =
        testing::RunShellCommand("env -u TRAVO_CODEPAGE '" TRAVO_EXECUTABLE "' import '" + source +
                                 "' --codepage " + sample.codePage + " -o -");
    ASSERT_EQ(status, 0) << sample.source;
    EXPECT_EQ(made.substr(0, std::string_view(sample.firstWord).size()), sample.firstWord) << sample.source;
    if (updating) {
      std::ofstream(listPath, std::ios::binary) << made;
      continue;
    }
    EXPECT_EQ(ReadBytes(listPath), made) << sample.list << " is not what travo import makes of "
                                         << sample.source << " (TRAVO_SAMPLES_UPDATE=1 writes it anew)";
  }
}

}  // namespace
}  // namespace travo
