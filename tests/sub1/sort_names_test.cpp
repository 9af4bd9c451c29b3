#include "sub1/sort_names.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>

namespace travo {
namespace {

std::string Padded(std::string name) {
  name.resize(16, ' ');
  return name;
}

TEST(SortNames, SortsEntriesOneToNByUnsignedBytesAndLeavesTheRest) {
  std::vector<std::string> table = {"unused",
                                    Padded("LIST1"),
                                    Padded("b"),
                                    Padded("LIST"),
                                    Padded("\x82"
                                           "cole"),
                                    Padded("B"),
                                    Padded("9Z"),
                                    Padded("A1"),
                                    "after the count"};
  SortNames(table, 7);
  const std::vector<std::string> expected = {"unused",
                                             Padded("9Z"),
                                             Padded("A1"),
                                             Padded("B"),
                                             Padded("LIST"),
                                             Padded("LIST1"),
                                             Padded("b"),
                                             Padded("\x82"
                                                    "cole"),
                                             "after the count"};
  EXPECT_EQ(table, expected);
}

TEST(SortNames, AgreesWithAnUnsignedByteSortOnRandomTables) {
  std::mt19937 random(7);
  for (int n : {0, 1, 2, 3, 16, 17, 64, 1000}) {
    std::vector<std::string> table(static_cast<std::size_t>(n) + 1);
    for (int i = 1; i <= n; ++i) {
      std::string name;
      for (int k = 0; k < 3; ++k) name.push_back(static_cast<char>(random() % 256));
      table[static_cast<std::size_t>(i)] = name;
    }
    std::vector<std::string> expected = table;
    std::sort(expected.begin() + 1, expected.end(), [](const std::string& a, const std::string& b) {
      return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        return static_cast<unsigned char>(x) < static_cast<unsigned char>(y);
      });
    });
    SortNames(table, n);
    EXPECT_EQ(table, expected) << n;
  }
}

TEST(SortNames, CountBeyondTheTableSortsWhatIsThere) {
  std::vector<std::string> table = {"", "C", "A", "B"};
  SortNames(table, 1000);
  EXPECT_EQ(table, (std::vector<std::string>{"", "A", "B", "C"}));
}

}  // namespace
}  // namespace travo
