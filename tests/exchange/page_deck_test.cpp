/*
 * Exercises the record format that carries a deck of cards to the importer: hand-made decks are
 * read with ReadPageDeck, malformed ones are refused, and decks written by PageDeckText are read
 * back. A deck is a mark, then a head record, then records for field names, left-out notes and
 * cards. Byte 1E ends a record and byte 1F parts its fields. The reader returns the deck, with a
 * failure text when something went wrong, and hands back the kind through its second argument.
 */
#include "exchange/page_deck.h"

#include <gtest/gtest.h>

#include <string>

namespace travo {
namespace {

using namespace std::string_literals;

const std::string kMark = "\x1Etravo page deck 1\x1E";

TEST(PageDeck, CardsNamesAndCountsComeBackAsTheReaderMadeThem) {
  std::string kind;
  // The literals are split after an escape because a hex escape takes in every hex digit that
  // follows it: 1F directly before "fr" would swallow the f. In the head, the 0 is the html flag
  // and the 1 is continuedAlternates.
  const CardDeck deck = ReadPageDeck(kMark +
                                         "deck\x1Fkvtml\x1Fline\x1F"
                                         "0\x1F"
                                         "1\x1E"
                                         "names\x1F"
                                         "fr\x1F"
                                         "en\x1E" +
                                         "left\x1F"
                                         "1 grade left out\x1E"
                                         "card\x1F"
                                         "7\x1F"
                                         "\xC3\xA9t\xC3\xA9\x1F\x1F"
                                         "summer\x1E",
                                     kind);
  EXPECT_EQ(kind, "kvtml");
  EXPECT_EQ(deck.failure, "");
  EXPECT_TRUE(deck.continuedAlternates);
  EXPECT_FALSE(deck.html);
  EXPECT_EQ(deck.fieldNames, (std::vector<std::string>{"fr", "en"}));
  EXPECT_EQ(deck.leftOut, (std::vector<std::string>{"1 grade left out"}));
  ASSERT_EQ(deck.cards.size(), 1U);
  EXPECT_EQ(deck.cards[0].line, 7);
  // Two 1F bytes in a row hold an empty field, which keeps its place so that "summer" stays third.
  EXPECT_EQ(deck.cards[0].fields, (std::vector<std::string>{"\xC3\xA9t\xC3\xA9", "", "summer"}));
}

TEST(PageDeck, ABadlyMadeDeckIsAFailureWithNoCards) {
  // The last two decks have a full head and go wrong in a later record; they are refused as a
  // whole all the same.
  for (const std::string& bytes : {
           kMark,  // no head
           kMark + "deck\x1Fkvtml\x1Fline\x1F"
                   "0\x1F"
                   "0",  // cut short
           kMark + "deck\x1Fsheet\x1Fline\x1F"
                   "0\x1F"
                   "0\x1E",                      // a reader the page has not
           kMark + "deck\x1Fkvtml\x1Fline\x1E",  // a short head
           kMark + "deck\x1F"
                   "cards\x1Fline\x1F"
                   "1\x1F"
                   "0\x1E"
                   "card\x1Fx\x1F"
                   "a\x1E",  // no line number
           kMark + "deck\x1F"
                   "cards\x1Fline\x1F"
                   "1\x1F"
                   "0\x1E"
                   "what\x1E",  // an unknown record
       }) {
    // Starts with a value, so the check below proves that the reader clears it on a refusal.
    std::string kind = "kept";
    const CardDeck deck = ReadPageDeck(bytes, kind);
    EXPECT_EQ(kind, "") << bytes;
    EXPECT_NE(deck.failure, "") << bytes;
    EXPECT_TRUE(deck.cards.empty()) << bytes;
  }
  EXPECT_FALSE(IsPageDeck("chat\tcat\n"));
}

// The page's reader of Anki packages writes what the importer reads back: the
// marks inside a field become spaces, a fault of the command line stays one.
TEST(PageDeck, TheWrittenDeckReadsBackAsItWas) {
  CardDeck written;
  written.where = "note";
  written.html = true;
  written.fieldNames = {"Front", "Back"};
  written.leftOut = {"holds 2 decks, all taken"};
  // Left as they are, the 1F would part "cat" from "puss" and the 1E would end the record early.
  // The cards also differ in length, three fields and one, and neither is padded or cut.
  written.cards = {{3, {"chat", "", "cat\x1Fpuss\x1E"}}, {9, {"<b>seul</b>"}}};
  std::string kind;
  CardDeck read = ReadPageDeck(PageDeckText("anki", written), kind);
  EXPECT_EQ(kind, "anki");
  EXPECT_EQ(read.failure, "");
  EXPECT_TRUE(read.html);
  EXPECT_FALSE(read.continuedAlternates);
  EXPECT_EQ(read.where, "note");
  EXPECT_EQ(read.fieldNames, written.fieldNames);
  EXPECT_EQ(read.leftOut, written.leftOut);
  ASSERT_EQ(read.cards.size(), 2U);
  EXPECT_EQ(read.cards[0].line, 3);
  EXPECT_EQ(read.cards[0].fields, (std::vector<std::string>{"chat", "", "cat puss "}));
  EXPECT_EQ(read.cards[1].line, 9);
  EXPECT_EQ(read.cards[1].fields, (std::vector<std::string>{"<b>seul</b>"}));

  // A well-made deck may itself report a failure. Its kind then comes back, unlike that of a badly
  // made deck, but its cards do not.
  for (const bool usage : {false, true}) {
    CardDeck failed;
    failed.failure = "has no deck \"Spanish\"";
    failed.failureOfUsage = usage;
    failed.cards = {{1, {"never", "sent"}}};
    read = ReadPageDeck(PageDeckText("anki", failed), kind);
    EXPECT_EQ(kind, "anki");
    EXPECT_EQ(read.failure, failed.failure);
    EXPECT_EQ(read.failureOfUsage, usage);
    EXPECT_TRUE(read.cards.empty());
  }
}

}  // namespace
}  // namespace travo
