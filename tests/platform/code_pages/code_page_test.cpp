/*
 * Checks the code pages that translate between the program's single bytes and Unicode, and that
 * fold small letters to capitals. MakeCodePage builds a page by number; ReadCodePageTables gives
 * the raw tables, whose own flags tell a page's own bytes from those filled in from 437. The tests
 * compare the two, going from byte to character and back, through UTF-8, and through UpperCase.
 * Many run over kCodePages, so a page added there is tested too.
 */
#include "platform/code_pages/code_page.h"

#include <gtest/gtest.h>

#include <map>

#include "platform/ascii_case.h"
#include "platform/code_pages/code_page_names.h"
#include "platform/code_pages/cp437.h"

namespace travo {
namespace {

// A page that cannot be made is reported as a failure, and 437 stands in for it. The test can then
// go on to its other cases instead of reading an empty optional.
CodePage Page(int number) {
  std::string problem;
  std::optional<CodePage> page = MakeCodePage(number, problem);
  if (!page) ADD_FAILURE() << problem;
  return page ? *page : *MakeCodePage(437, problem);
}

// Turns a test's UTF-8 text into the page's bytes. Text the page cannot hold fails the test and
// gives an empty string, so cases must use characters of their page.
std::string Encode(const CodePage& page, std::string_view utf8) {
  const auto bytes = page.FromUtf8(utf8);
  EXPECT_TRUE(bytes.has_value()) << utf8 << " under " << page.Number();
  return bytes.value_or("");
}

TEST(CodePageTest, Page437IsTheProgramsOwnTable) {
  std::string problem;
  const auto tables = ReadCodePageTables(437, problem);
  ASSERT_TRUE(tables.has_value()) << problem;
  EXPECT_EQ(tables->unicode, kCp437ToUnicode);

  // The page from iconv and the one a machine without CP437 makes are one.
  const CodePage page = Page(437);
  // The empty last argument means no table of capitals. Folding a to z must work without one, as
  // the UpperCase checks below show.
  const CodePage builtIn(437, BuiltInCp437Tables(), {});
  EXPECT_EQ(tables->own, BuiltInCp437Tables().own);
  std::string everyByte;
  for (int code = 0; code < 256; ++code) {
    const auto byte = static_cast<std::uint8_t>(code);
    everyByte.push_back(static_cast<char>(code));
    EXPECT_EQ(page.ToUnicode(byte), kCp437ToUnicode[code]) << code;
    EXPECT_EQ(page.GlyphOf(byte), builtIn.GlyphOf(byte)) << code;
    EXPECT_EQ(page.FromUnicode(kCp437ToUnicode[code]), builtIn.FromUnicode(kCp437ToUnicode[code])) << code;
    EXPECT_EQ(page.UpperCase(byte), UpperAscii(code)) << code;
    EXPECT_EQ(builtIn.UpperCase(byte), UpperAscii(code)) << code;
  }
  EXPECT_EQ(page.ToUtf8(everyByte), builtIn.ToUtf8(everyByte));
  // Some of these have no byte in 437, such as the euro sign and the Cyrillic к. The two pages
  // must then agree on finding nothing, just as they agree on a byte.
  for (const char32_t typed : {U'β', U'μ', U'Ω', U'€', U'к', U'\u0080'}) {
    EXPECT_EQ(page.FromUnicode(typed), builtIn.FromUnicode(typed)) << static_cast<unsigned>(typed);
  }
  for (const std::string_view text : {"░▒▓ Café", "naïve", "кошка", "\xC3", ""}) {
    EXPECT_EQ(page.FromUtf8(text), builtIn.FromUtf8(text)) << text;
  }
}

TEST(CodePageTest, LettersAndSignsOfEachPage) {
  struct Case {
    int page;
    int code;
    char32_t character;
  };
  // Neighbouring pages are told apart by the bytes where they differ: 0xD5 is ı in 850 but € in
  // 858. In 866 the small letters lie in two runs, with а at 0xA0 and р at 0xE0, so a single
  // offset would not cover them.
  const Case cases[] = {
      {737, 0x80, U'Α'},  {737, 0x97, U'Ω'},  {737, 0x98, U'α'},  {737, 0xAA, U'ς'},      {737, 0xE0, U'ω'},
      {737, 0xE1, U'ά'},  {737, 0xEA, U'Ά'},  {737, 0xF4, U'Ϊ'},  {850, 0x9B, U'ø'},      {850, 0x9D, U'Ø'},
      {850, 0xB7, U'À'},  {850, 0xD5, U'ı'},  {850, 0xE1, U'ß'},  {850, 0xF5, U'§'},      {852, 0x88, U'ł'},
      {852, 0x9D, U'Ł'},  {852, 0xFD, U'ř'},  {852, 0xFC, U'Ř'},  {852, 0x8B, U'ő'},      {852, 0xA5, U'ą'},
      {852, 0xE7, U'š'},  {857, 0x8D, U'ı'},  {857, 0x98, U'İ'},  {857, 0x9E, U'Ş'},      {857, 0xA7, U'ğ'},
      {860, 0x84, U'ã'},  {860, 0x8E, U'Ã'},  {860, 0x94, U'õ'},  {863, 0x8A, U'è'},      {863, 0x91, U'È'},
      {863, 0x84, U'Â'},  {865, 0x9B, U'ø'},  {865, 0x9D, U'Ø'},  {865, 0xAF, U'¤'},      {866, 0x80, U'А'},
      {866, 0x9F, U'Я'},  {866, 0xA0, U'а'},  {866, 0xAA, U'к'},  {866, 0xE0, U'р'},      {866, 0xEF, U'я'},
      {866, 0xF0, U'Ё'},  {866, 0xF1, U'ё'},  {866, 0xFC, U'№'},  {866, 0xFF, U'\u00A0'}, {1125, 0xF7, U'і'},
      {1125, 0xF6, U'І'}, {1125, 0xF9, U'ї'}, {1125, 0xF8, U'Ї'}, {1125, 0xF5, U'є'},     {1125, 0xF4, U'Є'},
      {1125, 0xF3, U'ґ'}, {1125, 0xF2, U'Ґ'}, {1125, 0xAA, U'к'}, {855, 0x90, U'љ'},      {855, 0x91, U'Љ'},
      {855, 0x92, U'њ'},  {855, 0x80, U'ђ'},  {855, 0x94, U'ћ'},  {855, 0x9A, U'џ'},      {855, 0x82, U'ѓ'},
      {855, 0x96, U'ќ'},  {855, 0x88, U'ѕ'},  {855, 0x8E, U'ј'},  {855, 0x8F, U'Ј'},      {775, 0xD0, U'ą'},
      {775, 0xB5, U'Ą'},  {775, 0xD1, U'č'},  {775, 0xD3, U'ė'},  {775, 0xD7, U'ū'},      {775, 0x83, U'ā'},
      {775, 0x85, U'ģ'},  {775, 0xE9, U'ķ'},  {775, 0xEC, U'ņ'},  {775, 0xE4, U'õ'},      {858, 0xD5, U'€'},
      {858, 0x9B, U'ø'},  {858, 0xE1, U'ß'},  {869, 0xD6, U'α'},  {869, 0xA4, U'Α'},      {869, 0xFA, U'ω'},
      {869, 0xD5, U'Ω'},  {869, 0x9B, U'ά'},  {869, 0x86, U'Ά'},  {869, 0xA1, U'ΐ'},
  };
  std::map<int, CodePage> pages;
  for (const Case& c : cases) {
    // try_emplace keeps a page already stored under this number, and the reference stays valid
    // because a map does not move its elements.
    const CodePage& page = pages.try_emplace(c.page, Page(c.page)).first->second;
    const auto code = static_cast<std::uint8_t>(c.code);
    EXPECT_EQ(page.ToUnicode(code), c.character) << c.page << " byte " << c.code;
    EXPECT_EQ(page.FromUnicode(c.character), code) << c.page << " byte " << c.code;
  }
}

TEST(CodePageTest, EveryPageKeepsTheFramesShadowsAndPcGlyphs) {
  // Frames, shadows and blocks are written as bytes, so these codes must mean the same on every
  // page. Other frame codes are left out because some pages have letters there: 181 is Ą in 775
  // and 183 is À in 850.
  const std::uint8_t screenCodes[] = {176, 177, 178, 179, 180, 191, 192, 193, 194, 195, 196, 197,
                                      186, 187, 188, 200, 201, 205, 217, 218, 219, 220, 223, 254};
  for (const CodePageName& name : kCodePages) {
    const CodePage page = Page(name.number);
    for (const std::uint8_t code : screenCodes) {
      EXPECT_EQ(page.ToUnicode(code), kCp437ToUnicode[code]) << name.number << " byte " << int{code};
      EXPECT_EQ(page.FromUnicode(kCp437ToUnicode[code]), code) << name.number << " byte " << int{code};
    }
    for (int code = 0; code < 32; ++code) {
      EXPECT_EQ(page.ToUnicode(static_cast<std::uint8_t>(code)), kCp437ToUnicode[code]) << name.number;
    }
    EXPECT_EQ(page.ToUnicode(127), U'⌂') << name.number;
    // Byte 0 is drawn as a space but keeps U+0000 as its character, so that it still converts back
    // to 0 and not to 32.
    EXPECT_EQ(page.GlyphOf(0), U' ') << name.number;
    EXPECT_EQ(page.FromUnicode(U'\0'), 0) << name.number;
  }
}

TEST(CodePageTest, EveryByteComesBackFromItsCharacter) {
  for (const CodePageName& name : kCodePages) {
    const CodePage page = Page(name.number);
    std::string problem;
    const auto tables = ReadCodePageTables(name.number, problem);
    ASSERT_TRUE(tables.has_value()) << problem;
    for (int code = 0; code < 256; ++code) {
      const auto byte = static_cast<std::uint8_t>(code);
      const auto back = page.FromUnicode(page.ToUnicode(byte));
      ASSERT_TRUE(back.has_value()) << name.number << " byte " << code;
      // A PC glyph the page also has as a character of its own types as that.
      if (tables->own[code]) {
        EXPECT_EQ(*back, code) << name.number << " byte " << code;
      } else {
        EXPECT_EQ(page.ToUnicode(*back), page.ToUnicode(byte)) << name.number << " byte " << code;
      }
    }
  }
  // In 850 both byte 21 and byte 0xF5 show §. Typing § must give 0xF5, the page's own character,
  // and not the control code 21.
  const CodePage western = Page(850);
  EXPECT_EQ(western.ToUnicode(21), U'§');
  EXPECT_EQ(western.FromUnicode(U'§'), 0xF5);
  EXPECT_EQ(western.FromUnicode(U'¶'), 0xF4);
}

TEST(CodePageTest, BytesAPageLacksShowAsIn437) {
  std::string problem;
  const auto tables = ReadCodePageTables(857, problem);
  ASSERT_TRUE(tables.has_value()) << problem;
  const CodePage turkish = Page(857);
  // Page 857 defines nothing at these three bytes. They take 437's characters, and those
  // characters also lead back to the same bytes.
  for (const int code : {0xD5, 0xE7, 0xF2}) {
    const auto byte = static_cast<std::uint8_t>(code);
    EXPECT_FALSE(tables->own[code]) << code;
    EXPECT_EQ(turkish.ToUnicode(byte), kCp437ToUnicode[code]) << code;
    EXPECT_EQ(turkish.FromUnicode(kCp437ToUnicode[code]), byte) << code;
  }
}

TEST(CodePageTest, TypedSignsForTheCharacterAPageShows) {
  struct Case {
    int page;
    char32_t typed;
    std::optional<std::uint8_t> code;
  };
  // A keyboard may send a look-alike of the character a page holds. In 437 a typed β finds 0xE1,
  // which is shown as ß, and the Greek and micro forms of mu stand for each other. The help has
  // limits: 850 has ß at 0xE1 too, yet β finds nothing there.
  const Case cases[] = {
      {437, U'β', 0xE1},         {437, U'μ', 0xE6}, {437, U'Ω', 0xEA}, {850, U'μ', 0xE6},
      {850, U'β', std::nullopt}, {737, U'µ', 0xA3}, {737, U'Ω', 0x97}, {866, U'β', std::nullopt},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Page(c.page).FromUnicode(c.typed), c.code) << c.page << " U+" << std::hex << int(c.typed);
  }
}

TEST(CodePageTest, CapitalsOfEachPagesLetters) {
  struct Case {
    int page;
    std::string_view small;
    std::string_view capital;
  };
  const Case cases[] = {
      {437, "abc xyz é ü ñ", "ABC XYZ é ü ñ"},
      {866, "кошка ёж щука", "КОШКА ЁЖ ЩУКА"},
      {866, "КОШКА 12 №", "КОШКА 12 №"},
      {737, "γάτα ψυχή", "ΓΆΤΑ ΨΥΧΉ"},
      {737, "ς σ ϊ", "Σ Σ Ϊ"},
      {852, "łódź řeka žluť", "ŁÓDŹ ŘEKA ŽLUŤ"},
      {852, "őrült ß", "ŐRÜLT ß"},
      {857, "şığ i ı", "ŞIĞ İ I"},
      {850, "çà ñø æ ÿ", "ÇÀ ÑØ Æ ÿ"},
      {860, "ãõ ç σ φ", "ÃÕ Ç σ φ"},
      {863, "è ê", "È Ê"},
      {865, "æøå", "ÆØÅ"},
      {1125, "місто їжак ґанок євро", "МІСТО ЇЖАК ҐАНОК ЄВРО"},
      {855, "љубав њива ђак ћуд џеп ѓ ќ ѕ ј", "ЉУБАВ ЊИВА ЂАК ЋУД ЏЕП Ѓ Ќ Ѕ Ј"},
      {775, "ąčęėįšųūž āēģīķļņõ", "ĄČĘĖĮŠŲŪŽ ĀĒĢĪĶĻŅÕ"},
      {858, "çà ø € ÿ", "ÇÀ Ø € ÿ"},
      {869, "γάτα ψυχή ς ϊ", "ΓΆΤΑ ΨΥΧΉ Σ Ϊ"},
      {869, "σ φ", "Σ Φ"},
  };
  for (const Case& c : cases) {
    const CodePage page = Page(c.page);
    // The text goes to bytes, is folded there, and returns to UTF-8, because UpperCase works on
    // the page's bytes and not on Unicode.
    const std::string upper = page.UpperCase(Encode(page, c.small));
    EXPECT_EQ(page.ToUtf8(upper), c.capital) << c.page << ": " << c.small;
  }
  // Folding a second time must change nothing. Otherwise a text already in capitals could differ
  // from the same text folded once, and comparisons by UpperCase would fail.
  for (const CodePageName& name : kCodePages) {
    const CodePage page = Page(name.number);
    for (int code = 0; code < 256; ++code) {
      const std::uint8_t capital = page.UpperCase(static_cast<std::uint8_t>(code));
      EXPECT_EQ(page.UpperCase(capital), capital) << name.number << " byte " << code;
    }
  }
}

TEST(CodePageTest, ComparisonsThatIgnoreCase) {
  struct Case {
    int page;
    std::string_view a;
    std::string_view b;
    bool equal;
  };
  // Two texts are equal when their folded bytes are. In 437 café and CAFÉ stay different, since é
  // is not folded there, while cafe and CAFE match.
  const Case cases[] = {
      {866, "Кошка", "КОШКА", true}, {866, "кошка", "КОШКИ", false},
      {866, "кот", "кошка", false},  {437, "cafe", "CAFE", true},
      {437, "café", "CAFÉ", false},  {852, "Łódź", "ŁÓDŹ", true},
      {737, "Σοφία", "ΣΟΦΊΑ", true}, {737, "", "", true},
  };
  for (const Case& c : cases) {
    const CodePage page = Page(c.page);
    EXPECT_EQ(page.UpperCase(Encode(page, c.a)) == page.UpperCase(Encode(page, c.b)), c.equal)
        << c.page << ": " << c.a << " / " << c.b;
  }
}

TEST(CodePageTest, Utf8RoundTripsAndRefusals) {
  for (const CodePageName& name : kCodePages) {
    const CodePage page = Page(name.number);
    std::string problem;
    const auto tables = ReadCodePageTables(name.number, problem);
    ASSERT_TRUE(tables.has_value()) << problem;
    // Only the page's own bytes can make the round trip exactly. A filled-in one may come back as
    // another byte: 21 in 850 becomes § and returns as 0xF5.
    std::string ownBytes;
    for (int code = 0; code < 256; ++code) {
      if (tables->own[code]) ownBytes.push_back(static_cast<char>(code));
    }
    EXPECT_EQ(page.FromUtf8(page.ToUtf8(ownBytes)), ownBytes) << name.number;
    // In order: a sequence cut short, a second byte that does not continue the first, an encoded
    // surrogate, and valid text that no page here can hold.
    for (const std::string_view refused : {"\xC3", "\xC3\x28", "\xED\xA0\x80", "日本"}) {
      EXPECT_EQ(page.FromUtf8(refused), std::nullopt) << name.number << ": " << refused;
    }
    // Only 858 has the euro sign.
    EXPECT_EQ(page.FromUtf8("€uro").has_value(), name.number == 858) << name.number;
  }
  EXPECT_EQ(Page(866).FromUtf8("кошка cat"), std::optional<std::string>("\xAA\xAE\xE8\xAA\xA0 cat"));
  EXPECT_EQ(Page(737).ToUtf8("\x8A\x98\xA3\x98"), "Λαμα");
  EXPECT_EQ(Page(437).FromUtf8("кошка"), std::nullopt);
  // One character without a byte refuses the whole text. 866 could hold Caf, but no shortened or
  // patched string is returned.
  EXPECT_EQ(Page(866).FromUtf8("Café"), std::nullopt);
}

// The answer depends on the capitals handed to the constructor, not on the letters in the tables:
// the same tables give true with capitals and false without.
TEST(CodePageTest, WhetherAPageFoldsLettersBeyondAscii) {
  std::string problem;
  EXPECT_FALSE(MakeDefaultCodePage().FoldsBeyondAscii());
  for (const int number : {737, 850, 852, 857, 860, 863, 865, 866}) {
    const std::optional<CodePage> page = MakeCodePage(number, problem);
    ASSERT_TRUE(page) << problem;
    EXPECT_TRUE(page->FoldsBeyondAscii()) << number;
    // Without the C library's capitals (no UTF-8 locale), only a to z.
    const std::optional<CodePage::Tables> tables = ReadCodePageTables(number, problem);
    ASSERT_TRUE(tables) << problem;
    EXPECT_FALSE(CodePage(number, *tables, {}).FoldsBeyondAscii()) << number;
  }
}

TEST(CodePageTest, UnknownPagesAreRefused) {
  std::string problem;
  // 1252 is a real Windows code page, but not one of this program's, so knowing the number is not
  // enough to get a page.
  EXPECT_FALSE(MakeCodePage(1252, problem).has_value());
  EXPECT_NE(problem.find("1252"), std::string::npos) << problem;
  // Emptied so that the next check can only pass on text written by the second call.
  problem.clear();
  EXPECT_FALSE(ReadCodePageTables(999, problem).has_value());
  EXPECT_NE(problem.find("CP999"), std::string::npos) << problem;
}

}  // namespace
}  // namespace travo
