/*
 * Checks how word lists are read from and written to disk, where each entry ends with a \x01 byte
 * and an alternate starts with ^. Most tests write raw bytes, clear the list, load the file and
 * compare the stored entries; the writing tests fill the list first and compare the bytes.
 * Clearing matters, since words left from an earlier load could hide a failed one. The limits are
 * covered too: the size of the blocks read, the capacity, the word size, files of a terabyte and
 * drives that are not ready.
 */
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
    return Entries(Read("TEST.LST", wordSize));
  }
  // Drops the left-out flag for tests that look only at the number of entries loaded.
  int Read(std::string_view path, int wordSize) {
    bool leftOut = false;
    return ReadListFile(sys, path, wordSize, leftOut);
  }
  std::vector<std::string> Entries(int count) const {
    std::vector<std::string> entries;
    for (int i = 1; i <= count; ++i) {
      std::string entry = sys.words.Entry(i);
      // For an entry of nothing but blanks find_last_not_of gives npos, and npos + 1 wraps to 0,
      // so the result is an empty string.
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
  // 6 + 8 + 4 + 6 + 4: each entry's characters, the ^ included, plus one end byte.
  ASSERT_EQ(expected.size(), 28u);
  EXPECT_EQ(ReadFile('C', "PETS.LST"), expected);
  ClearWordList(sys);
  EXPECT_EQ(Entries(Read("PETS.LST", 0)), (Words{"HOUSE", "^MAISON", "CAT", "^CHAT", "DOG"}));
}

// The disk, noting how it is read.
class WatchedFiles : public ForwardingFileSystem {
 public:
  using ForwardingFileSystem::ForwardingFileSystem;
  // Counted so that the test can demand zero: a list must come in through ReadBlocks.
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
  // These words take 16890 bytes, so at 3000 bytes a block the load needs at least six blocks, and
  // all 2000 words must still come out.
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
  // Zeros are ordinary characters, not ends of words. Those before the \x01 near the end form one
  // huge word, stored as its first 16 characters or skipped when a word size is asked for. Zeros
  // after the last \x01 have no end byte and are dropped, so the first case gives just its two
  // entries.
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
    // Not every file system can hold such a file; the test is then skipped, not failed.
    if (!problem.empty()) GTEST_SKIP() << problem;
    ClearWordList(sys);
    EXPECT_EQ(Entries(Read("HUGE.LST", c.wordSize)), c.expected);
  }
}

TEST_F(ListFileTest, StopsAtTheRoundedCapacity) {
  // The capacity is a float and is rounded, so 100.4 takes 100 of the 150 words.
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
  // At word size 4, LONGER is skipped together with its alternate, although ^ALT is itself four
  // characters long. Nothing that fits was left out, but the file does hold more than 100 entries,
  // so the two answers differ.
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
  // Counting from 100 gives every word four characters, W100 to W199, so a load of size 4 takes
  // them all.
  for (int i = 100; i < 200; ++i) full += "W" + std::to_string(i) + "\x01";
  for (const auto& c : cases) {
    WriteFile('C', "FULL.LST", full + c.after);
    ClearWordList(sys);
    // Starts as the opposite of the expected answer, so a load that never sets it fails the check.
    bool leftOut = !c.leftOut;
    EXPECT_EQ(ReadListFile(sys, "FULL.LST", c.wordSize, leftOut), 100) << c.name;
    EXPECT_EQ(leftOut, c.leftOut) << c.name;
    EXPECT_EQ(ListFileHoldsMore(sys, "FULL.LST", 100), c.holdsMore) << c.name;
    // Checked after ListFileHoldsMore, which must not disturb the words already loaded.
    EXPECT_EQ(sys.words.Entry(100).substr(0, 5), "W199 ") << c.name;
  }
  EXPECT_FALSE(ListFileHoldsMore(sys, "NOSUCH.LST", 100));
  // Asking about a missing file does not create it, whereas loading one does.
  EXPECT_FALSE(FileThere('C', "NOSUCH.LST"));
}

TEST_F(ListFileTest, AMissingFileLoadsNothingAndIsCreatedEmpty) {
  ClearWordList(sys);
  EXPECT_EQ(Read("NOSUCH.LST", 0), 0);
  EXPECT_TRUE(FileThere('C', "NOSUCH.LST"));
  EXPECT_EQ(ReadFile('C', "NOSUCH.LST"), "");
  EXPECT_EQ(sys.state.lastError, 53);  // through the handler
  vp.RemoveDrive('B');
  EXPECT_EQ(Read("B:NOSUCH.LST", 0), 0);
  EXPECT_EQ(sys.state.lastError, 71);
}

TEST_F(ListFileTest, WritingSkipsEmptyEntriesAndTrailingBlanks) {
  // An entry whose first character is a blank or a zero counts as empty, so " LEADING" is skipped
  // whole, not trimmed. The explicit length 2 is needed because the literal would otherwise end at
  // its zero.
  LoadWords({"ONE   ", "^UN", "", "TWO", " LEADING", std::string("\0X", 2), "   ", "THREE"});
  ASSERT_EQ(WriteListFile(sys, "SKIP.LST"), 0);
  EXPECT_EQ(ReadFile('C', "SKIP.LST"), "ONE\x01^UN\x01TWO\x01THREE\x01");
  ClearWordList(sys);
  EXPECT_EQ(Entries(Read("SKIP.LST", 0)), (Words{"ONE", "^UN", "TWO", "THREE"}));
}

TEST_F(ListFileTest, WritingAnEmptyListGivesAnEmptyFileAndOnlyEntriesUpToWordCount) {
  WriteFile('C', "OLD.LST", "OLD\x01");
  sys.words.SetCount(0);
  ASSERT_EQ(WriteListFile(sys, "OLD.LST"), 0);
  EXPECT_TRUE(FileThere('C', "OLD.LST"));
  EXPECT_EQ(ReadFile('C', "OLD.LST"), "");
  LoadWords({"KEEP", "BEYOND"});
  // BEYOND is still stored after this; only the count keeps it out of the file.
  sys.words.SetCount(1);
  ASSERT_EQ(WriteListFile(sys, "OLD.LST"), 0);
  EXPECT_EQ(ReadFile('C', "OLD.LST"), "KEEP\x01");
}

TEST_F(ListFileTest, WritingToADriveThatIsNotReadyReportsIt) {
  LoadWords({"WORD"});
  vp.RemoveDrive('B');
  // Writing hands the error back as its result, while a failed load gives 0 and leaves the number
  // in lastError.
  EXPECT_EQ(WriteListFile(sys, "B:WORDS.LST"), error::kDiskNotReady);
}

}  // namespace
}  // namespace travo
