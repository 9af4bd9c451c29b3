#include "context/word_list.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace travo {
namespace {

std::string Padded(std::string text) {
  text.resize(WordList::kEntryLength, ' ');
  return text;
}

WordList ListOf(const std::vector<std::string>& entries, int count) {
  WordList words;
  words.Create(10);
  int i = 0;
  for (const std::string& entry : entries) words.Store(++i, entry);
  words.SetCount(count);
  return words;
}

TEST(WordListTest, APairIsAMainEntryAndTheFirstAlternateAfterItInTheList) {
  struct Case {
    const char* name;
    std::vector<std::string> entries;
    int count;
    int index;
    std::optional<std::string> alternate;
  };
  const Case cases[] = {
      {"with its alternate", {"HOUSE", "^MAISON", "CAT"}, 3, 1, Padded("^MAISON")},
      {"followed by a main word", {"HOUSE", "^MAISON", "CAT"}, 3, 2, std::nullopt},
      {"the last entry of the list", {"HOUSE", "^MAISON", "CAT"}, 3, 3, std::nullopt},
      {"an alternate above the count is outside the list", {"HOUSE", "^MAISON"}, 1, 1, std::nullopt},
      {"only the first of two alternates", {"A", "^1", "^2"}, 3, 1, Padded("^1")},
      {"a bare ^ is an alternate", {"A", "^"}, 2, 1, Padded("^")},
      {"an alternate past the table", {"A"}, 10, 10, std::nullopt},
  };
  for (const auto& c : cases) {
    const WordList words = ListOf(c.entries, c.count);
    const WordPair pair = words.Pair(c.index);
    EXPECT_EQ(pair.main, words.Entry(c.index)) << c.name;
    EXPECT_EQ(pair.alternate, c.alternate) << c.name;
  }
}

TEST(WordListTest, AnAlternateIsAnEntryThatBeginsWithACaret) {
  const WordList words = ListOf({"HOUSE", "^MAISON", " ^X", "", "^"}, 5);
  const std::vector<bool> expected = {false, false, true, false, false, true, false};
  for (int i = 0; i <= 6; ++i) EXPECT_EQ(words.IsAlternate(i), expected[static_cast<std::size_t>(i)]) << i;
  EXPECT_FALSE(words.IsAlternate(99));
}

TEST(WordListTest, ReCreatingTheListEmptiesItsEntriesAndLeavesTheCountToTheCaller) {
  WordList words = ListOf({"HOUSE", "^MAISON"}, 2);
  words.Create(5);
  EXPECT_EQ(words.Count(), 2);
  EXPECT_EQ(words.Entry(1), Padded(""));
  EXPECT_EQ(words.HighestIndex(), 5);
  words.SetCount(0);
  EXPECT_EQ(words.Count(), 0);
  EXPECT_EQ(words.Pair(1).alternate, std::nullopt);
}

}  // namespace
}  // namespace travo
