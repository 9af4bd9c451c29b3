/*
 * Checks that SizeNoticeLines words its request for an 80x25 terminal to fit the terminal at hand:
 * the exact text at chosen sizes, then just the fit and the size wanted at each size up to 80x25.
 */
#include "platform/terminal/size_notice.h"

#include <gtest/gtest.h>

#include <string>

namespace travo {
namespace {

// One space stands for each line break, so the expected text doesn't depend on where the lines
// wrap.
std::string Joined(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += (text.empty() ? "" : " ") + line;
  return text;
}

TEST(SizeNotice, TheWholeRequestIsReadableOnAnySize) {
  struct Case {
    int columns;
    int rows;
    std::string text;  // the lines read one after the other
  };
  // The wording shortens as room runs out: 12x3 has 36 cells, too few for the 53 characters of the
  // full request.
  const Case cases[] = {
      {79, 25, "Please enlarge the terminal to 80x25 (it is 79x25 now)"},
      {35, 10, "Please enlarge the terminal to 80x25 (it is 35x10 now)"},
      {20, 5, "Please enlarge the terminal to 80x25 (it is 20x5 now)"},
      {12, 3, "80x25 needed (it is 12x3 now)"},
      {12, 1, "80x25 needed"},
      {6, 2, "80x25 needed"},
      {5, 1, "80x25"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.columns) + "x" + std::to_string(c.rows));
    const std::vector<std::string> lines = SizeNoticeLines(c.columns, c.rows);
    EXPECT_EQ(Joined(lines), c.text);
    EXPECT_LE(static_cast<int>(lines.size()), c.rows);
    for (const std::string& line : lines) EXPECT_LE(static_cast<int>(line.size()), c.columns) << line;
  }
  // Every size up to 80x25 gets lines that fit, the size wanted among them.
  for (int columns = 1; columns <= 80; ++columns) {
    for (int rows = 1; rows <= 25; ++rows) {
      const std::vector<std::string> lines = SizeNoticeLines(columns, rows);
      ASSERT_LE(static_cast<int>(lines.size()), rows) << columns << "x" << rows;
      for (const std::string& line : lines) ASSERT_LE(static_cast<int>(line.size()), columns);
      // "80x25" takes five columns; broken over two lines, it would be joined with a space and not
      // found.
      if (columns >= 5) {
        ASSERT_NE(Joined(lines).find("80x25"), std::string::npos) << columns << "x" << rows;
      }
    }
  }
}

}  // namespace
}  // namespace travo
