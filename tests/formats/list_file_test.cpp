#include "formats/list_file.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "formats/trim.h"

namespace travo {
namespace {

using namespace std::string_literals;
using Words = std::vector<std::string>;

// The entries a load stores from `bytes`, trailing blanks removed.
Words Load(std::string_view bytes, int wordSize = 0) {
  Words words;
  for (const StoredListEntry& entry : ReadListFileBytes(bytes, wordSize)) {
    words.emplace_back(TrimTrailingBlanks(entry.text));
  }
  return words;
}

TEST(ListFileReaderTest, ReadsRecordsUnderTheWordSizeFilterAndTheKeepRule) {
  struct Case {
    const char* name;
    std::string bytes;
    int wordSize;
    Words expected;
  };
  const std::string pets = std::string(
      "HOUSE\x01^MAISON\x01"
      "CAT\x01^CHAT\x01");
  const Case cases[] = {
      {"empty file", "", 0, {}},
      {"no separator", "HOUSE", 0, {}},
      {"last record without separator",
       "A\x01"
       "B",
       0,
       {"A"}},
      {"size 5 keeps HOUSE with its alternate", pets, 5, {"HOUSE", "^MAISON"}},
      {"size 3 drops HOUSE with its alternate", pets, 3, {"CAT", "^CHAT"}},
      {"size 0 loads all", pets, 0, {"HOUSE", "^MAISON", "CAT", "^CHAT"}},
      {"leading alternate is dropped",
       "^X\x01"
       "A\x01^B\x01",
       0,
       {"A", "^B"}},
      {"every alternate after a kept main", "A\x01^B\x01^C\x01", 0, {"A", "^B", "^C"}},
      {"empty record keeps the keep flag", "A\x01\x01^B\x01", 0, {"A", "^B"}},
      {"blank record keeps the keep flag", "A\x01   \x01^B\x01", 0, {"A", "^B"}},
      {"blank record after a dropped main",
       "AB\x01 \x01^X\x01"
       "C\x01",
       1,
       {"C"}},
      {"20 bytes are cut to 16", std::string(20, 'W') + "\x01", 0, {std::string(16, 'W')}},
      {"20 bytes never match a size", std::string(16, 'W') + "WWWW\x01", 16, {}},
      {"length counts trailing blanks",
       "AB  \x01"
       "CD\x01",
       4,
       {"AB"}},
      {"leading blanks are kept", " AB\x01", 0, {" AB"}},
      {"a zero byte is a word", std::string("\0\x01^Z\x01", 5), 0, {std::string("\0", 1), "^Z"}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Load(c.bytes, c.wordSize), c.expected) << c.name;
  }
}

TEST(ListFileReaderTest, CountsTheAlternatesItDropsForWantOfAWord) {
  struct Case {
    const char* name;
    std::string bytes;
    int wordSize;
    int dropped;
  };
  const Case cases[] = {
      {"none", "A\x01^B\x01", 0, 0},
      {"before the first word, blank records between",
       "^X\x01 \x01^Y\x01"
       "A\x01^B\x01",
       0, 2},
      {"after a word of another size",
       "AB\x01^X\x01"
       "C\x01^Y\x01",
       1, 1},
      {"a bare caret",
       "^\x01"
       "A\x01",
       0, 1},
  };
  for (const auto& c : cases) {
    ListFileReader reader(c.wordSize, 10, nullptr);
    reader.Take(c.bytes);
    EXPECT_EQ(reader.DroppedAlternates(), c.dropped) << c.name;
  }
}

TEST(ListFileReaderTest, RecordsStraddlingTheBlockBoundaryAreReadWhole) {
  // The filler record ends at byte 2998, so the next record runs from 2999 across 3000.
  const std::string filler = std::string(2997, 'X') + "\x01";
  EXPECT_EQ(Load(filler + "HELLO\x01"
                          "WORLD\x01"),
            (Words{std::string(16, 'X'), "HELLO", "WORLD"}));
  EXPECT_EQ(Load(filler + "HELLO\x01^SALUT\x01", 5), (Words{"HELLO", "^SALUT"}));
  // An alternate straddling the boundary after a dropped main is dropped alone.
  EXPECT_EQ(Load(filler + "^SALUT\x01"
                          "WORLD\x01",
                 5),
            (Words{"WORLD"}));
  // A separator exactly at byte 3000 and at byte 3001.
  EXPECT_EQ(Load(std::string(2999, 'Y') + "\x01"
                                          "AB\x01",
                 2),
            (Words{"AB"}));
  EXPECT_EQ(Load(std::string(3000, 'Y') + "\x01"
                                          "AB\x01",
                 2),
            (Words{"AB"}));
}

TEST(ListFileReaderTest, ARecordLongerThanABlockKeepsItsOwnFirstBytes) {
  EXPECT_EQ(Load("START" + std::string(7000, 'Y') +
                 "\x01"
                 "Z\x01"),
            (Words{"STARTYYYYYYYYYYY", "Z"}));
}

// Of a record that runs over blocks only its start is kept; these are what the
// rest of it can still decide.
TEST(ListFileReaderTest, ARecordLongerThanABlockIsJudgedByAllOfIt) {
  struct Case {
    const char* name;
    std::string bytes;
    int wordSize;
    Words expected;
  };
  const std::string blanks(7000, ' ');
  const Case cases[] = {
      {"a letter far behind blanks makes a word", blanks + "X\x01^A\x01", 0, {"", "^A"}},
      {"blanks to the end are no word", blanks + "\x01^A\x01", 0, {}},
      {"never one of the word sizes", std::string(7000, 'W') + "\x01", 16, {}},
      {"sixteen bytes and blanks are longer than sixteen", std::string(16, 'W') + blanks + "\x01", 16, {}},
      {"an alternate longer than a block",
       "A\x01^" + std::string(7000, 'B') + "\x01",
       0,
       {"A", "^" + std::string(15, 'B')}},
      {"a dropped main drops its long alternate",
       "AB\x01^" + std::string(7000, 'B') +
           "\x01"
           "C\x01",
       1,
       {"C"}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Load(c.bytes, c.wordSize), c.expected) << c.name;
  }
}

// The trainer's blocks are one cut among many: every cut gives the same list,
// also when a run of zeros stands for part of the file.
TEST(ListFileReaderTest, GivesTheSameEntriesWhereverTheBlocksAreCut) {
  const std::string bytes = std::string("HOUSE\x01^MAISON\x01  \x01") + std::string(40, ' ') + "Q\x01^" +
                            std::string(20, 'B') + "\x01" + std::string(3, '\0') + "Z\x01^\x01TAIL";
  for (const int wordSize : {0, 1, 5}) {
    const std::vector<StoredListEntry> whole = ReadListFileBytes(bytes, wordSize);
    for (std::size_t cut = 1; cut < bytes.size(); ++cut) {
      Words seen;
      ListFileReader reader(wordSize, 100,
                            [&](const ListFileEntry& entry) { seen.emplace_back(entry.text); });
      for (std::size_t start = 0; start < bytes.size(); start += cut) {
        const std::string_view block = std::string_view(bytes).substr(start, cut);
        // A block of zeros arrives as a count of them, as a sparse file gives it.
        if (block.find_first_not_of('\0') == std::string_view::npos) {
          reader.Take({}, block.size());
        } else {
          reader.Take(block);
        }
      }
      ASSERT_EQ(seen.size(), whole.size()) << "cut " << cut << ", size " << wordSize;
      for (std::size_t i = 0; i < seen.size(); ++i) {
        EXPECT_EQ(seen[i], whole[i].text) << "cut " << cut << ", size " << wordSize << ", entry " << i;
      }
    }
  }
}

TEST(ListFileReaderTest, StopsAtTheCapacityAndTellsWhetherMoreWasToStore) {
  struct Case {
    const char* name;
    std::string bytes;
    int stored;
    bool leftOut;
  };
  const Case cases[] = {
      {"exactly full", "A\x01^B\x01", 2, false},
      {"only skipped records after", "A\x01^B\x01\x01   \x01TAIL", 2, false},
      {"another word",
       "A\x01^B\x01"
       "C\x01",
       2, true},
      {"another alternate", "A\x01^B\x01^C\x01", 2, true},
  };
  for (const auto& c : cases) {
    int seen = 0;
    ListFileReader reader(0, 2, [&](const ListFileEntry&) { ++seen; });
    EXPECT_EQ(reader.Take(c.bytes), !c.leftOut) << c.name;
    EXPECT_EQ(reader.Stored(), c.stored) << c.name;
    EXPECT_EQ(seen, c.stored) << c.name;
    EXPECT_EQ(reader.LeftOut(), c.leftOut) << c.name;
  }
  ListFileReader counter(0, 1, nullptr);
  EXPECT_FALSE(
      counter.Take("A\x01"
                   "B\x01"));
  EXPECT_TRUE(counter.LeftOut());
}

// What a converter needs of each stored entry: whether Save List writes it back.
TEST(ListFileReaderTest, MarksTheEntriesSaveListWouldWriteBack) {
  const std::vector<StoredListEntry> entries =
      ReadListFileBytes(("CAT\x01^CHAT\x01  LEAD\x01^X\x01\0Z\x01^Y\x01"
                         "DOG   \x01^CHIEN\x01"s));
  const std::vector<std::pair<std::string, bool>> expected = {
      {"CAT", true}, {"^CHAT", true},  {"  LEAD", false}, {"^X", false}, {std::string("\0Z", 2), false},
      {"^Y", false}, {"DOG   ", true}, {"^CHIEN", true},
  };
  ASSERT_EQ(entries.size(), expected.size());
  for (std::size_t i = 0; i < entries.size(); ++i) {
    EXPECT_EQ(entries[i].text, expected[i].first) << i;
    EXPECT_EQ(entries[i].saved, expected[i].second) << i;
  }
}

std::string Written(std::initializer_list<std::string> entries) {
  ListFileWriter writer;
  for (const std::string& entry : entries) writer.Add(entry);
  return writer.Bytes();
}

TEST(ListFileWriterTest, WritesTheFiveEntryExampleAsTwentyEightBytes) {
  const std::string bytes = Written({"HOUSE           ", "^MAISON", "CAT", "^CHAT", "DOG"});
  EXPECT_EQ(bytes, std::string("HOUSE\x01^MAISON\x01"
                               "CAT\x01^CHAT\x01"
                               "DOG\x01"));
  EXPECT_EQ(bytes.size(), 28u);
  EXPECT_EQ(Load(bytes), (Words{"HOUSE", "^MAISON", "CAT", "^CHAT", "DOG"}));
  EXPECT_EQ(Written({}), "");
}

TEST(ListFileWriterTest, WritesAnEntryOnlyWhenItAndTheWordItBelongsToAreWords) {
  struct Case {
    const char* name;
    std::initializer_list<std::string> entries;
    std::string file;
  };
  const Case cases[] = {
      {"empty entries and trailing blanks",
       {"ONE   ", "^UN", "", "TWO", "   ", "THREE"},
       "ONE\x01^UN\x01TWO\x01THREE\x01"},
      {"left out with a word that begins with blanks",
       {"CAT", "^CHAT", "  LEAD", "^X", "DOG"},
       "CAT\x01^CHAT\x01"
       "DOG\x01"},
      {"every alternate of an empty entry",
       {"A", "^1", "", "^X", "^Y", "B", "^2"},
       "A\x01^1\x01"
       "B\x01^2\x01"},
      {"and of an entry that begins with a byte 0",
       {"A", std::string("\0Z", 2), "^X", "B"},
       "A\x01"
       "B\x01"},
      {"all alternates of a word that is written",
       {"A", "^1", "^2", "^3", "B"},
       "A\x01^1\x01^2\x01^3\x01"
       "B\x01"},
      {"one before any word belongs to none and stays",
       {"^O", "A", "^1"},
       "^O\x01"
       "A\x01^1\x01"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Written(c.entries), c.file) << c.name;
  }
}

}  // namespace
}  // namespace travo
