#include "exchange/delimited_text_reader.h"

#include <gtest/gtest.h>

#include "exchange/delimited_text_writer.h"
#include "exchange/text_header.h"

namespace travo {
namespace {

using Lines = std::vector<std::vector<std::string>>;

// Every record as its field texts, with the line it began on in front.
Lines Read(std::string_view text, char separator, std::vector<int>* lines = nullptr) {
  DelimitedTextReader reader(text, separator);
  DelimitedRecord record;
  Lines records;
  while (reader.Next(record)) {
    std::vector<std::string> fields;
    for (const DelimitedField& field : record.fields) fields.push_back(std::string(field.Text()));
    records.push_back(fields);
    if (lines) lines->push_back(record.line);
  }
  return records;
}

TEST(DelimitedTextReaderTest, ReadsFieldsAsRfc4180QuotesThem) {
  struct Case {
    const char* name;
    std::string text;
    char separator;
    Lines expected;
  };
  const Case cases[] = {
      {"tabs", "maison\thouse\nchat\tcat\n", '\t', {{"maison", "house"}, {"chat", "cat"}}},
      {"commas and no final line end", "a,b\nc,d", ',', {{"a", "b"}, {"c", "d"}}},
      {"semicolons", "a;b;c\n", ';', {{"a", "b", "c"}}},
      {"CR LF line ends", "a\tb\r\nc\td\r\n", '\t', {{"a", "b"}, {"c", "d"}}},
      {"CR LF at the end of the text", "a,b\r", ',', {{"a", "b"}}},
      {"a lone CR ends a line (classic Mac)", "a\rb,c\r\rd\r", ',', {{"a"}, {"b", "c"}, {"d"}}},
      {"a tab at the end of a line separates nothing", "a\tb\t\nc \t \n", '\t', {{"a", "b"}, {"c "}}},
      {"tabs before the end of a line still do", "a\t\tb\t \n", '\t', {{"a", "", "b"}}},
      {"a trailing comma is an empty field", "a,b,\n", ',', {{"a", "b", ""}}},
      {"empty lines are no records", "\n\na,b\n\r\n\nc\n\n", ',', {{"a", "b"}, {"c"}}},
      {"empty fields", ",b,\n", ',', {{"", "b", ""}}},
      {"a separator inside quotes", "\"a,b\",c\n", ',', {{"a,b", "c"}}},
      {"doubled quotes", "\"say \"\"hi\"\"\",x\n", ',', {{"say \"hi\"", "x"}}},
      {"a line break inside quotes", "\"two\nlines\",x\ny,z\n", ',', {{"two\nlines", "x"}, {"y", "z"}}},
      {"a CR LF inside quotes is kept", "\"a\r\nb\"\n", ',', {{"a\r\nb"}}},
      {"a quote inside an unquoted field", "5\" tall,x\n", ',', {{"5\" tall", "x"}}},
      {"blanks before an opening quote", "  \"a,b\" ,c\n", ',', {{"a,b", "c"}}},
      {"blanks of an unquoted field kept for the caller", " a , b \n", ',', {{" a ", " b "}}},
      {"text after the closing quote is kept", "\"ab\"cd,e\n", ',', {{"abcd", "e"}}},
      {"an empty quoted field", "\"\",x\n", ',', {{"", "x"}}},
      {"a quoted tab with the tab separator", "\"a\tb\"\tc\n", '\t', {{"a\tb", "c"}}},
      {"a comma is text when tabs separate", "a,b\tc\n", '\t', {{"a,b", "c"}}},
      {"a line of blanks is a record", "  \n", ',', {{"  "}}},
  };
  for (const Case& c : cases) EXPECT_EQ(Read(c.text, c.separator), c.expected) << c.name;
}

TEST(DelimitedTextReaderTest, CountsLinesInsideQuotesAndReportsAQuoteLeftOpen) {
  std::vector<int> lines;
  const Lines records = Read("a\n\n\"b\nc\nd\",e\nf\n", ',', &lines);
  ASSERT_EQ(records.size(), 3u);
  EXPECT_EQ(lines, (std::vector<int>{1, 3, 6}));

  // A quote never closed holds the rest of its line, not the rest of the file.
  DelimitedTextReader reader("a,b\nc,\"open\nd,e\n", ',', 10);
  DelimitedRecord record;
  ASSERT_TRUE(reader.Next(record));
  EXPECT_FALSE(record.unclosedQuote);
  ASSERT_TRUE(reader.Next(record));
  EXPECT_EQ(record.line, 11);
  EXPECT_EQ(record.fields.back().Text(), "open");
  EXPECT_TRUE(record.unclosedQuote);
  ASSERT_TRUE(reader.Next(record));
  EXPECT_EQ(record.line, 12);
  EXPECT_FALSE(record.unclosedQuote);
  EXPECT_EQ(record.fields.size(), 2u);
  EXPECT_FALSE(reader.Next(record));

  DelimitedTextReader doubled("\"x\"\",w\ny,z\n", ',');  // the doubled quote is the last of the text
  ASSERT_TRUE(doubled.Next(record));
  EXPECT_TRUE(record.unclosedQuote);
  EXPECT_EQ(record.fields.front().Text(), "x\"\"");  // the line as it stands
  ASSERT_TRUE(doubled.Next(record));
  EXPECT_EQ(record.line, 2);
  EXPECT_FALSE(doubled.Next(record));
}

TEST(DelimitedTextReaderTest, GuessesTheSeparatorThatSplitsEveryLine) {
  struct Case {
    const char* text;
    char expected;
    bool splits;
  };
  const Case cases[] = {
      {"a\tb\nc\td\n", '\t', true},
      {"a,b\nc,d\n", ',', true},
      {"a;b\nc;d\n", ';', true},
      {"\xC3\xAAtre;to be, exist\navoir;to have, own\n", ';', true},  // commas inside translations
      {"maison;house, home\nchat;cat\n", ';', true},
      {"maison\thouse, home\nchat;cat\n", '\t', true},  // none splits both: the most lines, tab first
      {"a,b;c\nd;e,f\n", ';', true},                    // both split every line: the semicolon
      {"a,b\nc,d\t\ne,f \t\n", ',', true},              // trailing tabs are no separators
      {"\tfirst\nmain\tsecond\n", '\t', true},          // a leading tab is one
      {"\"x;y\",b\n\"z;w\",c\n", ',', true},            // separators inside quotes do not count
      {"5\" tall,x\n6\" wide,y\n", ',', true},          // a quote inside a field opens nothing
      {"\"a\tb\",c\n", ',', true},
      {"a,b\r\nc,d\r\n", ',', true},
      {"a;b\rc;d\r", ';', true},
      {"one\ncolumn\n", '\t', false},
      {"", '\t', false},
  };
  for (const Case& c : cases) {
    const SeparatorGuess guess = GuessSeparator(c.text);
    EXPECT_EQ(guess.separator, c.expected) << c.text;
    EXPECT_EQ(guess.splitsSomeLine, c.splits) << c.text;
  }
}

TEST(DelimitedTextWriterTest, QuotesWhatAReaderWouldOtherwiseChangeAndReadsBackTheSame) {
  struct Case {
    std::vector<std::string_view> fields;
    char separator;
    const char* expected;
  };
  const Case cases[] = {
      {{"maison", "house"}, '\t', "maison\thouse\n"},
      {{"a,b", "c"}, ',', "\"a,b\",c\n"},
      {{"a,b", "c"}, '\t', "a,b\tc\n"},
      {{"say \"hi\"", ""}, ',', "\"say \"\"hi\"\"\",\n"},
      {{" lead", "trail "}, '\t', "\" lead\"\t\"trail \"\n"},
      {{"#deck:x", "#y"}, '\t', "\"#deck:x\"\t#y\n"},
      {{"", "alone"}, '\t', "\talone\n"},
      {{""}, ',', "\"\"\n"},
      {{"two\nlines"}, ',', "\"two\nlines\"\n"},
  };
  for (const Case& c : cases) {
    std::string line;
    AppendDelimitedLine(line, c.fields, c.separator);
    EXPECT_EQ(line, c.expected);
    const Lines back = Read(line, c.separator);
    ASSERT_EQ(back.size(), 1u) << line;
    EXPECT_EQ(back[0], std::vector<std::string>(c.fields.begin(), c.fields.end())) << line;
  }
}

TEST(TextHeaderTest, FollowsTheHeaderLinesOfFlashCardProgramsAndSkipsTheRest) {
  const std::string text =
      "#separator:Semicolon\r\n"
      "#html:true\n"
      "\n"
      "#notetype:Basic\n"
      "#deck:French::Verbs\n"
      "#columns:Front;Back;Tags\n"
      "#tags column:3\n"
      "#guid column:1\n"
      "maison;house\n"
      "#deck:not a header any more\n";
  const TextHeader header = ReadTextHeader(text);
  EXPECT_EQ(header.separator, ';');
  EXPECT_EQ(header.html, true);
  EXPECT_EQ(header.metaColumns, (std::vector<int>{1, 3}));
  EXPECT_EQ(header.lines, 8);
  EXPECT_EQ(text.substr(header.length, 13), "maison;house\n");
  EXPECT_TRUE(header.problems.empty());
}

TEST(TextHeaderTest, ReadsSeparatorNamesAndReportsWhatItCannotFollow) {
  struct Case {
    const char* text;
    std::optional<char> separator;
    std::optional<bool> html;
    std::size_t problems;
  };
  const Case cases[] = {
      {"#separator:tab\n", '\t', std::nullopt, 0},
      {"#separator:\t\n", '\t', std::nullopt, 0},
      {"#separator:\t\r\n", '\t', std::nullopt, 0},
      {"#separator: \r\n", ' ', std::nullopt, 0},
      {"#separator:,\n", ',', std::nullopt, 0},
      {"#separator:Pipe\n", '|', std::nullopt, 0},
      {"#separator:dash\n", std::nullopt, std::nullopt, 1},
      {"#html:FALSE\n", std::nullopt, false, 0},
      {"#html:maybe\n", std::nullopt, std::nullopt, 1},
      {"#tags column:zero\n", std::nullopt, std::nullopt, 1},
      {"#1:not a header\n", std::nullopt, std::nullopt, 0},
      {"# comment: no name\n", std::nullopt, std::nullopt, 0},
      {"maison\thouse\n#separator:comma\n", std::nullopt, std::nullopt, 0},
  };
  for (const Case& c : cases) {
    const TextHeader header = ReadTextHeader(c.text);
    EXPECT_EQ(header.separator, c.separator) << c.text;
    EXPECT_EQ(header.html, c.html) << c.text;
    EXPECT_EQ(header.problems.size(), c.problems) << c.text;
  }
  EXPECT_EQ(ReadTextHeader("#1:x\n").length, 0u);
  EXPECT_EQ(
      ReadTextHeader("#separator:dash\n").problems.at(0).message,
      "the separator \"dash\" is not one this reader knows (tab, comma, semicolon, space, pipe or colon, "
      "or the character itself); give one with --separator");

  // Classic Mac line ends, and the line export writes for further alternates.
  const std::string mac = "#separator:comma\r#continued alternates:true\rmaison,house\r";
  const TextHeader header = ReadTextHeader(mac);
  EXPECT_EQ(header.separator, ',');
  EXPECT_TRUE(header.continuedAlternates);
  EXPECT_EQ(header.lines, 2);
  EXPECT_EQ(mac.substr(header.length), "maison,house\r");
  EXPECT_FALSE(ReadTextHeader("#continued alternates:false\n").continuedAlternates);
  EXPECT_EQ(ReadTextHeader("#continued alternates:yes\n").problems.size(), 1u);
  EXPECT_TRUE(ReadTextHeader("#separator:dash\n").problems.at(0).aboutSeparator);
}

}  // namespace
}  // namespace travo
