/*
 * Checks what ExportList writes for the bytes of a list, what it warns of or refuses, and that
 * ImportList gives the same bytes back. A list is a run of entries, each ended by the byte 1, in
 * which a leading ^ marks an alternate of the word before. The export is UTF-8 text with a word
 * and one alternate per line; further alternates follow on lines whose first field is empty.
 * Tables of cases cover single rules, and round trips cover them together.
 */
#include "exchange/list_export.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "exchange/list_import.h"

namespace travo {
namespace {

using namespace std::string_literals;

// Binary mode keeps line-end translation away from the list bytes. A file that cannot be opened
// gives an empty string, which the caller must check for.
std::string SampleBytes(const std::string& name) {
  std::ifstream in(std::string(TRAVO_SOURCE_DIR) + "/samples/" + name, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

ExportOptions Csv() {
  ExportOptions options;
  options.csv = true;
  return options;
}

TEST(ListExportTest, WritesOnePairALineAfterTheHeaderLinesFlashCardProgramsRead) {
  const CodePage page = MakeDefaultCodePage();
  struct Case {
    const char* name;
    std::string list;
    ExportOptions options;
    std::string expected;
  };
  ExportOptions bare;
  bare.headerLines = false;
  // Literals are cut after \x01 wherever a hex digit follows, since a hex escape takes in each hex
  // digit after it: \x01CAT would start with the escape \x01CA. The s suffix keeps the zero byte
  // and what follows it in the string. In that same case the entry that begins with a blank is
  // dropped together with ^MAISON, which must not slide over to HOUSE.
  const Case cases[] = {
      {"pairs",
       "HOUSE\x01^MAISON\x01"
       "CAT\x01^CHAT\x01"
       "DOG\x01",
       {},
       "#separator:tab\n#html:false\nHOUSE\tMAISON\nCAT\tCHAT\nDOG\t\n"},
      {"no header", "HOUSE\x01^MAISON\x01", bare, "HOUSE\tMAISON\n"},
      {"csv with quotes where needed",
       "a,b\x01^say \"hi\"\x01"
       "c\x01",
       Csv(), "#separator:comma\n#html:false\n\"a,b\",\"say \"\"hi\"\"\"\nc,\n"},
      {"code page 437 to UTF-8",
       "\x82t\x82\x01^summer\x01\xE1\x01",
       {},
       "#separator:tab\n#html:false\n\xC3\xA9t\xC3\xA9\tsummer\n\xC3\x9F\t\n"},
      {"alternates before the first word are left out", "^first\x01^\x01main\x01^one\x01^two\x01", bare,
       "main\tone\n\ttwo\n"},
      {"further alternates say so in a header line",
       "main\x01^one\x01^two\x01",
       {},
       "#separator:tab\n#html:false\n#continued alternates:true\nmain\tone\n\ttwo\n"},
      {"what Save List skips, with its alternates", "  \x01HOUSE   \x01\x01 lead\x01^MAISON\x01\0x\x01"s,
       bare, "HOUSE\t\n"},
      {"a record cut to 16 bytes as the trainer stores it", "abcdefghijklmnopqrst\x01", bare,
       "abcdefghijklmnop\t\n"},
      {"fields a reader would take otherwise are quoted", "#deck:x\x01^ lead\x01\"q\x01", bare,
       "\"#deck:x\"\t\" lead\"\n\"\"\"q\"\t\n"},
      {"an empty list", "", {}, "#separator:tab\n#html:false\n"},
  };
  for (const Case& c : cases) {
    const ExportReport report = ExportList(c.list, c.options, page, "L.LST");
    EXPECT_TRUE(report.writable) << c.name;
    EXPECT_EQ(report.text, c.expected) << c.name;
    EXPECT_TRUE(report.problems.empty()) << c.name;
  }
}

TEST(ListExportTest, RefusesControlCodesAndWarnsOfWhatItLeavesOut) {
  const CodePage page = MakeDefaultCodePage();
  // Both entries are reported in one pass: the tab in entry 2 and the byte \x7F in entry 3. An
  // alternate counts as an entry of its own.
  const ExportReport control = ExportList("ok\x01tab\there\x01^x\x7F\x01", {}, page, "L.LST");
  EXPECT_FALSE(control.writable);
  EXPECT_TRUE(control.text.empty());
  ASSERT_EQ(control.problems.size(), 2u);
  // \xE2\x97\x8B is a circle, the sign code page 437 shows for code 9, so the message can quote
  // the entry without a raw tab.
  EXPECT_EQ(
      control.problems[0],
      "L.LST: entry 2 \"tab\xE2\x97\x8Bhere\": holds the control code 9, which a text file cannot carry; "
      "retype it in the editor");
  EXPECT_EQ(control.problems[1].rfind("L.LST: entry 3 ", 0), 0u);

  // The bare ^ disappears, but ^two does not move up into its place: main keeps an empty second
  // field and two gets a continued line.
  const ExportReport leftOut = ExportList("main\x01^\x01^two\x01tail", {}, page, "L.LST");
  EXPECT_TRUE(leftOut.writable);
  EXPECT_EQ(leftOut.text, "#separator:tab\n#html:false\n#continued alternates:true\nmain\t\n\ttwo\n");
  ASSERT_EQ(leftOut.warnings.size(), 2u);
  const ExportReport noBreak = ExportList(
      "a\xFF"
      "b\x01",
      {}, page, "L.LST");
  ASSERT_EQ(noBreak.warnings.size(), 1u);
  EXPECT_EQ(noBreak.warnings[0],
            "L.LST: entry 1 \"a\xC2\xA0"
            "b\" holds code 255, a no-break space, which travo import reads back as a "
            "blank");
  EXPECT_EQ(leftOut.warnings[0], "L.LST: entry 2 is a \"^\" without an alternate word; it is left out");
  EXPECT_EQ(
      leftOut.warnings[1],
      "L.LST: the 4 bytes after the last separator are no entry (the trainer does not load them either)");

  // The blank entry between the two alternates is not a word, so ^two still comes before the first
  // one and the count is 2.
  const ExportReport leading = ExportList("^one\x01  \x01^two\x01main\x01^alt\x01", {}, page, "L.LST");
  EXPECT_EQ(leading.text, "#separator:tab\n#html:false\nmain\talt\n");
  const std::vector<std::string> leadingWarnings = {
      "L.LST: 2 alternates (\"^\") come before the first word; the trainer does not load them either, so "
      "they "
      "are left out"};
  EXPECT_EQ(leading.warnings, leadingWarnings);
  EXPECT_EQ(
      ExportList("^one\x01main\x01", {}, page, "L.LST").warnings.at(0),
      "L.LST: 1 alternate (\"^\") comes before the first word; the trainer does not load it either, so it "
      "is left out");
}

TEST(ListExportTest, EveryBundledListComesBackByteForByteInBothFormats) {
  const CodePage page = MakeDefaultCodePage();
  for (const char* name : {"FRENCH.LST", "STATES.LST", "SPELLING.LST"}) {
    const std::string list = SampleBytes(name);
    ASSERT_FALSE(list.empty()) << name;
    for (const ExportOptions& options : {ExportOptions{}, Csv(), ExportOptions{false, false, false, {}}}) {
      const ExportReport exported = ExportList(list, options, page, name);
      ASSERT_TRUE(exported.writable) << name;
      EXPECT_TRUE(exported.warnings.empty()) << name;
      const ImportReport imported = ImportList(exported.text, {}, page, "exported");
      // The text after << is built only when the check fails, so at(0) is not reached with an
      // empty list of problems.
      EXPECT_TRUE(imported.problems.empty()) << name << ": " << imported.problems.at(0);
      EXPECT_EQ(imported.listBytes, list) << name << (options.csv ? " as CSV" : " as TSV");
    }
  }
}

TEST(ListExportTest, ImportThenExportOfACleanTsvGivesBackTheSamePairs) {
  const CodePage page = MakeDefaultCodePage();
  // Equality holds because the text is already in the form export writes: #tag is quoted so that
  // it is not read as a header line, the blank before lead is quoted so that it is kept, and alone
  // ends with a tab for its empty field.
  const std::string tsv =
      "#separator:tab\n#html:false\n#continued alternates:true\n"
      "maison\thouse\n\tsecond alt\n\xC3\xA9t\xC3\xA9\tsummer\nalone\t\n"
      "\"#tag\"\t\"a \"\"quote\"\"\"\ntwo\t\" lead\"\n";
  const ImportReport imported = ImportList(tsv, {}, page, "clean.tsv");
  ASSERT_TRUE(imported.writable) << (imported.problems.empty() ? imported.failure : imported.problems[0]);
  const ExportReport exported = ExportList(imported.listBytes, {}, page, "CLEAN.LST");
  EXPECT_EQ(exported.text, tsv);
}

// A list made under another code page holds that page's bytes, and its
// export gives back the same text.
TEST(ListExportTest, ImportAndExportRoundTripsThroughOtherCodePages) {
  struct Case {
    int codePage;
    std::string tsv;
    std::string list;
  };
  // In 852 the letters ł, ó and ź are the bytes \x88, \xA2 and \xAB, so the first word is stored
  // as four bytes where UTF-8 needs seven.
  const Case cases[] = {
      {852,
       "#separator:tab\n#html:false\n\xC5\x82\xC3\xB3"
       "d\xC5\xBA\tboat\n\xC5\x98"
       "eka\triver\n\xC5\x91\to\n",
       "\x88\xA2"
       "d\xAB\x01^boat\x01\xFC"
       "eka\x01^river\x01\x8B\x01^o\x01"},  // łódź, Řeka, ő
      {866,
       "#separator:tab\n#html:false\n\xD0\xB2\xD0\xBE\xD0\xB4\xD0\xB0\twater\n\xD1\x91\xD0\xB6\thedgehog\n",
       "\xA2\xAE\xA4\xA0\x01^water\x01\xF1\xA6\x01^hedgehog\x01"},  // вода, ёж
  };
  for (const Case& c : cases) {
    std::string problem;
    const std::optional<CodePage> page = MakeCodePage(c.codePage, problem);
    ASSERT_TRUE(page.has_value()) << problem;
    const ImportReport imported = ImportList(c.tsv, {}, *page, "in.tsv");
    ASSERT_TRUE(imported.writable) << c.codePage << ": "
                                   << (imported.problems.empty() ? imported.failure : imported.problems[0]);
    EXPECT_EQ(imported.listBytes, c.list) << c.codePage;
    const ExportReport exported = ExportList(imported.listBytes, {}, *page, "IN.LST");
    EXPECT_EQ(exported.text, c.tsv) << c.codePage;
    // The same bytes read under 437 are other characters.
    EXPECT_NE(ExportList(imported.listBytes, {}, MakeDefaultCodePage(), "IN.LST").text, c.tsv) << c.codePage;
  }
}

}  // namespace
}  // namespace travo
