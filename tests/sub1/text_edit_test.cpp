#include "sub1/text_edit.h"

#include <gtest/gtest.h>

namespace travo {
namespace {

struct EditCase {
  const char* before;
  int offset;
  const char* after;
};

TEST(TextEdit, InsertKeepsTheLengthAndDropsTheLastCharacters) {
  const EditCase cases[] = {
      {"HOUSE", 0, " HOUS"}, {"HOUSE", 2, "HO US"},
      {"HOUSE", 4, "HOUS "}, {"HOUSE", 5, "HOUSE"},  // at the end: unchanged
      {"HOUSE", 9, "HOUSE"}, {"", 0, ""},
  };
  for (const auto& c : cases) {
    std::string text = c.before;
    InsertText(text, c.offset, " ");
    EXPECT_EQ(text, c.after) << c.before << " at " << c.offset;
  }
  std::string text = "ABCDEF";
  InsertText(text, 1, "xy");
  EXPECT_EQ(text, "AxyBCD");
}

TEST(TextEdit, DeleteClosesTheGapWithATrailingBlank) {
  const EditCase cases[] = {
      {"HOUSE", 0, "OUSE "},
      {"HOUSE", 4, "HOUS "},
      {"HOUSE", 5, "HOUSE"},
      {"", 0, ""},
  };
  for (const auto& c : cases) {
    std::string text = c.before;
    DeleteChar(text, c.offset);
    EXPECT_EQ(text, c.after) << c.before << " at " << c.offset;
  }
}

TEST(TextEdit, PutCharOverwritesOrPadsAndAppends) {
  const EditCase cases[] = {
      {"HOUSE", 0, "MOUSE"}, {"HOUSE", 4, "HOUSM"}, {"HOUSE", 5, "HOUSEM"}, {"AB", 5, "AB   M"}, {"", 0, "M"},
  };
  for (const auto& c : cases) {
    std::string text = c.before;
    PutChar(text, c.offset, 'M');
    EXPECT_EQ(text, c.after) << c.before << " at " << c.offset;
  }
}

}  // namespace
}  // namespace travo
