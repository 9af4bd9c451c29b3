/*
 * Tests the rules for list file names: whole names with their extension, the base name and
 * characters that can be typed, and the base name shown for a file that was found. Typed names are
 * the narrower set, so every name in the first table that passes as typed passes as found too.
 */
#include "formats/file_names.h"

#include <gtest/gtest.h>

namespace travo {
namespace {

// A typed name keeps to the file-name field; a found one may hold what the
// host allows, as long as it stays on its drive and fits its field.
TEST(FileNames, TypedAndFoundListNamesFollowTheirOwnRules) {
  struct Case {
    // A std::string, so that the name with a byte 0 inside reaches the checks with all 6 of its
    // bytes instead of ending at W.
    std::string name;
    bool typed;
    bool kept;
  };
  const Case cases[] = {
      {"BEELIST.LST", true, true},
      {"list12.lst", true, true},
      {"?@09AZ.LsT", true, true},
      {"12345678.LST", true, true},
      {"123456789.LST", false, false},
      {"MY LIST.LST", false, true},
      {"\x82"
       "COLE.LST",
       false, true},
      {"A-B.LST", false, true},
      {".LST", false, false},
      {"A.B.LST", false, false},
      {"A:WORDS.LST", false, false},
      {"SUB/W.LST", false, false},
      {"SUB\\W.LST", false, false},
      {"W\x1b.LST", false, false},
      {std::string("W\0.LST", 6), false, false},
      {"FRENCH", false, false},
      {"FRENCH.TXT", false, false},
      {"FRENCH.LSTX", false, false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(IsTypedListFileName(c.name), c.typed) << c.name;
    EXPECT_EQ(IsListFileName(c.name), c.kept) << c.name;
  }
}

TEST(FileNames, TheFileNameFieldTakesDigitsQuestionAtAndLettersOnly) {
  std::string taken;
  // Codes are tried in rising order, so the expected string below stands in byte order: digits, ?
  // and @, capitals, small letters.
  for (int code = 1; code < 256; ++code) {
    if (IsTypedNameCharacter(static_cast<char>(code))) taken.push_back(static_cast<char>(code));
  }
  EXPECT_EQ(taken, "0123456789?@ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz");
  EXPECT_FALSE(IsTypedListName(""));
  EXPECT_TRUE(IsTypedListName("ABCDEFGH"));
  EXPECT_FALSE(IsTypedListName("ABCDEFGHI"));
}

TEST(FileNames, AFoundNameIsShownOnlyWhenItOpensThatVeryFile) {
  struct Case {
    const char* found;
    // The most characters the base name may have: nine are too many for 8 but fit in 16.
    std::size_t longest;
    // Empty when the name is not to be shown, as with a second dot or a blank before the
    // extension. A shown name keeps the case it was found in, as "bees" does.
    const char* shown;
  };
  const Case cases[] = {
      {"BEES.LST", 8, "BEES"},
      {"bees.lst", 8, "bees"},
      {"12345678.ALT", 8, "12345678"},
      {"123456789.ALT", 8, ""},
      {"123456789.LST", 16, "123456789"},
      {"A.B.LST", 16, ""},
      {"TRAIL .LST", 16, ""},
      {".LST", 8, ""},
      {"LST", 8, ""},
  };
  for (const auto& c : cases) EXPECT_EQ(FoundBaseName(c.found, ".LST", c.longest), c.shown) << c.found;
}

}  // namespace
}  // namespace travo
