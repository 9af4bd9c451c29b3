/*
 * Checks how ImportList turns text of many layouts into list bytes, and what it says when it
 * cannot. Most tests are tables: a row gives the text, the options and the expected entries,
 * problem, warning or failure. Three outcomes are kept apart: a problem belongs to a field or line
 * and blocks the list unless skipBadLines is set, a warning leaves the list writable, and a
 * failure refuses the whole file. Expected entries are bytes of code page 437, with ^ before an
 * alternate.
 */
#include "exchange/list_import.h"

#include <gtest/gtest.h>

#include "support/list_entries.h"

namespace travo {
namespace {

using Entries = std::vector<std::string>;

// The entries of list file bytes, each record without its separator.
Entries EntriesOf(const std::string& listBytes) {
  // Splitting alone might not show that the last separator is missing, so it is checked here.
  // EXPECT is used because ASSERT cannot stand in a function that returns a value.
  EXPECT_TRUE(listBytes.empty() || listBytes.back() == '\x01') << "the list must end with a separator";
  return ListEntries(listBytes);
}

// Lets a table row change a few options in place: the lambdas capture nothing, so they convert to
// a plain function pointer. A null pointer leaves the defaults.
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
    Entries expected;
  };
  // Rows that differ in layout alone share this expectation, so a difference in the result points
  // at the layout.
  const Entries pets = {"maison", "^house", "chat", "^cat"};
  // In the row for être the semicolon wins although each line also holds a comma, so "to be,
  // exist" stays one field. A quoted blank at the start of an alternate is kept while the one at
  // its end goes, so " alt " becomes "^ alt". The last row sits on the limits: 16 bytes for a main
  // word and 15 for an alternate, whose ^ takes the sixteenth.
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
    // entries counts main words and alternates alike, so pets makes 4, not 2.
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
  // Columns that header lines claim for deck, note type, guid or tags are not taken as words. In
  // q1w2,Basic,French,chat,cat the first three go, and chat and cat become the word and its
  // alternate. For the separator the option beats the header line, and the header line beats
  // detection: a,b;c gives a and ^b;c with a comma set, but a,b and ^c from the header alone. A #
  // inside quotes is data, so "#1" does not count as a header line.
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
    // Null means that the row must give no problem at all.
    const char* problem;
  };
  // Lengths are counted after conversion, not in UTF-8 bytes: 17 letters β take 34 bytes of input
  // and are reported as 17, and eight em dashes become 16 characters under transliterate, one more
  // than an alternate holds. A record that runs over a line end is reported at the line it starts
  // on, hence in.csv:1 for the quoted field of two lines. In the row with caf\xE9 the line above
  // is good UTF-8, and the answer is a problem of that one field, not a refusal of the file.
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
      {"a,b\n\"open,c\n",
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
      // β is 437's ß: measured as ß, yet nothing was transliterated.
      {"\xCE\xB2\xCE\xB2\xCE\xB2\xCE\xB2\xCE\xB2\xCE\xB2\xCE\xB2\xCE\xB2\xCE\xB2\xCE\xB2\xCE\xB2\xCE\xB2\xCE"
       "\xB2\xCE\xB2\xCE\xB2\xCE\xB2\xCE\xB2\tx\n",
       {},
       "in.csv:1: field 1 "
       "\"\xCE\xB2\xCE\xB2\xCE\xB2\xCE\xB2\xCE\xB2\xCE\xB2\xCE\xB2\xCE\xB2\xCE\xB2\xCE\xB2\xCE\xB2\xCE\xB2"
       "\xCE\xB2\xCE\xB2\xCE\xB2\xCE\xB2\xCE\xB2\": is 17 characters long; a main word holds at most 16"},
      {"x\ty\tz\n", Options([](ImportOptions& o) { o.mainColumn = 3, o.alternateColumn = 1; }), nullptr},
  };
  for (const Case& c : cases) {
    const ImportReport report = ImportList(c.text, c.options, page, "in.csv");
    // The row with mainColumn 3 and alternateColumn 1 lands here: an alternate may stand before
    // its word in the line, and leaving y out is not a problem.
    if (c.problem == nullptr) {
      EXPECT_TRUE(report.problems.empty()) << c.text;
      continue;
    }
    // ASSERT stops the test before problems[0] is read from an empty vector.
    ASSERT_EQ(report.problems.size(), 1u) << c.text;
    EXPECT_EQ(report.problems[0], c.problem);
    EXPECT_FALSE(report.writable) << c.text;
    // The fine line of the first row is not handed out either: without skipBadLines one bad field
    // leaves no list bytes.
    EXPECT_TRUE(report.listBytes.empty()) << c.text;
    EXPECT_EQ(report.badLines, 1) << c.text;
  }
}

TEST(ListImportTest, ReportsBothFieldsOfALineAndCountsTheFineLines) {
  const CodePage page = MakeDefaultCodePage();
  const std::string text = "good\tfine\n\xE2\x99\xA5\t\xE6\x97\xA5\nmore\tok\n";
  const ImportReport report = ImportList(text, {}, page, "f");
  ASSERT_EQ(report.problems.size(), 2u);
  EXPECT_EQ(report.problems[0].rfind("f:2: field 1 ", 0), 0u) << report.problems[0];
  EXPECT_EQ(report.problems[1].rfind("f:2: field 2 ", 0), 0u) << report.problems[1];
  EXPECT_EQ(report.goodLines, 2);
  EXPECT_EQ(report.badLines, 1);
  EXPECT_FALSE(report.writable);

  ImportOptions skip;
  skip.skipBadLines = true;
  const ImportReport skipped = ImportList(text, skip, page, "f");
  // Skipping changes what is written, not what is reported: both problems are still listed.
  EXPECT_EQ(skipped.problems.size(), 2u);
  EXPECT_TRUE(skipped.writable);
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
  // The good line goes in alone here, to compare its bytes.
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
  // Each line gives two entries, a word and its alternate, so half the capacity in lines fills the
  // list exactly.
  for (int i = 0; i < kListCapacity / 2; ++i) full += "w" + std::to_string(i) + "\ta\n";
  const ImportReport fits = ImportList(full, {}, page, "f");
  EXPECT_TRUE(fits.writable);
  EXPECT_EQ(fits.entries, kListCapacity);

  ImportOptions skip;
  skip.skipBadLines = true;
  // One word more makes 5001 entries. skipBadLines does not help: no single line is bad, and the
  // list is refused whole, not cut at 5000.
  const ImportReport over = ImportList(full + "one\n", skip, page, "f");
  EXPECT_FALSE(over.writable);
  EXPECT_TRUE(over.listBytes.empty());
  EXPECT_EQ(over.failure, "gives 5001 entries, more than the 5000 a word list holds; split the file");

  struct Case {
    std::string text;
    ImportOptions options;
    const char* failure;
  };
  // The second row shows that header lines and blanks are not words. The \xE9 row differs from a
  // single bad field: no line of it is good UTF-8, and the answer names a charset for the whole
  // file. In the last row skipBadLines drops the only line there is, and having nothing left is a
  // failure, not an empty list.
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
  ImportOptions given;
  // A separator set in the options makes the header's unknown one irrelevant, so the text that
  // failed in the table is accepted.
  given.separator = '\t';
  EXPECT_TRUE(ImportList("#separator:dash\na\tb\n", given, page, "f").writable);
}

// Each a file that a learner brings and that once gave a list other than
// meant, or lost words, with nothing said.
TEST(ListImportTest, SaysWhatTheListMayNotBeAsMeant) {
  const CodePage page = MakeDefaultCodePage();
  struct Case {
    const char* name;
    std::string text;
    ImportOptions options;
    Entries expected;
    const char* warning;  // part of one warning; null: no warning at all
  };
  const Entries pets = {"maison", "^house", "chat", "^cat"};
  const Case cases[] = {
      {"cards parted by semicolons, terms by commas",
       "chat,cat;chien,dog\n",
       {},
       {"chat,cat", "^chien,dog"},
       "read it with --separator , --card-separator \";\""},
      {"a comma inside an unquoted translation",
       "\xC3\xAAtre,to be, exist\navoir,to have\n",
       {},
       {"\x88tre", "^to be", "avoir", "^to have"},
       "in.tsv:1: column 3 (\"exist\") is not taken into the list, here or on any line; if it is the rest "
       "of a translation that holds a comma, that field needs quotes"},
      {"a third column of text",
       "maison\thouse\t\nchat\tcat\tnoun\n",
       {},
       pets,
       "in.tsv:2: column 3 (\"noun\") is not taken into the list, here or on any line; --columns picks"},
      {"the column --columns leaves",
       "house\tmaison\tnoun\n",
       Options([](ImportOptions& o) { o.mainColumn = 2, o.alternateColumn = 0; }),
       {"maison"},
       "column 1 (\"house\") is not taken"},
      {"tags and deck columns are no words left out",
       "#tags column:3\nchat\tcat\tanimals\n",
       {},
       {"chat", "^cat"},
       nullptr},
      {"HTML tags without #html:true",
       "chat<i>\tcat\n",
       {},
       {"chat<i>", "^cat"},
       "\"<i>\" is an HTML tag, kept as it stands; if the file is HTML, --html removes"},
      {"Mnemosyne's line breaks and empty sides",
       "chat\t<br>\nto be\tbe<br/>exist<BR><br>\n",
       {},
       {"chat", "to be", "^be exist"},
       nullptr},
      {"a closing tag", "maison\t<b>house</b>\n", {}, {"maison", "^<b>house</b>"}, "\"<b>\" is an HTML tag"},
      {"HTML tags cleaned with --html",
       "<div>chat</div>\t<b>cat</b>\n",
       Options([](ImportOptions& o) { o.html = true; }),
       {"chat", "^cat"},
       nullptr},
      {"a lesser sign is no tag", "x < y\ttrue\n", {}, {"x < y", "^true"}, nullptr},
      {"an entry changed by --translit",
       "\xC5\x82\xC3\xB3"
       "d\xC5\xBA\tboat\n",
       Options([](ImportOptions& o) { o.transliterate = true; }),
       {"l\xA2"
        "dz",
        "^boat"},
       "in.tsv:1: field 1 \"\xC5\x82\xC3\xB3"
       "d\xC5\xBA\" is \"l\xC3\xB3"
       "dz\" once transliterated"},
      {"KWordQuiz's title and author lines",
       "Title:,Animals\nAuthor:,Ann\n\nmaison,house\nchat,cat\n",
       {},
       pets,
       nullptr},
      {"a letter and its combining mark",
       "e\xCC\x81t\xC3\xA9\tsummer\n",
       {},
       {"\x82t\x82", "^summer"},
       nullptr},
      {"quotes inside tab-separated fields",
       "5\" screen\t\"big\" one\n\"open\tx\n",
       {},
       {"5\" screen", "^\"big\" one", "\"open", "^x"},
       nullptr},
      {"a definition run over a line end",
       "maison\thouse\nchat\tcat or\nkitten\n",
       {},
       {"maison", "^house", "chat", "^cat or", "kitten"},
       "in.tsv:3: has no separator, after a line that has one; if a definition runs over a line end"},
      {"a separator of several characters, beating the header's",
       "#separator:dash\nmaison - house\nchat - cat\n",
       Options([](ImportOptions& o) { o.separatorText = " - "; }), pets, nullptr},
      {"cards parted by semicolons", "maison,house;chat,cat;\n",
       Options([](ImportOptions& o) { o.separator = ',', o.cardSeparator = ";"; }), pets, nullptr},
      {"cards parted by a word", "maison\thouse NEXT chat\tcat",
       Options([](ImportOptions& o) { o.separator = '\t', o.cardSeparator = "NEXT"; }), pets, nullptr},
  };
  for (const Case& c : cases) {
    const ImportReport report = ImportList(c.text, c.options, page, "in.tsv");
    EXPECT_TRUE(report.writable) << c.name << ": " << report.failure;
    EXPECT_TRUE(report.problems.empty())
        << c.name << ": " << (report.problems.empty() ? "" : report.problems[0]);
    EXPECT_EQ(EntriesOf(report.listBytes), c.expected) << c.name;
    if (c.warning == nullptr) {
      // The message is built on failure only, when warnings[0] exists.
      EXPECT_TRUE(report.warnings.empty()) << c.name << ": " << report.warnings[0];
      continue;
    }
    // Joined, because the expected part may stand in a warning other than the first.
    std::string warnings;
    for (const std::string& warning : report.warnings) warnings += warning + "\n";
    EXPECT_NE(warnings.find(c.warning), std::string::npos) << c.name << ":\n" << warnings;
  }
}

TEST(ListImportTest, NamesTheFirstFewTransliterationsAndCountsTheRest) {
  const CodePage page = MakeDefaultCodePage();
  std::string text;
  // ł is missing from code page 437, so each of the 8 main words is changed.
  for (int i = 0; i < 8; ++i) text += "\xC5\x82" + std::to_string(i) + "\tx\n";
  ImportOptions options;
  options.transliterate = true;
  const ImportReport report = ImportList(text, options, page, "f");
  ASSERT_EQ(report.warnings.size(), 6u);
  EXPECT_EQ(report.warnings[4],
            "f:5: field 1 \"\xC5\x82"
            "4\" is \"l4\" once transliterated");
  EXPECT_EQ(report.warnings[5], "f: 3 more fields transliterated");
}

TEST(ListImportTest, RefusesWhatCannotBeMeantAndSaysWhatWouldBe) {
  const CodePage page = MakeDefaultCodePage();
  struct Case {
    const char* name;
    std::string text;
    ImportOptions options;
    const char* failure;
    // True where the options are at fault, false where the file's content is.
    bool ofUsage;
  };
  // A column option that points at tags or a guid is refused, and the message lists the columns
  // left for words: with the deck in 1 and the guid in 2, a line of five fields leaves 3, 4 and 5.
  // The Windows rows hold Russian and Polish words; the advice pairs the charset to read with a
  // DOS code page that has their letters, 866 or 852, since 437 has no Cyrillic and no ł or ź.
  const Case cases[] = {
      {"--columns on the tags", "#tags column:3\nchat\tcat\tanimals\n",
       Options([](ImportOptions& o) { o.mainColumn = 1, o.alternateColumn = 3; }),
       "holds the tags in column 3 (its header lines say so), no words for --columns; the word columns are "
       "1 and 2",
       true},
      {"--columns on the deck",
       "#separator:tab\n#deck column:1\n#guid column:2\nFrench\tq1\tchat\tcat\tnoun\n",
       Options([](ImportOptions& o) { o.mainColumn = 2, o.alternateColumn = 3; }),
       "holds the guid in column 2 (its header lines say so), no words for --columns; the word columns are "
       "3, 4 and 5",
       true},
      {"Cyrillic in Windows-1251",
       "\xEA\xEE\xF8\xEA\xE0;cat\n\xF1\xEE\xE1\xE0\xEA\xE0;dog\n",
       {},
       "is not UTF-8 text (the byte 0xEA on line 1); save it as \"CSV UTF-8\", or read it with "
       "--from-charset WINDOWS-1251 --codepage 866 (or convert it: iconv -f WINDOWS-1251 -t UTF-8)",
       false},
      {"Polish in Windows-1250",
       "\xB3\xF3"
       "d\x9F;boat\n",
       {},
       "is not UTF-8 text (the byte 0xB3 on line 1); save it as \"CSV UTF-8\", or read it with "
       "--from-charset WINDOWS-1250 --codepage 852 (or convert it: iconv -f WINDOWS-1250 -t UTF-8)",
       false},
  };
  for (const Case& c : cases) {
    const ImportReport report = ImportList(c.text, c.options, page, "f");
    EXPECT_EQ(report.failure, c.failure) << c.name;
    EXPECT_EQ(report.failureOfUsage, c.ofUsage) << c.name;
    EXPECT_FALSE(report.writable) << c.name;
  }
}

TEST(ListImportTest, CountsTheLinesARefusedRecordSpans) {
  const CodePage page = MakeDefaultCodePage();
  ImportOptions skip;
  skip.skipBadLines = true;
  const ImportReport report = ImportList("\"a\nb\nc\"\tx\ngood\tfine\n", skip, page, "f");
  EXPECT_TRUE(report.writable);
  EXPECT_EQ(report.badLines, 1);
  EXPECT_EQ(report.linesLeftOut, 3);
  EXPECT_EQ(EntriesOf(report.listBytes), (Entries{"good", "^fine"}));
}

TEST(ListImportTest, KeepsAThousandProblemsAndCountsTheRest) {
  const CodePage page = MakeDefaultCodePage();
  std::string text;
  // The word is 17 letters long, one over the limit, so all 1500 lines fail.
  for (int i = 0; i < 1500; ++i) text += "abcdefghijklmnopq\tx\n";
  const ImportReport report = ImportList(text, {}, page, "f");
  EXPECT_EQ(report.problems.size(), 1000u);
  EXPECT_EQ(report.problemsNotKept, 500);
  EXPECT_EQ(report.badLines, 1500);
  EXPECT_EQ(report.problems.back().rfind("f:1000: field 1 ", 0), 0u) << report.problems.back();
}

}  // namespace
}  // namespace travo
