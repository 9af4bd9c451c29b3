/*
 * Checks how a code page number is chosen from the command line and an environment value, and how
 * a refusal explains itself. ParseCodePageSetting takes both sources and returns the number, the
 * arguments it did not use and a problem text that is empty on success. A refusal carries the list
 * from DescribeCodePages, which has one line for each entry of kCodePages. The last test holds the
 * hand-written documents to that same table.
 */
#include "platform/code_pages/code_page_setting.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "platform/code_pages/code_page_names.h"

namespace travo {
namespace {

TEST(CodePageSettingTest, ChosenPageAndTheOtherArguments) {
  struct Case {
    std::vector<std::string> arguments;
    const char* environment;
    int number;
    std::vector<std::string> others;
  };
  // Without a choice the page is 437, and an empty environment value counts as none. An argument
  // beats the environment, so "bad" there does no harm beside --codepage 437. Of two --codepage
  // arguments the last wins: 737, /N, 866 gives 866 and leaves /N.
  const Case cases[] = {
      {{}, nullptr, 437, {}},
      {{"/M", "--window"}, nullptr, 437, {"/M", "--window"}},
      {{"--codepage", "866"}, nullptr, 866, {}},
      {{"/M", "--codepage=737", "--window"}, nullptr, 737, {"/M", "--window"}},
      {{}, "852", 852, {}},
      {{}, "", 437, {}},
      {{"--codepage", "850"}, "866", 850, {}},
      {{"--codepage", "737", "/N", "--codepage", "866"}, nullptr, 866, {"/N"}},
      {{"--codepage", "437"}, "bad", 437, {}},
  };
  for (const Case& c : cases) {
    const CodePageSetting setting = ParseCodePageSetting(c.arguments, c.environment);
    EXPECT_EQ(setting.problem, "");
    // back() on an empty vector is undefined, hence the test for empty first.
    EXPECT_EQ(setting.number, c.number) << (c.arguments.empty() ? "" : c.arguments.back());
    EXPECT_EQ(setting.otherArguments, c.others);
  }
}

TEST(CodePageSettingTest, RefusalsNameEveryPageWithItsLanguages) {
  struct Case {
    std::vector<std::string> arguments;
    const char* environment;
    std::string_view named;
  };
  // The number must be written exactly: 0866 and a leading space are refused though both could be
  // read as 866. A valid environment value does not rescue a bad argument, as the cp866 row shows.
  // The twenty nines do not fit in 64 bits and must be refused, not wrapped.
  const Case cases[] = {
      {{"--codepage", "1252"}, nullptr, "\"1252\""},
      {{"--codepage"}, nullptr, "--codepage needs a number"},
      {{"--codepage="}, nullptr, "\"\""},
      {{"--codepage", "0866"}, nullptr, "\"0866\""},
      {{"--codepage", " 866"}, nullptr, "\" 866\""},
      {{"--codepage", "cp866"}, "866", "\"cp866\""},
      {{}, "greek", "TRAVO_CODEPAGE: \"greek\""},
      {{"/M"}, "99999999999999999999", "TRAVO_CODEPAGE"},
  };
  for (const Case& c : cases) {
    const CodePageSetting setting = ParseCodePageSetting(c.arguments, c.environment);
    EXPECT_EQ(setting.number, 0) << c.named;
    EXPECT_NE(setting.problem.find(c.named), std::string::npos) << setting.problem;
    EXPECT_NE(setting.problem.find(DescribeCodePages()), std::string::npos) << setting.problem;
  }
}

TEST(CodePageSettingTest, TheListNamesEachPageOnItsOwnLine) {
  const std::string list = DescribeCodePages();
  for (const std::string_view line : {"  437  English", "  737  Greek", "  852  Central Europe: Czech",
                                      "  857  Turkish", "  866  Cyrillic: Russian"}) {
    EXPECT_NE(list.find(std::string(line)), std::string::npos) << line;
  }
  std::size_t lines = 0;
  std::size_t lineStart = 0;
  for (std::size_t i = 0; i < list.size(); ++i) {
    if (list[i] != '\n') continue;
    ++lines;
    // --help shows it in a terminal of 80 columns.
    EXPECT_LE(i - lineStart, 80u) << list.substr(lineStart, i - lineStart);
    lineStart = i + 1;
  }
  EXPECT_EQ(lines, kCodePages.size());
  // Lines are counted by their newlines, so a last line without one would be missed by the count
  // and the width check.
  EXPECT_EQ(list.back(), '\n');
}

// Reads the whole file as bytes. A file that cannot be opened gives an empty string, which is why
// the caller asserts that the text is not empty.
std::string SourceFile(const std::string& name) {
  std::ifstream in(std::string(TRAVO_SOURCE_DIR) + "/" + name, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// --help prints DescribeCodePages(); the README and the manual page are
// written by hand and must not fall behind the program.
TEST(CodePageSettingTest, TheReadmeAndTheManualNameEveryPageWithItsLanguages) {
  const std::string readme = SourceFile("README.md");
  const std::string manual = SourceFile("packaging/travo.1");
  ASSERT_FALSE(readme.empty());
  ASSERT_FALSE(manual.empty());
  for (const CodePageName& page : kCodePages) {
    const std::string number = std::to_string(page.number);
    const std::string languages(page.languages);
    // The whole table row is matched, bars and newline included, so a number mentioned elsewhere
    // in the text does not count. The manual is matched the same way, as a bold number with its
    // languages on the next line.
    EXPECT_NE(readme.find("| " + number + " | " + languages + " |\n"), std::string::npos) << number;
    EXPECT_NE(manual.find(".B " + number + "\n" + languages + "\n"), std::string::npos) << number;
  }
}

}  // namespace
}  // namespace travo
