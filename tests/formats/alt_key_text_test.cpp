/*
 * Checks ReadAltKeyText, which reads pairs of numbers from text into a table of at most twenty
 * entries numbered from 1. A pair that is incomplete or not numeric is passed over and reading
 * goes on, but one number outside 0 to 255 rejects the whole text and empties the table.
 */
#include "formats/alt_key_text.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace travo {
namespace {

using Pairs = std::vector<std::pair<int, int>>;

std::string PairLines(int count) {
  std::string text;
  for (int i = 1; i <= count; ++i) text += std::to_string(i) + "," + std::to_string(100 + i) + "\r\n";
  return text;
}

Pairs Read(const AltKeyTable& table) {
  Pairs pairs;
  // Entries start at index 1, so the loop runs up to and including count.
  for (int i = 1; i <= table.count; ++i) {
    const AltKeyEntry& entry = table.entries[static_cast<std::size_t>(i)];
    pairs.emplace_back(entry.scan, entry.code);
  }
  return pairs;
}

TEST(AltKeyText, ReadsUpToTwentyPairsOfNumbers) {
  struct Case {
    const char* name;
    std::string bytes;
    Pairs expected;
  };
  Pairs twenty;
  for (int i = 1; i <= 20; ++i) twenty.emplace_back(i, 100 + i);
  // Fields are taken two by two whatever the line ends. After the Ctrl-Z, "+" and 7 form a pair
  // that is dropped whole, so 19,138 stays aligned. 18.5 and 130.5 both round down to the even
  // number.
  const Case cases[] = {
      {"twenty-five pairs", PairLines(25), twenty},
      {"one pair per line", "18,130\r\n19,138\r\n", {{18, 130}, {19, 138}}},
      {"blanks and line ends", "  18 , 130  19\r\n138\r\n\r\n", {{18, 130}, {19, 138}}},
      {"last pair cut short", "18,130\r\n19\r\n", {{18, 130}}},
      {"pair that is not numbers", "18,130\r\nX,Y\r\n19,138\r\n", {{18, 130}, {19, 138}}},
      {"Ctrl-Z inside the file", "18,130\x1a+,7\r\n19,138\r\n", {{18, 130}, {19, 138}}},
      {"halves round to even", "18.5,130.5\r\n", {{18, 130}}},
      {"both ends of the range", "0,255\r\n", {{0, 255}}},
      {"empty file", "", {}},
  };
  for (const auto& c : cases) {
    AltKeyTable table;
    ASSERT_TRUE(ReadAltKeyText(c.bytes, table)) << c.name;
    EXPECT_EQ(Read(table), c.expected) << c.name;
  }
}

TEST(AltKeyText, ACodeOutsideZeroTo255MakesNoTable) {
  for (const char* bytes : {"18,130\r\n19,256\r\n", "18,130\r\n-1,138\r\n", "18,130\r\n99999999999,1\r\n",
                            "18,130\r\n19,255.5\r\n"}) {
    AltKeyTable table;
    // Fills the table first, so that the checks below prove it was cleared and not merely never
    // filled: entry 1 held scan 1 before.
    ASSERT_TRUE(ReadAltKeyText(PairLines(3), table));
    EXPECT_FALSE(ReadAltKeyText(bytes, table)) << bytes;
    EXPECT_EQ(table.count, 0) << bytes;
    EXPECT_EQ(table.entries[1].scan, 0) << bytes;
  }
}

}  // namespace
}  // namespace travo
