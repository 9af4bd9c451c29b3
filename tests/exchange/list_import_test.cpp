/*
 * Checks ImportList, which turns delimited text into the bytes of a word list. Header lines and
 * options settle the separator, the columns and whether fields are HTML; each field is then
 * cleaned, converted to the code page and checked before it becomes a record. Trouble with one
 * field is a problem with its line and reason, and it withholds the whole list unless bad lines
 * are to be skipped. Trouble with the file as a whole is a failure, which skipping does not cure.
 * The tests follow that order: layouts, header lines, field problems, skipping, transliteration
 * and failures.
 */
#include "exchange/list_import.h"

#include <gtest/gtest.h>

namespace travo {
namespace {

using Entries = std::vector<std::string>;

// The entries of list file bytes, each record without its separator.
Entries EntriesOf(const std::string& listBytes) {
  Entries entries;
  std::size_t start = 0;
  // Each round takes the bytes between start and the next separator. For "a\x01^b\x01" the cuts
  // are at 1 and 4, and start ends at 5, the size.
  for (std::size_t cut = listBytes.find('\x01'); cut != std::string::npos;
       cut = listBytes.find('\x01', start)) {
    entries.push_back(listBytes.substr(start, cut - start));
    start = cut + 1;
  }
  // Bytes after the last separator would leave start short of the size. An empty list passes, with
  // 0 on both sides, and gives no entries.
  EXPECT_EQ(start, listBytes.size()) << "the list must end with a separator";
  return entries;
}

// Lets a table row change one or two options in place. A lambda without captures converts to this
// function pointer; a null pointer keeps the defaults.
ImportOptions Options(void (*change)(ImportOptions&)) {
  ImportOptions options;
  if (change) change(options);
  return options;
}

TEST(ListImportTest, ReadsEveryLayoutIntoTheSameEntries) {
  const CodePage page = MakeDefaultCodePage();
  struct Case {
    const char* name;
    std::string text;
    ImportOptions options;
    // Written as stored: alternates keep their "^", and accents are code page 437 bytes, so an
    // "\xC3\xA9" in the text is "\x82" here.
    Entries expected;
  };
  // Shared by the rows that differ only in layout, which shows that the layout leaves no trace in
  // the list.
  const Entries pets = {"maison", "^house", "chat", "^cat"};
  // The rows without a given separator exercise detection. With "être;to be, exist" every line has
  // one comma and one semicolon, so counting alone cannot decide and the semicolon must win; a tab
  // that only ends a comma line must not win. Blanks around a field go, no-break ones included,
  // but a quoted leading blank of an alternate stays while its trailing blank does not. A main
  // word may fill 16 bytes and an alternate 15, because the "^" takes one.
  const Case cases[] = {
      {"tabs", "maison\thouse\nchat\tcat\n", {}, pets},
      {"commas, CR LF", "maison,house\r\nchat,cat\r\n", {}, pets},
      {"semicolons", "maison;house\nchat;cat", {}, pets},
      {"a byte-order mark", "\xEF\xBB\xBFmaison\thouse\nchat\tcat\n", {}, pets},
      {"blank lines and blank fields", "\n  \nmaison , house\n\n , \nchat,cat\n\n", {}, pets},
      {"quoted fields", "\"maison\",\"house\"\n\"chat\",cat\n", {}, pets},
      {"a header line of titles", "French\tEnglish\nmaison\thouse\nchat\tcat\n",
       Options([](ImportOptions& o) { o.titleLine = true; }), pets},
      {"swapped columns", "house\tmaison\ncat\tchat\n",
       Options([](ImportOptions& o) { o.mainColumn = 2, o.alternateColumn = 1; }), pets},
      {"further columns ignored", "maison\thouse\tnoun\nchat\tcat\tnoun\n", {}, pets},
      {"a given separator",
       "maison,x;house\n",
       Options([](ImportOptions& o) { o.separator = ';'; }),
       {"maison,x", "^house"}},
      {"main words only", "maison\nchat\n", {}, {"maison", "chat"}},
      {"one column chosen",
       "maison\thouse\n",
       Options([](ImportOptions& o) { o.mainColumn = 2, o.alternateColumn = 0; }),
       {"house"}},
      {"further alternates under the header line that export writes for them",
       "#continued alternates:true\n\tfirst\nmaison\thouse\n\tlogis\n",
       {},
       {"^first", "maison", "^house", "^logis"}},
      {"semicolons with commas in every translation",
       "\xC3\xAAtre;to be, exist\navoir;to have, own\n",
       {},
       {"\x88tre", "^to be, exist", "avoir", "^to have, own"}},
      {"a stray tab at the end of a comma line", "maison,house\t\nchat,cat \t\n", {}, pets},
      {"classic Mac line ends", "maison,house\rchat,cat\r", {}, pets},
      {"no-break spaces at the ends and inside",
       "\xC3\x87\x61 va\xC2\xA0?\tHow\xE2\x80\xAF"
       "are you\xE2\x80\x87\n\xC2\xA0"
       "chat\xC2\xA0\tcat\n",
       {},
       {"\x80\x61 va ?", "^How are you", "chat", "^cat"}},
      {"Excel's sep= line", "sep=;\nmaison;house\nchat;cat\n", {}, pets},
      {"sound tags of flash-card programs",
       "maison[sound:maison.mp3]\thouse\nchat\tcat [sound:x.ogg]\n",
       {},
       pets},
      {"named entities with --html",
       "caf&eacute;\t&ccedil;a\n",
       Options([](ImportOptions& o) { o.html = true; }),
       {"caf\x82", "^\x87\x61"}},
      {"block elements keep words apart",
       "#html:true\n<div>chat</div><div>noir</div>\tcat\n",
       {},
       {"chat noir", "^cat"}},
      {"accents to code page 437", "\xC3\xA9t\xC3\xA9\tsummer\n", {}, {"\x82t\x82", "^summer"}},
      {"a quoted leading blank of an alternate is kept", "main\t\" alt \"\n", {}, {"main", "^ alt"}},
      {"an alternate may begin with ^", "main\t^x\n", {}, {"main", "^^x"}},
      {"16 and 15 bytes fit",
       "abcdefghijklmnop\tabcdefghijklmno\n",
       {},
       {"abcdefghijklmnop", "^abcdefghijklmno"}},
  };
  for (const Case& c : cases) {
    const ImportReport report = ImportList(c.text, c.options, page, "in.tsv");
    EXPECT_TRUE(report.writable) << c.name;
    EXPECT_TRUE(report.problems.empty())
        << c.name << ": " << (report.problems.empty() ? "" : report.problems[0]);
    EXPECT_EQ(EntriesOf(report.listBytes), c.expected) << c.name;
    // Counts records and not lines: the two lines of pets make 4 entries.
    EXPECT_EQ(report.entries, static_cast<int>(c.expected.size())) << c.name;
  }
}

TEST(ListImportTest, ObeysTheHeaderLinesOfFlashCardPrograms) {
  const CodePage page = MakeDefaultCodePage();
  struct Case {
    const char* name;
    std::string text;
    ImportOptions options;
    Entries expected;
  };
  // Columns that the header gives to guid, note type, deck or tags are passed over when the fields
  // are chosen: with columns 1 to 3 taken, the main word comes from column 4 and the alternate
  // from column 5. A separator option beats the header line, and the header line beats detection:
  // "a,b;c" splits at the semicolon under "#separator:semicolon" but at the comma when the option
  // says so. Quotes keep "#1" from being read as a header line, which is why the exporter quotes
  // such words.
  const Case cases[] = {
      {"an export of notes with tags",
       "#separator:tab\n#html:true\n#tags column:3\n<b>maison</b>\thouse&nbsp;\tfrench\n",
       {},
       {"maison", "^house"}},
      {"deck, note type and guid columns before the fields",
       "#separator:comma\n#guid column:1\n#notetype column:2\n#deck column:3\nq1w2,Basic,French,chat,cat\n",
       {},
       {"chat", "^cat"}},
      {"the separator line beats detection", "#separator:semicolon\na,b;c\n", {}, {"a,b", "^c"}},
      {"the command line beats the separator line",
       "#separator:semicolon\na,b;c\n",
       Options([](ImportOptions& o) { o.separator = ','; }),
       {"a", "^b;c"}},
      {"html is off unless said", "#html:false\na&amp;b\t<i>c</i>\n", {}, {"a&amp;b", "^<i>c</i>"}},
      {"--html without a header",
       "a&amp;b\t<i>c</i>\n",
       Options([](ImportOptions& o) { o.html = true; }),
       {"a&b", "^c"}},
      {"other header lines skipped",
       "#deck:French\n#notetype:Basic\n#columns:Front\tBack\nchat\tcat\n",
       {},
       {"chat", "^cat"}},
      {"the title line is the first line after the header",
       "#separator:tab\nFront\tBack\nchat\tcat\n",
       Options([](ImportOptions& o) { o.titleLine = true; }),
       {"chat", "^cat"}},
      {"a quoted # word is data", "\"#1\"\tfirst\n", {}, {"#1", "^first"}},
  };
  for (const Case& c : cases) {
    const ImportReport report = ImportList(c.text, c.options, page, "deck.txt");
    EXPECT_TRUE(report.writable) << c.name << ": " << report.failure;
    EXPECT_EQ(EntriesOf(report.listBytes), c.expected) << c.name;
  }
}

TEST(ListImportTest, ReportsEachFieldThatCannotBeAnEntryWithItsLineAndReason) {
  const CodePage page = MakeDefaultCodePage();
  struct Case {
    std::string text;
    ImportOptions options;
    // Null marks a row that must import without a problem.
    const char* problem;
  };
  const Case cases[] = {
      {"ok\tfine\n\xC5\x82\xC3\xB3"
       "d\xC5\xBA\tboat\n",
       {},
       "in.csv:2: field 1 \"\xC5\x82\xC3\xB3"
       "d\xC5\xBA\": holds \"\xC5\x82\" (U+0142), \"\xC5\xBA\" (U+017A), "
       "which code page 437 lacks"},
      {"abcdefghijklmnopq\tx\n",
       {},
       "in.csv:1: field 1 \"abcdefghijklmnopq\": is 17 characters long; a main word holds at most 16"},
      {"x\tabcdefghijklmnop\n",
       {},
       "in.csv:1: field 2 \"abcdefghijklmnop\": is 16 characters long; an alternate holds at most 15"},
      {"x\t\xE2\x80\x94\xE2\x80\x94\xE2\x80\x94\xE2\x80\x94\xE2\x80\x94\xE2\x80\x94\xE2\x80\x94\xE2\x80\x94"
       "\n",
       Options([](ImportOptions& o) { o.transliterate = true; }),
       "in.csv:1: field 2 "
       "\"\xE2\x80\x94\xE2\x80\x94\xE2\x80\x94\xE2\x80\x94\xE2\x80\x94\xE2\x80\x94\xE2\x80\x94\xE2\x80\x94\":"
       " "
       "is 16 characters long once transliterated (\"----------------\"); an alternate holds at most 15"},
      {"^maison\thouse\n",
       {},
       "in.csv:1: field 1 \"^maison\": a main word cannot begin with \"^\" (the list would take it for an "
       "alternate)"},
      {"\" maison\"\thouse\n",
       {},
       "in.csv:1: field 1 \" maison\": a main word cannot begin with a blank (the list would take it for an "
       "empty entry)"},
      {"a\x01"
       "b\tc\n",
       {},
       "in.csv:1: field 1 \"a\\x01b\": holds the byte 1, which separates the entries of a list file"},
      {"a\t&#1;\n", Options([](ImportOptions& o) { o.html = true; }),
       "in.csv:1: field 2 \"\\x01\": holds the byte 1, which separates the entries of a list file"},
      {"\"two\nlines\"\tx\n", {}, "in.csv:1: field 1 \"two\\x0Alines\": holds the control character U+000A"},
      {"\xC3\xA9t\xC3\xA9\tsummer\ncaf\xE9\tx\n",
       {},
       "in.csv:2: field 1 \"caf\\xE9\": is not UTF-8 text (the byte 0xE9)"},
      {"a\tb\n\"open\tc\n",
       {},
       "in.csv:2: a quote opened on this line is never closed; the line is read as it stands"},
      {"cat\tchat\n\tdog\n",
       {},
       "in.csv:2: field 2 \"dog\": has no main word in field 1 (the list would take it for a further "
       "alternate of the word above)"},
      {"cat,chat\n,dog\n",
       {},
       "in.csv:2: field 2 \"dog\": has no main word in field 1 (the list would take it for a further "
       "alternate of the word above)"},
      {"\xE2\x80\x8B\tx\n", Options([](ImportOptions& o) { o.transliterate = true; }),
       "in.csv:1: field 1 \"\xE2\x80\x8B\": has no character left once transliterated"},
      {"x\ty\tz\n", Options([](ImportOptions& o) { o.mainColumn = 3, o.alternateColumn = 1; }), nullptr},
  };
  for (const Case& c : cases) {
    const ImportReport report = ImportList(c.text, c.options, page, "in.csv");
    if (c.problem == nullptr) {
      EXPECT_TRUE(report.problems.empty()) << c.text;
      continue;
    }
    // Stops the test before problems[0] is read from an empty vector. Exactly one problem also
    // means that a bad field does not set off further reports on its line.
    ASSERT_EQ(report.problems.size(), 1u) << c.text;
    EXPECT_EQ(report.problems[0], c.problem);
    // Skipping is off in these rows, so one bad field withholds even the lines that were fine.
    EXPECT_FALSE(report.writable) << c.text;
    EXPECT_TRUE(report.listBytes.empty()) << c.text;
    EXPECT_EQ(report.badLines, 1) << c.text;
  }
}

TEST(ListImportTest, ReportsBothFieldsOfALineAndCountsTheFineLines) {
  const CodePage page = MakeDefaultCodePage();
  const std::string text = "good\tfine\n\xE2\x99\xA5\t\xE6\x97\xA5\nmore\tok\n";
  const ImportReport report = ImportList(text, {}, page, "f");
  // Problems are counted by field and badLines by line, so one line with two bad fields gives 2
  // and 1.
  ASSERT_EQ(report.problems.size(), 2u);
  EXPECT_EQ(report.problems[0].rfind("f:2: field 1 ", 0), 0u) << report.problems[0];
  EXPECT_EQ(report.problems[1].rfind("f:2: field 2 ", 0), 0u) << report.problems[1];
  EXPECT_EQ(report.goodLines, 2);
  EXPECT_EQ(report.badLines, 1);
  EXPECT_FALSE(report.writable);

  ImportOptions skip;
  skip.skipBadLines = true;
  const ImportReport skipped = ImportList(text, skip, page, "f");
  EXPECT_EQ(skipped.problems.size(), 2u);
  EXPECT_TRUE(skipped.writable);
  // The bad line is dropped whole. Keeping one half could hang an alternate on "good" or leave a
  // word without its translation. The problems are still reported although the list may be
  // written.
  EXPECT_EQ(EntriesOf(skipped.listBytes), (Entries{"good", "^fine", "more", "^ok"}));
}

TEST(ListImportTest, TransliteratesWhatItCanAndReportsTheRest) {
  const CodePage page = MakeDefaultCodePage();
  ImportOptions options;
  options.transliterate = true;
  const ImportReport report = ImportList(
      "\xC5\x82\xC3\xB3"
      "d\xC5\xBA\t\xE2\x80\x9C"
      "boat\xE2\x80\x9D\nx\t\xE6\x97\xA5\n",
      options, page, "f");
  ASSERT_EQ(report.problems.size(), 1u);
  EXPECT_EQ(report.problems[0].rfind("f:2: field 2 ", 0), 0u);
  options.skipBadLines = true;
  // Only characters the page lacks are replaced: U+0142 becomes l, U+017A becomes z and the curly
  // quotes become straight ones, while the o with acute stays as byte A2, which code page 437 has.
  EXPECT_EQ(EntriesOf(ImportList("\xC5\x82\xC3\xB3"
                                 "d\xC5\xBA\t\xE2\x80\x9C"
                                 "boat\xE2\x80\x9D\n",
                                 options, page, "f")
                          .listBytes),
            (Entries{"l\xA2"
                     "dz",
                     "^\"boat\""}));
  // An em space becomes a blank, which an entry does not keep at its end.
  EXPECT_EQ(EntriesOf(ImportList("x\xE2\x80\x83\ty\n", options, page, "f").listBytes), (Entries{"x", "^y"}));
}

TEST(ListImportTest, RefusesMoreEntriesThanAListHoldsAndFilesThatCannotBeFollowed) {
  const CodePage page = MakeDefaultCodePage();
  std::string full;
  // Every line gives two entries, so half the capacity in lines fills the list exactly: 2500 lines
  // for the 5000 entries named in the message below.
  for (int i = 0; i < kListCapacity / 2; ++i) full += "w" + std::to_string(i) + "\ta\n";
  const ImportReport fits = ImportList(full, {}, page, "f");
  EXPECT_TRUE(fits.writable);
  EXPECT_EQ(fits.entries, kListCapacity);

  ImportOptions skip;
  skip.skipBadLines = true;
  // One line with a single word makes 5001. Skipping is on here to show that it does not trim a
  // list that is too long; nothing is written.
  const ImportReport over = ImportList(full + "one\n", skip, page, "f");
  EXPECT_FALSE(over.writable);
  EXPECT_TRUE(over.listBytes.empty());
  EXPECT_EQ(over.failure, "gives 5001 entries, more than the 5000 a word list holds; split the file");

  struct Case {
    std::string text;
    ImportOptions options;
    const char* failure;
  };
  // These are refusals of the whole file. In the Windows-1252 row no line holds valid accented
  // UTF-8, so the advice is about the encoding and not about single fields, and the message names
  // the first bad byte and its line. In the last row skipping is on, but the only line is bad, so
  // nothing is left to write.
  const Case cases[] = {
      {"", {}, "holds no words"},
      {"#separator:tab\n\n \t \n", {}, "holds no words"},
      {"\xFF\xFEm\0a\0",
       {},
       "is UTF-16 text; save it as UTF-8 (\"CSV UTF-8\" or \"Unicode (UTF-8)\" in a spreadsheet)"},
      {"#separator:dash\na\tb\n", {}, "has header lines that cannot be followed"},
      {"caf\xE9;coffee\nna\xEFve;naive\n",
       {},
       "is not UTF-8 text (the byte 0xE9 on line 1); save it as \"CSV UTF-8\", or read it with "
       "--from-charset "
       "WINDOWS-1252 (or convert it: iconv -f WINDOWS-1252 -t UTF-8)"},
      {"\xE6\x97\xA5\n", skip, "has no line that can be imported"},
  };
  for (const Case& c : cases) {
    const ImportReport report = ImportList(c.text, c.options, page, "f");
    EXPECT_EQ(report.failure, c.failure) << c.text;
    EXPECT_FALSE(report.writable) << c.text;
  }
  // The header names a separator that cannot be followed, which is a failure by itself, but a
  // separator given as an option makes that line irrelevant.
  ImportOptions given;
  given.separator = '\t';
  EXPECT_TRUE(ImportList("#separator:dash\na\tb\n", given, page, "f").writable);
}

}  // namespace
}  // namespace travo
