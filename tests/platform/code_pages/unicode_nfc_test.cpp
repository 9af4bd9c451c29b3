#include "platform/code_pages/unicode_nfc.h"

#include <gtest/gtest.h>

#include <string>

namespace travo {
namespace {

TEST(UnicodeNfcTest, ComposesALetterAndItsMarks) {
  struct Case {
    std::string in;
    std::string out;
  };
  const Case cases[] = {
      {"e\xCC\x81", "\xC3\xA9"},  // e + acute: é
      {"caf"
       "e\xCC\x81"
       "s",
       "caf\xC3\xA9s"},                   // inside a word
      {"\xD0\x98\xCC\x86", "\xD0\x99"},   // И + breve: Й
      {"\xD1\x96\xCC\x88", "\xD1\x97"},   // і + diaeresis: ї
      {"s\xCC\xA7", "\xC5\x9F"},          // s + cedilla: ş
      {"o\xCC\x88\xCC\x84", "\xC8\xAB"},  // o + diaeresis + macron: ȫ
      {"\xC3\xA9", "\xC3\xA9"},           // already composed
      {"plain ASCII", "plain ASCII"},
      {"", ""},
      {"\xCC\x81", "\xCC\x81"},    // a mark with no letter stays
      {"q\xCC\x81", "q\xCC\x81"},  // no precomposed letter: both stay
  };
  for (const Case& c : cases) EXPECT_EQ(ComposeNfc(c.in), c.out) << c.in;
}

TEST(UnicodeNfcTest, TextThatIsNotUtf8ComesBackAsItWas) {
  for (const std::string& bad : {std::string("\xFF\xFE"), std::string("ab\xC3"), std::string("\x82\xA0x")}) {
    EXPECT_EQ(ComposeNfc(bad), bad);
  }
}

TEST(UnicodeNfcTest, ALetterAndTheMarkTypedAfterIt) {
  EXPECT_TRUE(IsCombiningMark(U'\x0301'));
  EXPECT_TRUE(IsCombiningMark(U'\x0306'));
  EXPECT_FALSE(IsCombiningMark(U'e'));
  EXPECT_FALSE(IsCombiningMark(U'\x00B4'));  // the acute as a sign of its own
  EXPECT_FALSE(IsCombiningMark(U'\x110000'));
  EXPECT_EQ(ComposePair(U'e', U'\x0301'), U'\x00E9');
  EXPECT_EQ(ComposePair(U'\x0438', U'\x0306'), U'\x0439');  // и and breve: й
  EXPECT_EQ(ComposePair(U'\x00E9', U'\x0301'), 0U);         // two marks: no one letter
  EXPECT_EQ(ComposePair(U'q', U'\x0301'), 0U);
}

}  // namespace
}  // namespace travo
