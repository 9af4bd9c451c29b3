/*
 * Checks the bundled sample files first as raw bytes, then through the trainer's own list code.
 * The byte checks split a list at its \x01 marks and test record shape, word lengths and the key
 * file's cover of the French letters. The others copy the lists to the fixture's drive C, where
 * they are read, written, picked, edited, saved and reloaded. Scripted keys are queued before the
 * Run call that uses them, and sys carries its words and settings from one step to the next.
 */
#include <algorithm>
#include <fstream>
#include <iterator>
#include <set>

#include "formats/field_reader.h"
#include "support/screen_fixture.h"
#include "travo/lists/list_editor.h"
#include "travo/lists/load_list.h"
#include "travo/lists/word_list_file.h"

namespace travo {
namespace {

using testing::ScreenTest;

std::string SampleBytes(const std::string& name) {
  std::ifstream in(std::string(TRAVO_SOURCE_DIR) + "/samples/" + name, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// Only text closed by \x01 becomes a record: "A\x01B" gives just "A", so a caller that cares about
// a cut-off end must check the last byte itself. Two marks in a row give an empty record.
std::vector<std::string> Records(const std::string& bytes) {
  std::vector<std::string> records;
  std::size_t start = 0;
  for (std::size_t cut = bytes.find('\x01'); cut != std::string::npos; cut = bytes.find('\x01', start)) {
    records.push_back(bytes.substr(start, cut - start));
    start = cut + 1;
  }
  return records;
}

class SamplesTest : public ScreenTest {};

TEST_F(SamplesTest, EveryBundledListIsAWellFormedListOfFortyPairsOrMore) {
  for (const char* name : {"FRENCH.LST", "STATES.LST", "SPELLING.LST"}) {
    const std::string bytes = SampleBytes(name);
    ASSERT_FALSE(bytes.empty()) << name;
    EXPECT_EQ(bytes.back(), '\x01') << name;
    const std::vector<std::string> records = Records(bytes);
    int mains = 0;
    // True only straight after a main word, so an alternate at the start of the list or a second
    // one in a row fails. A main without an alternate passes.
    bool afterMain = false;
    for (const std::string& record : records) {
      ASSERT_FALSE(record.empty()) << name;
      // The caret counts towards the 16, which leaves an alternate 15 characters of its own.
      EXPECT_LE(record.size(), 16u) << name << ": " << record;
      EXPECT_NE(record.front(), ' ') << name << ": " << record;
      EXPECT_NE(record.back(), ' ') << name << ": " << record;
      if (record.front() == '^') {
        EXPECT_TRUE(afterMain) << name << ": " << record;
        afterMain = false;
      } else {
        ++mains;
        afterMain = true;
      }
    }
    EXPECT_GE(mains, 40) << name;

    WriteFile('C', name, bytes);
    // sys is shared by all rounds of the loop, so the words of the previous list are cleared
    // before the next is read.
    ClearWordList(sys);
    bool leftOut = false;
    const int count = ReadListFile(sys, name, 0, leftOut);
    EXPECT_EQ(count, static_cast<int>(records.size())) << name;
    sys.words.SetCount(count);
    ASSERT_EQ(WriteListFile(sys, std::string("COPY") + name), 0);
    EXPECT_EQ(ReadFile('C', std::string("COPY") + name), bytes) << name;
  }
}

TEST_F(SamplesTest, SpellingWordsRunFromThreeToSixteenLetters) {
  std::set<std::size_t> lengths;
  for (const std::string& record : Records(SampleBytes("SPELLING.LST"))) {
    if (record.front() != '^') lengths.insert(record.size());
  }
  // The set is ordered, so its first element is the shortest length. The upper limit of 16 is
  // checked by the well-formedness test.
  for (std::size_t length : {3u, 5u, 8u, 12u, 16u}) EXPECT_EQ(lengths.count(length), 1u) << length;
  EXPECT_EQ(*lengths.begin(), 3u);
}

TEST_F(SamplesTest, TheFrenchKeysTypeEveryAccentedLetterOfTheFrenchList) {
  const std::string keyFile = SampleBytes("FRENCH.ALT");
  FieldReader reader(keyFile);
  std::set<int> typed;
  std::set<int> scans;
  int pairs = 0;
  double scan = 0;
  double code = 0;
  while (!reader.AtEnd()) {
    ASSERT_EQ(reader.ReadNumber(scan), FieldReader::Result::kRead);
    // The key file is a run of scan and code pairs; an odd number of values fails here.
    ASSERT_EQ(reader.ReadNumber(code), FieldReader::Result::kRead);
    ++pairs;
    // A scan code may appear once only, while two keys may type the same character.
    EXPECT_TRUE(scans.insert(static_cast<int>(scan)).second) << scan;
    EXPECT_GE(code, 128);
    EXPECT_LE(code, 255);
    typed.insert(static_cast<int>(code));
  }
  EXPECT_LE(pairs, 20);
  // Alt-C and Alt-M open the colour editor and the memory window.
  EXPECT_EQ(scans.count(46), 0u);
  EXPECT_EQ(scans.count(50), 0u);
  int accented = 0;
  for (char c : SampleBytes("FRENCH.LST")) {
    // Where char is signed, byte 0x82 would be -126 and be skipped as below 128; through unsigned
    // char it is 130.
    const int byte = static_cast<unsigned char>(c);
    if (byte < 128) continue;
    ++accented;
    EXPECT_EQ(typed.count(byte), 1u) << byte;
  }
  // Keeps the loop above from passing on a list that is empty or holds no accented letters.
  EXPECT_GE(accented, 40);
}

TEST_F(SamplesTest, ASampleLoadsEditsSortsSavesAndReloads) {
  for (const char* name : {"FRENCH.LST", "STATES.LST", "SPELLING.LST"})
    WriteFile('C', name, SampleBytes(name));
  auto listed = [&] {
    std::vector<std::string> words;
    for (int i = 1; i <= sys.words.Count(); ++i) {
      // Trailing blanks are cut off. For an all-blank entry find_last_not_of gives npos, and npos
      // + 1 wraps to 0, so the result is empty.
      std::string entry = sys.words.Entry(i);
      words.push_back(entry.substr(0, entry.find_last_not_of(' ') + 1));
    }
    return words;
  };
  // The picker shows FRENCH, SPELLING, STATES.
  vp.Press(keys::Scan(key::kDown));
  vp.Press(keys::Scan(key::kDown));
  vp.Press(keys::kEnter);
  vp.Type("5");
  vp.Press(keys::kEnter);
  Run([&] { LoadList(sys, false); });
  // An answer of 5 is expected to give six entries, since each of the three states comes with its
  // capital.
  EXPECT_EQ(listed(), (std::vector<std::string>{"Idaho", "^Boise", "Maine", "^Augusta", "Texas", "^Austin"}));

  vp.Press(keys::Scan(key::kDown));
  vp.Press(keys::Scan(key::kDown));
  vp.Press(keys::kEnter);
  vp.Press(keys::kEnter);
  Run([&] { LoadList(sys, false); });
  ASSERT_EQ(sys.words.Count(), 100);
  const std::vector<std::string> states = listed();

  sys.state.alphabetize = true;
  vp.Press(keys::Scan(key::kEnd));
  vp.Type("Puerto Rico\r^San Juan\r");
  vp.Press(keys::Scan(key::kF5));
  vp.Type("mystates\r");
  Run([&] { ListEditor(sys); });
  EXPECT_EQ(sys.state.saved.listFileName, "MYSTATES.LST");
  EXPECT_EQ(sys.words.Count(), 102);

  // Emptied first, so that what is listed next can only come from the saved file.
  ClearWordList(sys);
  sys.words.SetCount(0);
  Run([&] { LoadList(sys, true); });
  std::vector<std::string> expected = states;
  // The new pair is expected at the end, so the file keeps the order of entry; sorting is left to
  // the next ListEditor run.
  expected.insert(expected.end(), {"Puerto Rico", "^San Juan"});
  EXPECT_EQ(listed(), expected);
  EXPECT_TRUE(sys.state.listNeedsSort);

  Run([&] { ListEditor(sys); });
  std::vector<std::string> sorted = listed();
  const auto at = std::find(sorted.begin(), sorted.end(), "Puerto Rico");
  ASSERT_NE(at, sorted.end());
  // Entries alternate between state and capital, so two back is the state before, one on is the
  // pair's own capital and two on is the next state.
  EXPECT_EQ(*(at - 2), "Pennsylvania");
  EXPECT_EQ(*(at + 1), "^San Juan");
  EXPECT_EQ(*(at + 2), "Rhode Island");
}

}  // namespace
}  // namespace travo
