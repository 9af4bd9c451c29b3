/*
 * Checks the sort of the word list, in which an entry starting with ^ is an alternate of the main
 * word before it and has to move with it. Each test stores entries, sets the count, sorts, and
 * compares what it reads back with the expected order. The sort changes sys.words in place and
 * clears listNeedsSort when it has run, so that flag also tells when a sort was refused for lack
 * of table space.
 */
#include "travo/lists/sort_word_list.h"

#include "support/screen_fixture.h"

namespace travo {
namespace {

using Words = std::vector<std::string>;

using testing::ScreenTest;

class SortWordListTest : public ScreenTest {
 protected:
  // Reads entries 1 to Count() without their trailing blanks. For an all-blank entry
  // find_last_not_of gives npos, and npos + 1 wraps to 0, which makes it an empty string.
  std::vector<std::string> Listed() const {
    std::vector<std::string> words;
    for (int i = 1; i <= sys.words.Count(); ++i) {
      std::string entry = sys.words.Entry(i);
      words.push_back(entry.substr(0, entry.find_last_not_of(' ') + 1));
    }
    return words;
  }
};

TEST_F(SortWordListTest, SortsPairsInByteOrder) {
  struct Case {
    const char* name;
    std::initializer_list<std::string> before;
    Words after;
  };
  // Order is by unsigned byte value: C (67) comes before a (97), and \x82 (130) after z (122). Of
  // equal mains, the one with no alternate comes first, then the one with ^a, then the one with
  // ^b. Alternates with no main word before them are removed, so that list gets shorter.
  const Case cases[] = {
      {"capitals first, pairs kept",
       {"dog", "^chien", "Cat", "^chat", "ant"},
       {"Cat", "^chat", "ant", "dog", "^chien"}},
      {"a blank sorts before letters", {"CATS", "CAT"}, {"CAT", "CATS"}},
      {"equal mains by their alternates", {"x", "^b", "x", "^a", "x"}, {"x", "x", "^a", "x", "^b"}},
      {"empty entries first", {"b", "", "a"}, {"", "a", "b"}},
      {"code page letters after z",
       {"\x82"
        "cole",
        "zebra"},
       {"zebra",
        "\x82"
        "cole"}},
      {"every alternate moves with its word",
       {"NEXT", "MAIN", "^A1", "^A2", "^A3"},
       {"MAIN", "^A1", "^A2", "^A3", "NEXT"}},
      {"a list in order stays whole",
       {"MAIN", "^A1", "^A2", "^A3", "NEXT"},
       {"MAIN", "^A1", "^A2", "^A3", "NEXT"}},
      {"an empty entry keeps its alternates", {"b", "", "^x", "^y", "a"}, {"", "^x", "^y", "a", "b"}},
      {"alternates before the first word are dropped",
       {"^orphan", "^too", "b", "^x", "^second", "a"},
       {"a", "b", "^x", "^second"}},
  };
  for (const auto& c : cases) {
    LoadWords(c.before);
    // Set by hand, so the false expected below is the sort's doing, also for a list that was
    // already in order.
    sys.state.listNeedsSort = true;
    SortWordList(sys);
    EXPECT_EQ(Listed(), c.after) << c.name;
    EXPECT_FALSE(sys.state.listNeedsSort) << c.name;
  }
}

// Pairs that are equal down to their first alternate keep the order they had,
// with the further alternates each brought along.
TEST_F(SortWordListTest, EqualPairsKeepTheirOrderAndTheirOtherAlternates) {
  const char* mains[] = {"c", "a", "b"};
  Words before;
  for (int i = 0; i < 60; ++i) {
    before.push_back(mains[i % 3]);
    before.push_back("^same");
    // The number marks the group: group 0 is c with ^100, group 1 is a with ^101, group 2 is b
    // with ^102, and so on for 60 groups.
    before.push_back("^" + std::to_string(100 + i));
  }
  for (std::size_t i = 0; i < before.size(); ++i) sys.words.Store(static_cast<int>(i) + 1, before[i]);
  sys.words.SetCount(static_cast<int>(before.size()));
  SortWordList(sys);
  Words after;
  for (const char* main : {"a", "b", "c"}) {
    for (int i = 0; i < 60; ++i) {
      // Element 3 * i is the main word of group i. Walking the groups in their old order for each
      // main gives the stable result: ^101, ^104 and so on up to ^158 under a.
      if (before[static_cast<std::size_t>(i) * 3] != main) continue;
      after.insert(after.end(), {main, "^same", "^" + std::to_string(100 + i)});
    }
  }
  EXPECT_EQ(Listed(), after);
}

TEST_F(SortWordListTest, AnOldAlternateAboveTheListIsNotTakenIn) {
  LoadWords({"b", "a", "^old"});
  // Entry 3 stays stored above the count. It looks like an alternate of a, but the sort must stop
  // at the count and leave it in place.
  sys.words.SetCount(2);
  SortWordList(sys);
  EXPECT_EQ(Listed(), (Words{"a", "b"}));
  EXPECT_EQ(sys.words.Entry(3).substr(0, 4), "^old");
}

TEST_F(SortWordListTest, DoesNothingWhenTheKeysDoNotFitTheTableSpace) {
  std::vector<std::string> names;
  // W300 down to W101, the reverse of sorted order; all have three digits, so byte order is number
  // order.
  for (int i = 200; i >= 1; --i) names.push_back("W" + std::to_string(i + 100));
  auto load = [&] {
    for (int i = 0; i < 200; ++i) sys.words.Store(i + 1, names[static_cast<std::size_t>(i)]);
    sys.words.SetCount(200);
    sys.state.listNeedsSort = true;
  };
  // 200 keys of 32 bytes less 5000 is 1400.
  load();
  // One byte too few: the sort leaves both the flag and the order alone, while 1400 is just
  // enough.
  vp.SetFreeTableSpace(1399);
  SortWordList(sys);
  EXPECT_TRUE(sys.state.listNeedsSort);
  EXPECT_EQ(Listed().front(), "W300");
  load();
  vp.SetFreeTableSpace(1400);
  SortWordList(sys);
  EXPECT_FALSE(sys.state.listNeedsSort);
  EXPECT_EQ(Listed().front(), "W101");
  EXPECT_EQ(Listed().back(), "W300");
}

}  // namespace
}  // namespace travo
