#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <set>
#include <sstream>

#include "platform/code_page.h"
#include "platform/cp437.h"

namespace travo {
namespace {

std::string SourceText(const std::string& name) {
  std::ifstream in(std::string(TRAVO_SOURCE_DIR) + "/samples/sources/" + name, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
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

}  // namespace
}  // namespace travo
