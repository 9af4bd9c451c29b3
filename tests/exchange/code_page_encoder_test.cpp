#include "exchange/code_page_encoder.h"

#include <gtest/gtest.h>
#include <iconv.h>

#include "platform/cp437.h"

namespace travo {
namespace {

std::string Utf8Of(char32_t codePoint) {
  std::string text;
  AppendUtf8(text, codePoint);
  return text;
}

// What glibc's own CP437 makes of one character, without transliteration.
std::string GlibcCp437(const std::string& utf8) {
  const iconv_t converter = ::iconv_open("CP437", "UTF-8");
  if (converter == reinterpret_cast<iconv_t>(-1)) return "no converter";
  std::string input = utf8;
  char buffer[16];
  char* in = input.data();
  std::size_t inLeft = input.size();
  char* out = buffer;
  std::size_t outLeft = sizeof buffer;
  const std::size_t result = ::iconv(converter, &in, &inLeft, &out, &outLeft);
  ::iconv_close(converter);
  if (result == static_cast<std::size_t>(-1)) return "refused";
  return std::string(buffer, sizeof buffer - outLeft);
}

TEST(CodePageEncoderTest, EveryPrintableCodeComesBackAsTheScreenShowsItAndAsGlibcHasIt) {
  const CodePage page = MakeDefaultCodePage();
  CodePageEncoder plain(page, false);
  CodePageEncoder transliterating(page, true);
  ASSERT_TRUE(transliterating.Ready());
  for (int code = 32; code < 256; ++code) {
    if (code == 127) continue;
    const std::string utf8 = Utf8Of(kCp437ToUnicode[static_cast<std::size_t>(code)]);
    const std::string expected(1, static_cast<char>(code));
    EXPECT_EQ(plain.Encode(utf8).bytes, expected) << code;
    EXPECT_EQ(transliterating.Encode(utf8).bytes, expected) << code;
    EXPECT_EQ(GlibcCp437(utf8), expected) << "glibc and the screen differ at " << code;
  }
}

TEST(CodePageEncoderTest, ControlCodesAndTheirGlyphsNeverPassAlsoWithTransliteration) {
  const CodePage page = MakeDefaultCodePage();
  for (bool transliterate : {false, true}) {
    CodePageEncoder encoder(page, transliterate);
    for (int code = 1; code < 32; ++code) {
      const std::string glyph = Utf8Of(kCp437ToUnicode[static_cast<std::size_t>(code)]);
      EXPECT_NE(encoder.Encode("a" + glyph).problem, "") << code;
      EXPECT_NE(encoder.Encode(std::string("a") + static_cast<char>(code)).problem, "") << code;
    }
    EXPECT_NE(encoder.Encode("\xE2\x8C\x82").problem, "");  // the house glyph of 127
    EXPECT_NE(encoder.Encode("\x7F").problem, "");
    EXPECT_NE(encoder.Encode(std::string("a\0b", 3)).problem, "");
    EXPECT_NE(encoder.Encode("\xC2\x85").problem, "");  // a C1 control
  }
}

TEST(CodePageEncoderTest, SaysWhyAFieldCannotBeAListEntry) {
  const CodePage page = MakeDefaultCodePage();
  struct Case {
    const char* utf8;
    bool transliterate;
    const char* bytes;
    const char* problem;
  };
  const Case cases[] = {
      {"\xC3\xA9t\xC3\xA9", false, "\x82t\x82", ""},
      {"\xCE\xB2\xCE\xBC", false, "\xE1\xE6", ""},  // beta and mu typed for the sharp s and micro glyphs
      {"\xC5\x82\xC3\xB3"
       "d\xC5\xBA",
       false, "", "holds \"\xC5\x82\" (U+0142), \"\xC5\xBA\" (U+017A), which code page 437 lacks"},
      {"\xC5\x82\xC3\xB3"
       "d\xC5\xBA",
       true,
       "l\xA2"
       "dz",
       ""},
      {"\xE2\x80\x9Cquoted\xE2\x80\x9D", true, "\"quoted\"", ""},
      {"caf\xC3\xA9 \xE2\x82\xAC", true, "caf\x82 EUR", ""},
      {"\xE6\x97\xA5", true, "", "holds \"\xE6\x97\xA5\" (U+65E5), which code page 437 lacks"},
      {"a\x01"
       "b",
       false, "", "holds the byte 1, which separates the entries of a list file"},
      {"\xE2\x98\xBA", true, "",
       "holds \"\xE2\x98\xBA\", code 1 of code page 437, which separates the entries of a list file"},
      {"\xE2\x99\xA5", false, "", "holds \"\xE2\x99\xA5\", the control code 3 of code page 437"},
      {"tab\there", false, "", "holds the control character U+0009"},
      {"caf\xE9", false, "", "is not UTF-8 text (the byte 0xE9)"},
      {"\xC3", false, "", "is not UTF-8 text (the byte 0xC3)"},
      {"\xC5\x81\xC5\x82\xC5\x83\xC5\x84\xC5\x85", false, "",
       "holds \"\xC5\x81\" (U+0141), \"\xC5\x82\" (U+0142), \"\xC5\x83\" (U+0143), \"\xC5\x84\" (U+0144) and "
       "more, "
       "which code page 437 lacks"},
  };
  for (const Case& c : cases) {
    CodePageEncoder encoder(page, c.transliterate);
    const EncodedField field = encoder.Encode(c.utf8);
    EXPECT_EQ(field.problem, c.problem) << c.utf8;
    if (field.problem.empty()) {
      EXPECT_EQ(field.bytes, c.bytes) << c.utf8;
    }
  }
}

TEST(CodePageEncoderTest, ShownTextEscapesWhatATerminalMustNotReceiveAndCutsLongFields) {
  EXPECT_EQ(ShownText("a\tb\x01\xC3\xA9\xFF"), "a\\x09b\\x01\xC3\xA9\\xFF");
  EXPECT_EQ(ShownText(std::string(50, 'x'), 40), std::string(40, 'x') + "...");
  EXPECT_EQ(ShownText("\xC2\x9B[31m"), "\\x9B[31m");
}

}  // namespace
}  // namespace travo
