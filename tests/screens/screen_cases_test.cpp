/*
 * Plays the screen cases found under the source tree, one parameterized test for each folder, and
 * then tests the tools that judge them. Those tools parse key scripts into batches, write a screen
 * as text and as a sheet of attribute letters, and compare such files with a screen. Several tests
 * compare against the small screen that Sample builds and check the wording of the report. The
 * colour tests establish that an attribute belongs to one slot and role, which lets a sheet name
 * it instead of giving hex.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <set>
#include <string_view>

#include "support/screen_case.h"
#include "support/screen_case_colours.h"
#include "support/screen_case_keys.h"
#include "support/screen_case_screen.h"

namespace travo::testing {
namespace {

const std::filesystem::path kCaseRoot = TRAVO_SOURCE_DIR "/tests/screens";

// The case folders relative to the root, which is what the test list shows.
std::vector<std::string> CaseFolders() {
  std::vector<std::string> folders;
  for (const auto& folder : FindScreenCases(kCaseRoot)) {
    // generic_string writes forward slashes on any platform, so the listed parameters read the
    // same everywhere.
    folders.push_back(std::filesystem::relative(folder, kCaseRoot).generic_string());
  }
  return folders;
}

// One test per case folder, named <area>__<case>, so that ctest -R picks one.
class ScreenCases : public ::testing::TestWithParam<std::string> {};

TEST_P(ScreenCases, Play) {
  const char* update = std::getenv("TRAVO_SCREEN_UPDATE");
  const bool updating = update != nullptr && std::string_view(update) == "1";
  // ADD_FAILURE does not stop the test, so one run reports each failure the case returns.
  for (const std::string& failure : PlayScreenCase(kCaseRoot / GetParam(), updating))
    ADD_FAILURE() << failure;
}

// The folders are searched when the tests are registered, so a new case folder needs no change
// here. GoogleTest requires names that are unique and made of letters, digits and underscores,
// hence the conversion from a path.
INSTANTIATE_TEST_SUITE_P(Screens, ScreenCases, ::testing::ValuesIn(CaseFolders()),
                         [](const ::testing::TestParamInfo<std::string>& param) {
                           return ScreenCaseName(kCaseRoot, kCaseRoot / param.param);
                         });

// --- the runner's own parts: a comparison that cannot fail would pass every case.

std::vector<std::string> Texts(const KeyBatch& batch) {
  std::vector<std::string> texts;
  for (const PcKey& key : batch.keys) {
    // An extended key becomes two bytes, a zero and its scan code; an ordinary key becomes its one
    // character.
    const std::string text = key.IsExtended() ? std::string{'\0', static_cast<char>(key.scan)}
                                              : std::string(1, static_cast<char>(key.code));
    texts.push_back(text + (key.alt ? "+alt" : ""));
  }
  return texts;
}

TEST(ScreenCaseKeys, ReadsTextNamedKeysWaitsAndComments) {
  struct Case {
    std::string_view keys;
    std::vector<std::string> first;
  };
  // Extended keys are written with an explicit length because the zero byte would end the literal
  // early: F1 is zero and ';', which is scan code 59. The Alt-M literal is split in two, since \02
  // written together would be one octal escape.
  const Case cases[] = {
      {"ab<Enter>", {"a", "b", "\r"}},
      {"<Esc> <Bksp> <Tab> <Space> <Lt> <Hash>", {"\x1b", "\b", "\t", " ", "<", "#"}},
      {"<F1> <f10> <Shift-F1>", {std::string("\0;", 2), std::string("\0D", 2), std::string("\0T", 2)}},
      {"<Up> <PgDn> <Del> <Ctrl-Left>",
       {std::string("\0H", 2), std::string("\0Q", 2), std::string("\0S", 2), std::string("\0s", 2)}},
      {"<Alt-C> <alt-m> <Ctrl-A>",
       {std::string("\0.", 2) + "+alt",
        std::string("\0"
                    "2",
                    2) +
            "+alt",
        "\x01"}},
      {"x # a comment <Nope>\ny", {"x", "y"}},
      {"\xC3\xA9", {"\x82"}},  // UTF-8 e acute is code 130
  };
  for (const auto& c : cases) {
    const KeyScript script = ParseKeyScript(c.keys);
    ASSERT_EQ(script.error, "") << c.keys;
    ASSERT_EQ(script.batches.size(), 1u) << c.keys;
    EXPECT_EQ(Texts(script.batches[0]), c.first) << c.keys;
  }
}

TEST(ScreenCaseKeys, WaitsSplitTheKeysIntoBatches) {
  // The first wait closes a batch with no keys. Adjacent waits add up, so 0.5 and 2 become the
  // pause of 2.5 before b, and the wait with no keys after it becomes the final pause.
  const KeyScript script = ParseKeyScript("<Wait 1> a <Wait 0.5><Wait 2> b c <Wait 2.5>");
  ASSERT_EQ(script.error, "");
  ASSERT_EQ(script.batches.size(), 3u);
  EXPECT_TRUE(script.batches[0].keys.empty());
  EXPECT_EQ(script.batches[1].pause, 1);
  EXPECT_EQ(Texts(script.batches[1]), (std::vector<std::string>{"a"}));
  EXPECT_EQ(script.batches[2].pause, 2.5);
  EXPECT_EQ(Texts(script.batches[2]), (std::vector<std::string>{"b", "c"}));
  EXPECT_EQ(script.finalPause, 2.5);
}

TEST(ScreenCaseKeys, NamesWhatItCannotRead) {
  // Errors give the line counted from 1, and a negative wait is treated as an unknown key name.
  const std::pair<std::string_view, std::string_view> cases[] = {
      {"a\n<Nope>", "keys line 2: no key is called <Nope>"},
      {"<Enter", "keys line 1: '<' without its '>' (type it as <Lt>)"},
      {"<Wait -1>", "keys line 1: no key is called <Wait -1>"},
      {"<F13>", "keys line 1: no key is called <F13>"},
      {"\xE2\x82\xAC", "keys line 1: code page 437 has no key for '\xE2\x82\xAC'"},
  };
  for (const auto& [keys, error] : cases) EXPECT_EQ(ParseKeyScript(keys).error, error) << keys;
}

VideoMemory Sample() {
  VideoMemory screen;
  for (int column = 1; column <= 6; ++column) {
    // Put takes an offset from 0, so 4 * 80 + column - 1 is in row 5; the six cells are a frame
    // corner, a line, a blank, A, b and the other corner.
    screen.Put(4 * 80 + column - 1, Cell{static_cast<std::uint8_t>("\xDA\xC4 Ab\xBF"[column - 1]), 0x1E});
  }
  screen.Put(24 * 80, Cell{'\x1A', 0x4F});
  return screen;
}

TEST(ScreenCaseScreen, WritesTheCellsAsUtf8AndComparesThem) {
  const VideoMemory screen = Sample();
  const std::string text = ScreenFileText(screen);
  // Trailing blanks are dropped from a row: four empty lines, row 5, nineteen empty lines for rows
  // 6 to 24, then the arrow of row 25.
  EXPECT_EQ(text, std::string(4, '\n') + "\xE2\x94\x8C\xE2\x94\x80 Ab\xE2\x94\x90\n" + std::string(19, '\n') +
                      "\xE2\x86\x92\n");
  EXPECT_EQ(CompareScreen(text, screen), "");
  // Rows left off at the end are blank rows.
  const std::string lastRowLeftOff = CompareScreen(text.substr(0, text.size() - 4), screen);
  // The four bytes cut off are the three-byte arrow and its line end, so row 25 is expected blank
  // and differs from column 1.
  EXPECT_NE(lastRowLeftOff.find("-  25|\n+  25|\xE2\x86\x92\n     |^ column 1\n"), std::string::npos);
}

TEST(ScreenCaseScreen, MarksTheDifferingRowAndColumn) {
  const VideoMemory screen = Sample();
  std::string expected = ScreenFileText(screen);
  expected.replace(expected.find("Ab"), 2, "AB");
  const std::string report = CompareScreen(expected, screen);
  EXPECT_NE(report.find("The screen differs in 1 row"), std::string::npos) << report;
  EXPECT_NE(report.find("-  05|\xE2\x94\x8C\xE2\x94\x80 AB"), std::string::npos) << report;
  EXPECT_NE(report.find("+  05|\xE2\x94\x8C\xE2\x94\x80 Ab"), std::string::npos) << report;
  // The caret counts cells and not UTF-8 bytes: the frame characters take three bytes each, yet b
  // is column 5.
  EXPECT_NE(report.find("\n     |    ^ column 5\n"), std::string::npos) << report;
  EXPECT_NE(report.find("   04|\n"), std::string::npos) << report;
  EXPECT_NE(CompareScreen(std::string(26, '\n'), screen).find("26 lines"), std::string::npos);
}

TEST(ScreenCaseAttrs, RoundTripsAndSpellsOutTheFirstDifference) {
  const VideoMemory screen = Sample();
  const std::string sheet = AttrFileText(screen, "");
  EXPECT_EQ(CompareAttrs(sheet, screen), "");
  // Letters go to attributes in the order they first appear on the screen, here 07 in row 1, 1E in
  // row 5 and 4F in row 25.
  EXPECT_NE(sheet.find("key A=07 B=1E C=4F\n"), std::string::npos) << sheet;
  EXPECT_NE(sheet.find("\n05 BBBBBBAAAA"), std::string::npos) << sheet;

  VideoMemory changed = screen;
  changed.Put(4 * 80 + 3, Cell{'A', 0x1F});
  const std::string report = CompareAttrs(sheet, changed);
  EXPECT_NE(report.find("-  05|BBBBBBAAAA"), std::string::npos) << report;
  // 1F has no letter in the sheet's key line, so the actual row shows a question mark there.
  EXPECT_NE(report.find("+  05|BBB?BBAAAA"), std::string::npos) << report;
  EXPECT_NE(report.find("^ column 4: expected 1E yellow on blue, actual 1F white on blue, under \"A\""),
            std::string::npos)
      << report;
}

TEST(ScreenCaseAttrs, ChecksOnlyTheRowsAndCellsListed) {
  const VideoMemory screen = Sample();
  // A dot leaves its cell unchecked, and a row must still come to 80 cells: 2 + 4 + 74.
  const std::string dotted = "key B=1E\n05 BB...." + std::string(74, '.') + "\n";
  EXPECT_EQ(CompareAttrs(dotted, screen), "");
  // Regenerating keeps the rows listed and the cells left unchecked.
  VideoMemory changed = screen;
  changed.Put(4 * 80, Cell{'x', 0x70});
  const std::string regenerated = AttrFileText(changed, dotted);
  // B keeps its meaning from the old sheet, so the new attribute 70 takes the free letter A.
  EXPECT_NE(regenerated.find("key A=70 B=1E\n05 AB......"), std::string::npos) << regenerated;
  EXPECT_EQ(regenerated.find("\n01 "), std::string::npos) << regenerated;
  // A bare row number asks for the row; it fails until filled in.
  EXPECT_NE(CompareAttrs("25\n", screen).find("25| (not filled in yet)"), std::string::npos);
  // With no key line to keep, letters again follow first appearance: the arrow's 4F comes before
  // the blank cells' 07.
  EXPECT_NE(AttrFileText(screen, "25\n").find("key A=4F B=07\n25 ABBB"), std::string::npos);
  EXPECT_NE(CompareAttrs("key B=1E\n05 BBB\n", screen).find("has 3 cells, not 80"), std::string::npos);
  EXPECT_NE(CompareAttrs("05 " + std::string(80, 'Q') + "\n", screen).find("not in a key line"),
            std::string::npos);
}

// The colour file the cases run in: 4 screen-wide values, then 7 roles for each of the 21 slots.
std::vector<int> ColourFileNumbers(const std::string& text) {
  std::vector<int> numbers;
  std::string number;
  // The added line end flushes a number that stands last in the text.
  for (char c : text + "\n") {
    if (c >= '0' && c <= '9') {
      number += c;
    } else if (!number.empty()) {
      numbers.push_back(std::stoi(number));
      number.clear();
    }
  }
  return numbers;
}

TEST(ScreenCaseColours, EveryRoleOfEverySlotHasAnAttributeOfItsOwn) {
  const std::string text = DistinctColourFileText();
  EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 22);
  const std::vector<int> numbers = ColourFileNumbers(text);
  ASSERT_EQ(numbers.size(), 4u + 21u * 7u);
  EXPECT_GE(numbers[0], 0);  // the border, a colour number
  EXPECT_LE(numbers[0], 7);
  // The border is left out, which leaves 150 attributes that must all differ.
  const std::vector<int> attrs(numbers.begin() + 1, numbers.end());
  std::set<int> seen;
  for (int attr : attrs) {
    EXPECT_TRUE(seen.insert(attr).second) << attr << " is given twice";
    EXPECT_GE(attr, 0);
    EXPECT_LE(attr, 255);
    EXPECT_NE(attr, 0x07) << "the attribute of a cell nothing wrote";
    EXPECT_NE(attr, 0x00) << "black on black";
  }
  // Each attribute is named after the field the file puts it in, and the name gives it back.
  const char* const roles[] = {"box", "info", "data", "title", "question", "shadow", "warning"};
  // The order must match the file: three screen-wide names, then seven roles for each slot, so
  // 10.box is at index 3 + 10 * 7 = 73.
  std::vector<std::string> names = {"screenAttr", "menuItem", "menuSelect"};
  for (int slot = 0; slot <= 20; ++slot) {
    for (const char* role : roles) names.push_back(std::to_string(slot) + "." + role);
  }
  ASSERT_EQ(names.size(), attrs.size());
  for (std::size_t i = 0; i < names.size(); ++i) {
    EXPECT_EQ(DistinctColourName(attrs[i]), names[i]);
    EXPECT_EQ(DistinctColourAttr(names[i]), attrs[i]);
  }
  EXPECT_EQ(DistinctColourName(0x07), std::nullopt);
  EXPECT_EQ(DistinctColourAttr("21.box"), std::nullopt);
  EXPECT_EQ(DistinctColourAttr("0.border"), std::nullopt);
}

TEST(ScreenCaseAttrs, NamesTheSlotAndRoleInTheDistinctColours) {
  const int box10 = *DistinctColourAttr("10.box");
  const int box12 = *DistinctColourAttr("12.box");
  VideoMemory screen;
  for (int column = 1; column <= 4; ++column)
    screen.Put(column - 1, Cell{'x', static_cast<std::uint8_t>(box10)});
  screen.Put(4, Cell{'x', 0x1E});

  const std::string sheet = AttrFileText(screen, "01\n", AttrNaming::kDistinctColours);
  EXPECT_NE(sheet.find("key A=10.box B=1E C=07\n01 AAAAB"), std::string::npos) << sheet;
  EXPECT_EQ(CompareAttrs(sheet, screen, AttrNaming::kDistinctColours), "");
  // A regenerated file keeps how each attribute was written: the colour
  // editor's chart shows attributes, not roles.
  const std::string hex = DescribeAttr(box10).substr(0, 2);
  const std::string kept = AttrFileText(screen, "key Q=" + hex + "\n01 QQQQ" + std::string(76, '.') + "\n",
                                        AttrNaming::kDistinctColours);
  EXPECT_NE(kept.find("key Q=" + hex + "\n01 QQQQ...."), std::string::npos) << kept;

  VideoMemory mixedUp = screen;
  mixedUp.Put(2, Cell{'x', static_cast<std::uint8_t>(box12)});
  const std::string report = CompareAttrs(sheet, mixedUp, AttrNaming::kDistinctColours);
  EXPECT_NE(report.find("(10.box), actual "), std::string::npos) << report;
  EXPECT_NE(report.find("(12.box), under"), std::string::npos) << report;

  // A case in the default colours has no names: the name would stand for the wrong attribute.
  EXPECT_NE(CompareAttrs("key A=10.box\n01 A" + std::string(79, '.') + "\n", screen).find("default colours"),
            std::string::npos);
  // The role must exist too: frame is none of the seven, so the name is refused even where names
  // are allowed.
  EXPECT_NE(
      CompareAttrs("key A=10.frame\n01 A" + std::string(79, '.') + "\n", screen, AttrNaming::kDistinctColours)
          .find("a colour's name"),
      std::string::npos);
}

}  // namespace
}  // namespace travo::testing
