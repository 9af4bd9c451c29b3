#include "travo/lists/list_grid.h"

#include "key/read_key.h"
#include "support/screen_fixture.h"

namespace travo {
namespace {

using testing::ScreenTest;

class ListGridTest : public ScreenTest {
 protected:
  ListGridTest() : grid(sys, [](int item) { return "ITEM" + std::to_string(item); }) {}

  static KeyPress Scan(int scan) { return KeyPress::Extended(static_cast<std::uint8_t>(scan)); }

  // Sets the grid, applies the keys, and gives back (page start, cursor cell).
  std::pair<int, int> After(int count, int pageStart, int cursorCell, std::initializer_list<int> scans) {
    grid.count = count;
    grid.pageStart = pageStart;
    grid.cursorCell = cursorCell;
    for (int scan : scans) grid.Move(Scan(scan));
    return {grid.pageStart, grid.cursorCell};
  }

  ListGrid grid;
};

TEST_F(ListGridTest, CellsFillColumnByColumnAndShowBlanksPastTheLastItem) {
  grid.count = 20;
  grid.DrawPage();
  EXPECT_EQ(Text(4, 5, 16), "ITEM1           ");
  EXPECT_EQ(Text(19, 5, 16), "ITEM16          ");
  EXPECT_EQ(Text(4, 23, 16), "ITEM17          ");
  EXPECT_EQ(Text(7, 23, 16), "ITEM20          ");
  EXPECT_EQ(Text(8, 23, 16), std::string(16, ' '));
  EXPECT_EQ(Text(4, 59, 16), std::string(16, ' '));
  EXPECT_EQ(Attr(4, 5), sys.colours.menuItemColour);
  EXPECT_EQ(Attr(8, 23), sys.colours.menuItemColour);
  // Texts longer than a cell are cut.
  ListGrid wide(sys, [](int) { return std::string(20, 'W'); });
  wide.count = 1;
  wide.DrawPage();
  EXPECT_EQ(Text(4, 5, 18), std::string(16, 'W') + "  ");
}

TEST_F(ListGridTest, MovementTable) {
  struct Case {
    const char* name;
    int count, pageStart, cursorCell;
    std::initializer_list<int> scans;
    std::pair<int, int> expected;
  };
  const Case cases[] = {
      {"Home", 200, 64, 10, {key::kHome}, {0, 0}},
      {"End with 70 items: the cell after the last", 70, 0, 0, {key::kEnd}, {64, 6}},
      {"Down after End with 70 stays on the page", 70, 0, 0, {key::kEnd, key::kDown}, {64, 7}},
      {"End with 64 items", 64, 0, 5, {key::kEnd}, {64, 0}},
      {"Right from item 64 of 64 is checked back", 64, 0, 63, {key::kRight}, {0, 63}},
      {"Right inside the page", 10, 0, 3, {key::kRight}, {0, 19}},
      {"Right scrolls by a column", 200, 0, 50, {key::kRight}, {16, 50}},
      {"Down from cell 63 with 10 items comes back to item 10", 10, 0, 63, {key::kDown}, {0, 9}},
      {"Down from cell 63 scrolls", 200, 0, 63, {key::kDown}, {16, 48}},
      {"Up on item 1 stays", 10, 0, 0, {key::kUp}, {0, 0}},
      {"Up from the top of a later page", 200, 16, 0, {key::kUp}, {0, 15}},
      {"Left from the first column", 200, 0, 5, {key::kLeft}, {0, 0}},
      {"Left scrolls back a column", 200, 32, 5, {key::kLeft}, {16, 5}},
      {"Left inside the page", 200, 0, 20, {key::kLeft}, {0, 4}},
      {"Down in an empty list stays inside the page", 0, 0, 0, {key::kDown, key::kDown}, {0, 2}},
      {"PgUp and PgDn do nothing", 200, 16, 7, {key::kPgUp, key::kPgDn}, {16, 7}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(After(c.count, c.pageStart, c.cursorCell, c.scans), c.expected) << c.name;
  }
}

TEST_F(ListGridTest, AMoveRedrawsTheOldCursorCellAndAScrollTheWholePage) {
  grid.count = 100;
  grid.DrawPage();
  grid.DrawCursor(sys.colours.menuSelectColour);
  EXPECT_EQ(Attr(4, 5), sys.colours.menuSelectColour);
  EXPECT_FALSE(grid.Move(Scan(key::kF5)));
  EXPECT_EQ(Attr(4, 5), sys.colours.menuSelectColour);
  EXPECT_TRUE(grid.Move(Scan(key::kDown)));
  EXPECT_EQ(Attr(4, 5), sys.colours.menuItemColour);
  grid.cursorCell = 63;
  grid.Move(Scan(key::kDown));
  EXPECT_EQ(Text(4, 5, 16), "ITEM17          ");
  EXPECT_EQ(Text(4, 59, 16), "ITEM65          ");
  EXPECT_EQ(Text(5, 59, 16), "ITEM66          ");
  EXPECT_EQ(grid.CursorItem(), 65);
}

}  // namespace
}  // namespace travo
