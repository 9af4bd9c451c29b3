/*
 * Checks the built-in table of code page 437 and the UTF-8 decoder, without going through iconv.
 * Most tests use one shared page made from BuiltInCp437Tables with no capitals, and look at it
 * from both sides: the glyph or character of a byte, and the byte of a character. The last test
 * calls DecodeUtf8 directly.
 */
#include "platform/code_pages/cp437.h"

#include <gtest/gtest.h>

#include <set>

#include "platform/code_pages/code_page.h"

namespace travo {
namespace {

// 437 as a machine whose iconv lacks CP437 has it: the program's own table.
const CodePage& BuiltIn() {
  static const CodePage page(437, BuiltInCp437Tables(), {});
  return page;
}

TEST(Cp437Test, EveryCodeRoundTripsThroughTheReverseLookup) {
  // The set shows that no two bytes share a character. With a shared one, the reverse lookup could
  // return only one of the two bytes and the round trip would break.
  std::set<char32_t> seen;
  for (int code = 0; code < 256; ++code) {
    const char32_t glyph = kCp437ToUnicode[code];
    EXPECT_TRUE(seen.insert(glyph).second) << "code " << code << " shares its character";
    const auto back = BuiltIn().FromUnicode(glyph);
    ASSERT_TRUE(back.has_value()) << "code " << code;
    EXPECT_EQ(*back, code);
  }
}

TEST(Cp437Test, NoCellShowsAsAControlCharacter) {
  for (int code = 0; code < 256; ++code) {
    const char32_t glyph = BuiltIn().GlyphOf(static_cast<std::uint8_t>(code));
    // Rules out the three control ranges: below 0x20, 0x7F, and 0x80 to 0x9F. A terminal would act
    // on such a character instead of filling the cell with it.
    EXPECT_TRUE(glyph >= 0x20 && glyph != 0x7F && !(glyph >= 0x80 && glyph < 0xA0))
        << "code " << code << " shows as U+" << std::hex << static_cast<unsigned>(glyph);
  }
  EXPECT_EQ(BuiltIn().GlyphOf(0), U' ');
}

TEST(Cp437Test, FrameShadeAndControlGlyphs) {
  struct Case {
    int code;
    char32_t glyph;
  };
  const Case cases[] = {
      {176, U'░'}, {177, U'▒'}, {178, U'▓'}, {219, U'█'}, {220, U'▄'}, {223, U'▀'}, {179, U'│'},
      {196, U'─'}, {218, U'┌'}, {191, U'┐'}, {192, U'└'}, {217, U'┘'}, {195, U'├'}, {180, U'┤'},
      {194, U'┬'}, {193, U'┴'}, {197, U'┼'}, {205, U'═'}, {186, U'║'}, {201, U'╔'}, {187, U'╗'},
      {200, U'╚'}, {188, U'╝'}, {1, U'☺'},   {2, U'☻'},   {3, U'♥'},   {7, U'•'},   {8, U'◘'},
      {10, U'◙'},  {13, U'♪'},  {16, U'►'},  {17, U'◄'},  {24, U'↑'},  {25, U'↓'},  {26, U'→'},
      {27, U'←'},  {30, U'▲'},  {31, U'▼'},  {127, U'⌂'}, {130, U'é'}, {225, U'ß'}, {255, U'\u00A0'},
      {65, U'A'},  {32, U' '},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(BuiltIn().GlyphOf(static_cast<std::uint8_t>(c.code)), c.glyph) << "code " << c.code;
  }
}

TEST(Cp437Test, ReverseLookupOfCharactersTheCodePageLacks) {
  // U+0080, U+0001 and U+007F equal byte values that exist, but those bytes stand for other
  // characters, such as ☺ for 1 and ⌂ for 127. The lookup must not pass the number through.
  for (char32_t missing : {U'€', U'日', U'\u0080', U'\u0001', U'\u007F', U'\U0001F600'}) {
    EXPECT_FALSE(BuiltIn().FromUnicode(missing).has_value()) << static_cast<unsigned>(missing);
  }
  EXPECT_EQ(BuiltIn().FromUnicode(U'β'), 225);
  EXPECT_EQ(BuiltIn().FromUnicode(U'μ'), 230);
}

TEST(Cp437Test, TextConversions) {
  EXPECT_EQ(BuiltIn().ToUtf8("\xB0\xB1\xB2 Q"), "░▒▓ Q");
  // Byte 27 becomes the arrow, three bytes in UTF-8, and byte 0 stays a zero byte, which makes
  // four. Both lengths are given because a literal would stop at the zero.
  EXPECT_EQ(BuiltIn().ToUtf8(std::string("\x1B\x00", 2)), std::string("←\0", 4));
  EXPECT_EQ(BuiltIn().FromUtf8("░▒▓ Café"), std::optional<std::string>("\xB0\xB1\xB2 Caf\x82"));
  EXPECT_EQ(BuiltIn().FromUtf8(""), std::optional<std::string>(""));
  // \xE0\x80\x80 and \xC0\xAF are overlong forms and \xED\xA0\x80 is a surrogate. The last entry
  // is valid UTF-8, but U+0001 has no byte in 437.
  for (const char* bad :
       {"\xFF", "ab\xC3", "\xE0\x80\x80", "\xED\xA0\x80", "\xC0\xAF", "日本", "\x80x", "a\x01"}) {
    EXPECT_FALSE(BuiltIn().FromUtf8(bad).has_value()) << bad;
  }
  std::string all;
  for (int code = 0; code < 256; ++code) all.push_back(static_cast<char>(code));
  EXPECT_EQ(BuiltIn().FromUtf8(BuiltIn().ToUtf8(all)), std::optional<std::string>(all));
}

TEST(Cp437Test, Utf8StepsTellIncompleteFromInvalid) {
  using Kind = Utf8Step::Kind;
  struct Case {
    std::string_view bytes;
    Kind kind;
    std::size_t length;
    char32_t codePoint;
  };
  // Incomplete means that more bytes could still finish the character, so a caller may wait for
  // them. Invalid gives the length to step over: for E2 96 41 it is 2, which leaves 41 to be read
  // as A. F4 90 80 80 is well formed but lies above U+10FFFF, so all four bytes go.
  const Case cases[] = {
      {"A", Kind::kCharacter, 1, U'A'},
      {"\xC3\xA9rest", Kind::kCharacter, 2, U'é'},
      {"\xE2\x96\x91", Kind::kCharacter, 3, U'░'},
      {"\xF0\x9F\x98\x80", Kind::kCharacter, 4, U'\U0001F600'},
      {"\xC3", Kind::kIncomplete, 0, 0},
      {"\xE2\x96", Kind::kIncomplete, 0, 0},
      {"", Kind::kIncomplete, 0, 0},
      {"\xE2\x41", Kind::kInvalid, 1, 0},
      {"\xE2\x96\x41", Kind::kInvalid, 2, 0},
      {"\x80", Kind::kInvalid, 1, 0},
      {"\xF5\x80\x80\x80", Kind::kInvalid, 1, 0},
      {"\xF4\x90\x80\x80", Kind::kInvalid, 4, 0},
  };
  for (const Case& c : cases) {
    const Utf8Step step = DecodeUtf8(c.bytes);
    EXPECT_EQ(step.kind, c.kind) << testing::PrintToString(std::string(c.bytes));
    // An incomplete step has no length to compare; the zeros in those rows only fill the table.
    if (c.kind != Kind::kIncomplete) {
      EXPECT_EQ(step.length, c.length);
    }
    if (c.kind == Kind::kCharacter) {
      EXPECT_EQ(step.codePoint, c.codePoint);
    }
  }
}

}  // namespace
}  // namespace travo
