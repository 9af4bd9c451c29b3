#include "travo/lists/word_list_file.h"

#include <algorithm>
#include <vector>

#include "platform/forwarding_file_system.h"
#include "support/screen_fixture.h"
#include "support/sparse_file.h"

namespace travo {
namespace {

using testing::ScreenTest;

class ListFileTest : public ScreenTest {
 protected:
  // Reads `bytes` as a list file and gives the entries stored, trailing blanks removed.
  std::vector<std::string> Load(const std::string& bytes, int wordSize = 0) {
    WriteFile('C', "TEST.LST", bytes);
    ClearWordList(sys);
    int count = ReadListFile(sys, "TEST.LST", wordSize);
    return Entries(count);
  }
  std::vector<std::string> Entries(int count) const {
    std::vector<std::string> entries;
    for (int i = 1; i <= count; ++i) {
      std::string entry = sys.words.Entry(i);
      entries.push_back(entry.substr(0, entry.find_last_not_of(' ') + 1));
    }
    return entries;
  }
};

using Words = std::vector<std::string>;

TEST_F(ListFileTest, WritesTheFiveEntryExampleAsTwentyEightBytesAndReadsItBack) {
  LoadWords({"HOUSE", "^MAISON", "CAT", "^CHAT", "DOG"});
  ASSERT_EQ(WriteListFile(sys, "PETS.LST"), 0);
  const std::string expected =
      "HOUSE\x01^MAISON\x01"
      "CAT\x01^CHAT\x01"
      "DOG\x01";
  ASSERT_EQ(expected.size(), 28u);
  EXPECT_EQ(ReadFile('C', "PETS.LST"), expected);
  ClearWordList(sys);
  EXPECT_EQ(Entries(ReadListFile(sys, "PETS.LST", 0)), (Words{"HOUSE", "^MAISON", "CAT", "^CHAT", "DOG"}));
}

TEST_F(ListFileTest, ReadsRecordsUnderTheWordSizeFilterAndTheKeepRule) {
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

TEST_F(ListFileTest, RecordsStraddlingTheBlockBoundaryAreReadWhole) {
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

TEST_F(ListFileTest, ARecordLongerThanABlockKeepsItsOwnFirstBytes) {
  EXPECT_EQ(Load("START" + std::string(7000, 'Y') +
                 "\x01"
                 "Z\x01"),
            (Words{"STARTYYYYYYYYYYY", "Z"}));
}

// Of a record that runs over blocks only its start is kept; these are what the
// rest of it can still decide.
TEST_F(ListFileTest, ARecordLongerThanABlockIsJudgedByAllOfIt) {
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

// The disk, noting how it is read.
class WatchedFiles : public ForwardingFileSystem {
 public:
  using ForwardingFileSystem::ForwardingFileSystem;
  int ReadFile(std::string_view path, std::string& bytes) override {
    ++wholeReads;
    return ForwardingFileSystem::ReadFile(path, bytes);
  }
  int ReadBlocks(std::string_view path, std::size_t blockLength, const BlockReader& take) override {
    longestBlock = std::max(longestBlock, blockLength);
    return ForwardingFileSystem::ReadBlocks(path, blockLength, take);
  }

  int wholeReads = 0;
  std::size_t longestBlock = 0;
};

TEST_F(ListFileTest, IsReadInBlocksOfAtMost3000BytesNeverWhole) {
  WatchedFiles watched(vp.Disk());
  vp.UseFileSystem(&watched);
  std::string bytes;
  for (int i = 0; i < 2000; ++i) bytes += "WORD" + std::to_string(i) + "\x01";
  EXPECT_EQ(Load(bytes).size(), 2000u);
  EXPECT_EQ(watched.wholeReads, 0);
  EXPECT_GT(watched.longestBlock, 0u);
  EXPECT_LE(watched.longestBlock, 3000u);
}

TEST_F(ListFileTest, ASparseTerabyteLoadsWhatItHolds) {
  struct Case {
    const char* name;
    std::vector<std::pair<std::uint64_t, std::string>> pieces;
    int wordSize;
    Words expected;
  };
  const std::uint64_t end = testing::kTerabyte;
  const Case cases[] = {
      {"a list, then nothing", {{0, "HOUSE\x01^MAISON\x01"}}, 0, {"HOUSE", "^MAISON"}},
      {"nothing at all", {}, 0, {}},
      {"a terabyte of zeros is one word", {{end - 6, "\x01WORD\x01"}}, 0, {std::string(16, '\0'), "WORD"}},
      {"which no word size takes", {{end - 6, "\x01WORD\x01"}}, 4, {"WORD"}},
      {"words at both ends",
       {{0, "A\x01"},
        {end - 3,
         "\x01"
         "B\x01"}},
       1,
       {"A", "B"}},
  };
  const std::string path = (vp.DriveFolder('C') / "HUGE.LST").string();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string problem = testing::MakeSparseFile(path, end, c.pieces);
    if (!problem.empty()) GTEST_SKIP() << problem;
    ClearWordList(sys);
    EXPECT_EQ(Entries(ReadListFile(sys, "HUGE.LST", c.wordSize)), c.expected);
  }
}

TEST_F(ListFileTest, StopsAtTheRoundedCapacity) {
  sys.state.wordCapacity = 100.4f;
  std::string bytes;
  for (int i = 1; i <= 150; ++i) bytes += "W" + std::to_string(i) + "\x01";
  Words loaded = Load(bytes);
  ASSERT_EQ(loaded.size(), 100u);
  EXPECT_EQ(loaded.back(), "W100");
  EXPECT_EQ(sys.words.HighestIndex(), 100);
}

TEST_F(ListFileTest, TellsWhetherTheFileHeldMoreThanTheListTakes) {
  struct Case {
    const char* name;
    std::string after;  // what follows the 100 words that fill the list
    int wordSize;
    bool leftOut;    // by this load
    bool holdsMore;  // by a load of every length
  };
  const Case cases[] = {
      {"nothing", "", 0, false, false},
      {"another word", "MORE\x01", 0, true, true},
      {"an alternate of the last word", "^ALT\x01", 0, true, true},
      {"only what a load skips", "\x01   \x01TAIL", 0, false, false},
      {"a word of another size", "LONGER\x01^ALT\x01", 4, false, true},
      {"a word of the size, after others", "LONGER\x01^ALT\x01MORE\x01", 4, true, true},
  };
  sys.state.wordCapacity = 100;
  std::string full;
  for (int i = 100; i < 200; ++i) full += "W" + std::to_string(i) + "\x01";
  for (const auto& c : cases) {
    WriteFile('C', "FULL.LST", full + c.after);
    ClearWordList(sys);
    bool leftOut = !c.leftOut;
    EXPECT_EQ(ReadListFile(sys, "FULL.LST", c.wordSize, leftOut), 100) << c.name;
    EXPECT_EQ(leftOut, c.leftOut) << c.name;
    EXPECT_EQ(ListFileHoldsMore(sys, "FULL.LST", 100), c.holdsMore) << c.name;
    EXPECT_EQ(sys.words.Entry(100).substr(0, 5), "W199 ") << c.name;
  }
  EXPECT_FALSE(ListFileHoldsMore(sys, "NOSUCH.LST", 100));
  EXPECT_FALSE(FileThere('C', "NOSUCH.LST"));
}

TEST_F(ListFileTest, AMissingFileLoadsNothingAndIsCreatedEmpty) {
  ClearWordList(sys);
  EXPECT_EQ(ReadListFile(sys, "NOSUCH.LST", 0), 0);
  EXPECT_TRUE(FileThere('C', "NOSUCH.LST"));
  EXPECT_EQ(ReadFile('C', "NOSUCH.LST"), "");
  EXPECT_EQ(sys.state.lastError, 0);
  vp.RemoveDrive('B');
  EXPECT_EQ(ReadListFile(sys, "B:NOSUCH.LST", 0), 0);
  EXPECT_EQ(sys.state.lastError, 0);
}

TEST_F(ListFileTest, WritingSkipsEmptyEntriesAndTrailingBlanks) {
  LoadWords({"ONE   ", "^UN", "", "TWO", " LEADING", std::string("\0X", 2), "   ", "THREE"});
  ASSERT_EQ(WriteListFile(sys, "SKIP.LST"), 0);
  EXPECT_EQ(ReadFile('C', "SKIP.LST"), "ONE\x01^UN\x01TWO\x01THREE\x01");
  ClearWordList(sys);
  EXPECT_EQ(Entries(ReadListFile(sys, "SKIP.LST", 0)), (Words{"ONE", "^UN", "TWO", "THREE"}));
}

TEST_F(ListFileTest, AnAlternateIsWrittenOnlyWithItsOwnWord) {
  struct Case {
    const char* name;
    std::initializer_list<std::string> entries;
    std::string file;
  };
  const Case cases[] = {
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
    LoadWords(c.entries);
    ASSERT_EQ(WriteListFile(sys, "ALT.LST"), 0) << c.name;
    EXPECT_EQ(ReadFile('C', "ALT.LST"), c.file) << c.name;
  }
}

TEST_F(ListFileTest, WritingAnEmptyListGivesAnEmptyFileAndOnlyEntriesUpToWordCount) {
  WriteFile('C', "OLD.LST", "OLD\x01");
  sys.state.wordCount = 0;
  ASSERT_EQ(WriteListFile(sys, "OLD.LST"), 0);
  EXPECT_TRUE(FileThere('C', "OLD.LST"));
  EXPECT_EQ(ReadFile('C', "OLD.LST"), "");
  LoadWords({"KEEP", "BEYOND"});
  sys.state.wordCount = 1;
  ASSERT_EQ(WriteListFile(sys, "OLD.LST"), 0);
  EXPECT_EQ(ReadFile('C', "OLD.LST"), "KEEP\x01");
}

TEST_F(ListFileTest, WritingToADriveThatIsNotReadyReportsIt) {
  LoadWords({"WORD"});
  vp.RemoveDrive('B');
  EXPECT_EQ(WriteListFile(sys, "B:WORDS.LST"), error::kDiskNotReady);
}

}  // namespace
}  // namespace travo
