/*
 * Checks that KVTML text of both versions is read into cards, that those cards become list bytes,
 * and that an exported list survives the way back. ReadKvtml gives a CardDeck, whose failure text
 * is empty on success; ImportCards turns the deck into a list with problems and warnings, and
 * KvtmlFromPairs writes the pairs that ExportList collected. Expected words are bytes of the
 * default code page, so é appears as \x82.
 */
#include <gtest/gtest.h>

#include "exchange/kvtml_reader.h"
#include "exchange/kvtml_writer.h"
#include "exchange/list_export.h"
#include "exchange/list_import.h"
#include "support/list_entries.h"

namespace travo {
namespace {

// As KWordQuiz writes a vocabulary: identifiers, entries of translations
// with grades and a comment, a lesson.
constexpr std::string_view kKvtml2 = R"(<?xml version="1.0" encoding="UTF-8"?>
<!DOCTYPE kvtml PUBLIC "kvtml2.dtd" "http://edu.kde.org/kvtml/kvtml2.dtd">
<kvtml version="2.0">
  <information>
    <generator>kwordquiz 0.9.2</generator>
    <title>Animals</title>
  </information>
  <identifiers>
    <identifier id="0"><name>French</name><locale>fr</locale></identifier>
    <identifier id="1"><name>English</name><locale>en</locale></identifier>
  </identifiers>
  <entries>
    <entry id="0">
      <translation id="0"><text>chat</text><comment>m.</comment></translation>
      <translation id="1"><text>cat</text><grade><currentgrade>2</currentgrade></grade></translation>
    </entry>
    <entry id="1">
      <translation id="1"><text>dog &amp; puppy</text></translation>
      <translation id="0"><text>ch&#233;vre</text></translation>
    </entry>
  </entries>
  <lessons>
    <container><name>Lesson 1</name><entry id="0"/><entry id="1"/></container>
  </lessons>
</kvtml>
)";

// Here a card is an e element with its word in o and its translation in t, without ids. The lesson
// is named by a desc, and the grade sits in the g attribute of t; both must still be counted in
// the warning.
constexpr std::string_view kKvtml1 = R"(<?xml version="1.0" encoding="UTF-8"?>
<kvtml encoding="UTF-8" generator="kvoctrain" cols="2" lines="2" title="Old">
  <lesson width="50">
    <desc no="1">Lesson 1</desc>
  </lesson>
  <e m="1"><o width="100">maison</o><t width="100" g="1;1">house</t></e>
  <e><o>chat</o><t>cat</t></e>
</kvtml>
)";

using Entries = std::vector<std::string>;

TEST(KvtmlTest, ReadsBothVersionsByTranslationId) {
  const CodePage page = MakeDefaultCodePage();
  ASSERT_TRUE(LooksLikeKvtml(kKvtml2));
  ASSERT_TRUE(LooksLikeKvtml(kKvtml1));
  EXPECT_FALSE(LooksLikeKvtml("chat\tcat\n"));

  const CardDeck deck = ReadKvtml(kKvtml2);
  ASSERT_EQ(deck.failure, "");
  EXPECT_EQ(deck.fieldNames, (std::vector<std::string>{"French", "English"}));
  const ImportReport report = ImportCards(deck, {}, page, "a.kvtml");
  EXPECT_TRUE(report.writable) << (report.problems.empty() ? report.failure : report.problems[0]);
  // The second entry lists translation 1 before translation 0, yet chèvre comes out as the main
  // word: the id decides, not the order in the file. The numeric reference 233 is é, stored as the
  // byte \x82.
  EXPECT_EQ(ListEntries(report.listBytes), (Entries{"chat", "^cat", "ch\x82vre", "^dog & puppy"}));
  EXPECT_EQ(report.warnings,
            (std::vector<std::string>{
                "a.kvtml: 1 lesson, 1 grade, 1 comment left out: a word list keeps only the words"}));

  ImportOptions swapped;
  // Columns count from 1, while translation ids count from 0.
  swapped.mainColumn = 2;  // id 1
  swapped.alternateColumn = 1;
  EXPECT_EQ(ListEntries(ImportCards(deck, swapped, page, "a.kvtml").listBytes),
            (Entries{"cat", "^chat", "dog & puppy", "^ch\x82vre"}));

  const ImportReport old = ImportCards(ReadKvtml(kKvtml1), {}, page, "old.kvtml");
  EXPECT_TRUE(old.writable);
  EXPECT_EQ(ListEntries(old.listBytes), (Entries{"maison", "^house", "chat", "^cat"}));
  EXPECT_EQ(
      old.warnings,
      (std::vector<std::string>{"old.kvtml: 1 lesson, 1 grade left out: a word list keeps only the words"}));
}

TEST(KvtmlTest, ReportsEntriesByTheirLineAndTranslation) {
  const CodePage page = MakeDefaultCodePage();
  const std::string text = R"(<?xml version="1.0"?>
<kvtml version="2.0"><entries>
<entry id="0"><translation id="0"><text>abcdefghijklmnopq</text></translation></entry>
<entry id="1"><translation id="1"><text>orphan</text></translation></entry>
</entries></kvtml>)";
  const ImportReport report = ImportCards(ReadKvtml(text), {}, page, "b.kvtml");
  ASSERT_EQ(report.problems.size(), 2u);
  EXPECT_EQ(
      report.problems[0],
      "b.kvtml:3: translation 0 \"abcdefghijklmnopq\": is 17 characters long; a main word holds at most 16");
  // rfind with position 0 can match at the start alone, so this tests a prefix and leaves the rest
  // of the message free.
  EXPECT_EQ(
      report.problems[1].rfind("b.kvtml:4: translation 1 \"orphan\": has no main word in translation 0", 0),
      0u)
      << report.problems[1];
}

TEST(KvtmlTest, RefusesBrokenXmlAndEntitiesOfItsOwn) {
  EXPECT_EQ(ReadKvtml("<?xml version=\"1.0\"?>\n<kvtml version=\"2.0\">\n<entries>\n</kvtml>\n").failure,
            "is not well-formed XML (line 4: mismatched tag)");
  // Entity b stands for five times a, and a for ten letters, so the text would grow to 50
  // characters. The expected failure names the declaration, not the length of the word.
  const std::string laughs =
      "<?xml version=\"1.0\"?>\n<!DOCTYPE kvtml [<!ENTITY a \"aaaaaaaaaa\"><!ENTITY b "
      "\"&a;&a;&a;&a;&a;\">]>\n"
      "<kvtml version=\"2.0\"><entries><entry id=\"0\"><translation id=\"0\"><text>&b;</text>"
      "</translation></entry></entries></kvtml>\n";
  EXPECT_EQ(ReadKvtml(laughs).failure,
            "declares XML entities of its own, which a vocabulary file never needs");
}

// A hand-made file may nest elements anywhere: a name closed inside a word,
// with no identifier open, names no column (and reads nothing out of range).
TEST(KvtmlTest, ANameOutsideAnIdentifierNamesNoColumn) {
  const CardDeck deck = ReadKvtml("<kvtml><e><o>chat<name/></o><t>cat</t></e></kvtml>");
  EXPECT_TRUE(deck.fieldNames.empty());
  // The card around the stray name still counts.
  ASSERT_EQ(deck.cards.size(), 1u);
}

TEST(KvtmlTest, AnExportReadsBackIntoTheSameList) {
  const CodePage page = MakeDefaultCodePage();
  // A word with two alternates, markup characters, an accent, a word alone.
  const std::string list =
      "chat\x01^cat\x01^puss\x01"
      "a<b & \"c\"\x01^x>y\x01\x82t\x82\x01^summer\x01seul\x01";
  const ExportReport exported = ExportList(list, {}, page, "L.LST");
  ASSERT_TRUE(exported.writable);
  // The writer works from the pairs that the export hands over beside its text, not from the text.
  const std::string kvtml = KvtmlFromPairs(exported.pairs, "L");
  EXPECT_NE(kvtml.find("<text>a&lt;b &amp; &quot;c&quot;</text>"), std::string::npos) << kvtml;
  ASSERT_TRUE(LooksLikeKvtml(kvtml));
  const ImportReport back = ImportCards(ReadKvtml(kvtml), {}, page, "L.kvtml");
  EXPECT_TRUE(back.writable) << (back.problems.empty() ? back.failure : back.problems[0]);
  // Comparing bytes also proves that the order, the second alternate of chat and the missing
  // alternate of seul come through.
  EXPECT_EQ(back.listBytes, list);
}

}  // namespace
}  // namespace travo
