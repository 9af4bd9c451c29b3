#include "travo/sort_word_list.h"

#include "support/screen_fixture.h"

namespace travo {
namespace {

using Words = std::vector<std::string>;

using testing::ScreenTest;

class SortWordListTest : public ScreenTest {
 protected:
  std::vector<std::string> Listed() const {
    std::vector<std::string> words;
    for (int i = 1; i <= sys.state.wordCount; ++i) {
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
      {"orphan alternates are dropped", {"^orphan", "b", "^x", "^second", "a"}, {"a", "b", "^x"}},
  };
  for (const auto& c : cases) {
    LoadWords(c.before);
    sys.state.listNeedsSort = true;
    SortWordList(sys);
    EXPECT_EQ(Listed(), c.after) << c.name;
    EXPECT_FALSE(sys.state.listNeedsSort) << c.name;
  }
}

TEST_F(SortWordListTest, AnOldAlternateAboveTheListIsNotTakenIn) {
  LoadWords({"b", "a", "^old"});
  sys.state.wordCount = 2;
  SortWordList(sys);
  EXPECT_EQ(Listed(), (Words{"a", "b"}));
  EXPECT_EQ(sys.words.Entry(3).substr(0, 4), "^old");
}

TEST_F(SortWordListTest, DoesNothingWhenTheKeysDoNotFitTheTableSpace) {
  std::vector<std::string> names;
  for (int i = 200; i >= 1; --i) names.push_back("W" + std::to_string(i + 100));
  auto load = [&] {
    for (int i = 0; i < 200; ++i) sys.words.Store(i + 1, names[static_cast<std::size_t>(i)]);
    sys.state.wordCount = 200;
    sys.state.listNeedsSort = true;
  };
  // 200 keys of 32 bytes less 5000 is 1400.
  load();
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
