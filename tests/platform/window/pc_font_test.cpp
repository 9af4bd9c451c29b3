/*
 * Tests how the 256 glyphs of a code page are gathered from a PSF console font and from Unifont.
 * The parser tests and the last test work on data built in place and need no font files. The tests
 * that load the real fonts first ask FontsInstalled and skip without them, because their expected
 * glyphs come from the same installed files. UnifontLine and VgaFontFile fetch those glyphs, and
 * Filled makes glyphs that are easy to tell apart.
 */
#include "platform/window/pc_font.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/code_pages/code_page_names.h"
#include "platform/code_pages/cp437.h"
#include "platform/window/psf_font.h"
#include "platform/window/unifont_hex.h"

namespace travo {
namespace {

bool FontsInstalled() {
  const FontPaths paths;
  return std::filesystem::exists(paths.vgaFont) && std::filesystem::exists(paths.unifont);
}

// The glyph of `character` as the Unifont file spells it, read here apart from the parser.
std::optional<Glyph> UnifontLine(char32_t character) {
  // The file starts each line with the code in hex, so U+263A is looked for as "263A:".
  char prefix[16];
  std::snprintf(prefix, sizeof prefix, "%04X:", static_cast<unsigned>(character));
  std::ifstream file(FontPaths{}.unifont);
  std::string line;
  while (std::getline(file, line)) {
    // Five characters of prefix and 32 hex digits make a narrow glyph, 16 rows of one byte. A wide
    // glyph has 64 digits and is passed over.
    if (line.rfind(prefix, 0) != 0 || line.size() != 5 + 32) continue;
    Glyph glyph{};
    for (std::size_t row = 0; row < 16; ++row) {
      // Two digits make a row, so row 4 is read at offset 5 + 8 = 13.
      glyph[row] = static_cast<std::uint8_t>(std::stoi(line.substr(5 + 2 * row, 2), nullptr, 16));
    }
    return glyph;
  }
  return std::nullopt;
}

Glyph Filled(std::uint8_t byte) {
  Glyph glyph{};
  glyph.fill(byte);
  return glyph;
}

TEST(PsfFontTest, ReadsBothVersionsThroughTheirUnicodeTables) {
  // PSF1: 256 glyphs with a table; glyph 1 is A, and also the Alpha; glyph 2
  // is B, then a sequence (after FFFE) that must not be taken.
  std::string psf1 = {'\x36', '\x04', '\x02', '\x10'};
  // Each glyph is filled with its own number, so a lookup reveals which glyph it returned.
  for (int glyph = 0; glyph < 256; ++glyph) psf1.append(16, static_cast<char>(glyph));
  const auto entry = [&psf1](std::initializer_list<unsigned> values) {
    for (unsigned v : values) {
      // PSF1 table values are two bytes, low byte first: 0x391 is stored as 91 03.
      psf1.push_back(static_cast<char>(v & 0xFF));
      psf1.push_back(static_cast<char>(v >> 8));
    }
  };
  // An entry belongs to a glyph by its position, so glyph 0 needs its end mark FFFF even though it
  // stands for no character. The loop below does the same for glyphs 3 to 255.
  entry({0xFFFF});
  entry({'A', 0x391, 0xFFFF});
  entry({'B', 0xFFFE, 'C', 0x301, 0xFFFF});
  for (int glyph = 3; glyph < 256; ++glyph) entry({0xFFFF});
  std::string problem;
  const auto one = ParsePsfFont(psf1, problem);
  ASSERT_TRUE(one) << problem;
  EXPECT_EQ(one->at(U'A'), Filled(1));
  EXPECT_EQ(one->at(U'\x391'), Filled(1));
  EXPECT_EQ(one->at(U'B'), Filled(2));
  // C occurs only in the sequence with the combining accent 0x301; taking it would draw a plain C
  // with the glyph of the accented one.
  EXPECT_EQ(one->count(U'C'), 0u);

  // PSF2: two glyphs, UTF-8 table.
  std::string psf2 = {'\x72', '\xb5', '\x4a', '\x86'};
  // After the four magic bytes come version 0, header size 32, flag 1 for a Unicode table, 2
  // glyphs of 16 bytes, height 16 and width 8. These seven fields and the magic make up the 32
  // bytes.
  for (unsigned value : {0u, 32u, 1u, 2u, 16u, 16u, 8u}) {
    // Each field is four bytes, lowest first, so 32 is stored as 20 00 00 00.
    for (int i = 0; i < 4; ++i) psf2.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
  }
  psf2.append(16, '\x11');
  psf2.append(16, '\x22');
  psf2 += "\xe2\x98\xba\xff";  // U+263A
  // In this table FE begins a sequence and FF ends the glyph's entry. The y with its combining
  // accent must therefore give y alone no glyph.
  psf2 += "x\xfe\x79\xcc\x81\xff";
  const auto two = ParsePsfFont(psf2, problem);
  ASSERT_TRUE(two) << problem;
  EXPECT_EQ(two->at(U'\x263A'), Filled(0x11));
  EXPECT_EQ(two->at(U'x'), Filled(0x22));
  EXPECT_EQ(two->count(U'y'), 0u);
}

TEST(PsfFontTest, RefusesWhatACellCannotUse) {
  struct Case {
    std::string bytes;
    const char* why;
  };
  // The third header byte of a PSF1 file tells whether a Unicode table follows, the fourth how
  // many rows a glyph has. So the second row has glyphs of 14 rows, the third has no table, and
  // the last holds 100 bytes where 256 * 16 = 4096 are due.
  const Case cases[] = {
      {"not a font at all", "not a PSF"},
      {std::string{'\x36', '\x04', '\x02', '\x0e'} + std::string(256 * 14, '\0'), "8x16"},
      {std::string{'\x36', '\x04', '\x00', '\x10'} + std::string(256 * 16, '\0'), "Unicode"},
      {std::string{'\x36', '\x04', '\x02', '\x10'} + std::string(100, '\0'), "cut short"},
  };
  for (const Case& c : cases) {
    std::string problem;
    EXPECT_FALSE(ParsePsfFont(c.bytes, problem));
    EXPECT_NE(problem.find(c.why), std::string::npos) << problem;
  }
}

TEST(UnifontHexTest, TakesNarrowGlyphsOfTheWantedCharactersOnly) {
  const std::string text =
      "0041:0000000018242442427E424242420000\n"
      "0042:00000000007C4242427C424242427C00\r\n"
      "4E00:0000000000000000FFFE000000000000000000000000000000000000000000000000\n"
      "junk line\n"
      "263A:000000003C4281A581A599423C000000";
  // The filter turns B away, the 4E00 line is a wide glyph and the junk line does not parse, which
  // leaves two. The last line counts even without a newline.
  const auto glyphs = ParseUnifontHex(text, [](char32_t c) { return c != U'B'; });
  ASSERT_EQ(glyphs.size(), 2u);
  // Row 4 is digits 8 and 9 of the line, counted from 0.
  EXPECT_EQ(glyphs.at(U'A')[4], 0x18);
  EXPECT_EQ(glyphs.at(U'\x263A')[8], 0x81);
}

TEST(PcFontTest, EveryCodeHasAGlyphAndTheVgaFontComesFirst) {
  if (!FontsInstalled()) GTEST_SKIP() << "console-setup-linux or unifont is not installed";
  std::string problem;
  const CodePage page = MakeDefaultCodePage();
  const auto font = LoadPcFont(FontPaths{}, page, problem);
  ASSERT_TRUE(font) << problem;
  // The console font lacks these symbols and blocks; Unifont gives them.
  const std::u32string fromUnifont = U"☺☻♥♣♠◘○◙♂♀♪♫☼►◄↕▬↨∟↔⌂▓▄▌▐▀";
  int unifontCodes = 0;
  for (int code = 0; code < 256; ++code) {
    const char32_t character = page.GlyphOf(static_cast<std::uint8_t>(code));
    if (font->sources[code] != GlyphSource::kUnifont) continue;
    ++unifontCodes;
    EXPECT_NE(fromUnifont.find(character), std::u32string::npos) << "code " << code;
    // UnifontLine gives an empty optional for a character it cannot find, and that equals no
    // glyph, so the check fails then too.
    EXPECT_EQ(font->glyphs[code], UnifontLine(character)) << "code " << code;
  }
  // The loop shows that each code taken from Unifont is on the list. The equal count shows the
  // reverse: a listed symbol that came from the console font would leave the count short.
  EXPECT_EQ(unifontCodes, static_cast<int>(fromUnifont.size()));
  // Code 0 and the blank show nothing; the full block shows everything.
  EXPECT_EQ(font->glyphs[0], Glyph{});
  EXPECT_EQ(font->glyphs[0xDB], Filled(0xFF));
}

TEST(PcFontTest, AMissingFileIsOneLineNamingItsPackage) {
  FontPaths noVga;
  noVga.vgaFont = "/nonexistent/Uni2-VGA16.psf.gz";
  FontPaths noUnifont;
  noUnifont.unifont = "/nonexistent/unifont.hex";
  // The other font of each pair must be present, or the failure could come from that one and name
  // the wrong package.
  if (!FontsInstalled()) GTEST_SKIP() << "console-setup-linux or unifont is not installed";
  for (const auto& [paths, package] :
       {std::pair{noVga, "console-setup-linux"}, std::pair{noUnifont, "unifont"}}) {
    std::string problem;
    EXPECT_FALSE(LoadPcFont(paths, MakeDefaultCodePage(), problem));
    EXPECT_NE(problem.find(std::string("package ") + package), std::string::npos) << problem;
    EXPECT_EQ(problem.find('\n'), std::string::npos);
  }
}

// The console font's glyphs by character, read from its file.
UnicodeGlyphs VgaFontFile() {
  std::string bytes;
  if (gzFile file = gzopen(FontPaths{}.vgaFont.c_str(), "rb")) {
    char buffer[65536];
    // gzread returns 0 at the end and a negative number on an error; either ends the loop.
    for (int got; (got = gzread(file, buffer, sizeof buffer)) > 0;)
      bytes.append(buffer, static_cast<std::size_t>(got));
    gzclose(file);
  }
  std::string problem;
  // A file that cannot be opened or parsed gives an empty map, which the caller checks for before
  // using it.
  return ParsePsfFont(bytes, problem).value_or(UnicodeGlyphs{});
}

// Each code page draws its own letters where 437 has others, from the console
// font where it has them and from Unifont for the rest; every code of every
// page has a glyph.
TEST(PcFontTest, EachCodePageDrawsItsOwnLettersFromTheFontFiles) {
  if (!FontsInstalled()) GTEST_SKIP() << "console-setup-linux or unifont is not installed";
  const UnicodeGlyphs vga = VgaFontFile();
  ASSERT_FALSE(vga.empty());
  struct Case {
    int codePage;
    std::uint8_t code;
    char32_t character;
  };
  const Case cases[] = {
      {866, 0xAA, U'\x043A'},   // к, where 437 has ¬
      {866, 0x80, U'\x0410'},   // А
      {866, 0xF0, U'\x0401'},   // Ё
      {737, 0x9A, U'\x03B3'},   // γ, where 437 has Ü
      {737, 0xEA, U'\x0386'},   // Ά
      {852, 0x88, U'\x0142'},   // ł
      {857, 0x8D, U'\x0131'},   // dotless i
      {1125, 0xF3, U'\x0491'},  // ґ, where 437 has ≤
      {1125, 0xF7, U'\x0456'},  // і
      {855, 0x90, U'\x0459'},   // љ
      {775, 0xD0, U'\x0105'},   // ą
      {858, 0xD5, U'\x20AC'},   // €
      {869, 0xD6, U'\x03B1'},   // α
  };
  // Loaded once as the baseline: each case must draw something else than 437 does at the same
  // code.
  std::string problem437;
  const std::optional<PcFont> font437 = LoadPcFont(FontPaths{}, MakeDefaultCodePage(), problem437);
  ASSERT_TRUE(font437) << problem437;
  for (const Case& c : cases) {
    std::string problem;
    const std::optional<CodePage> page = MakeCodePage(c.codePage, problem);
    ASSERT_TRUE(page) << problem;
    // Checked before any font is loaded, so a wrong code page table is not mistaken for a wrong
    // glyph.
    ASSERT_EQ(page->GlyphOf(c.code), c.character) << c.codePage;
    const std::optional<PcFont> font = LoadPcFont(FontPaths{}, *page, problem);
    ASSERT_TRUE(font) << c.codePage << ": " << problem;
    const auto inVga = vga.find(c.character);
    // The console font has precedence, and Unifont is asked only when it lacks the character.
    const Glyph expected = inVga != vga.end() ? inVga->second : UnifontLine(c.character).value_or(Glyph{});
    EXPECT_EQ(font->glyphs[c.code], expected) << c.codePage << " code " << int{c.code};
    EXPECT_EQ(font->sources[c.code], inVga != vga.end() ? GlyphSource::kVgaFont : GlyphSource::kUnifont);
    // Fails if the loader draws 437's character for the code and ignores the page it was given.
    EXPECT_NE(font->glyphs[c.code], font437->glyphs[c.code]) << c.codePage << " code " << int{c.code};
    // The frames stay where every page has them.
    EXPECT_EQ(font->glyphs[0xC9], font437->glyphs[0xC9]) << c.codePage;
  }
  // The cases above sample single codes; here every known page only has to load.
  for (const CodePageName& name : kCodePages) {
    std::string problem;
    const std::optional<CodePage> page = MakeCodePage(name.number, problem);
    ASSERT_TRUE(page) << problem;
    EXPECT_TRUE(LoadPcFont(FontPaths{}, *page, problem)) << name.number << ": " << problem;
  }
}

TEST(PcFontTest, ACodeInNeitherFontIsNamedWithItsCodePage) {
  std::string problem;
  const std::optional<CodePage> page = MakeCodePage(866, problem);
  ASSERT_TRUE(page) << problem;
  UnicodeGlyphs most;
  for (int code = 0; code < 256; ++code) {
    // Leaves out the character of code AA, which is the 170 in the message.
    if (code != 0xAA) most[page->GlyphOf(static_cast<std::uint8_t>(code))] = Filled(1);
  }
  // The second font is empty, so nothing can fill the gap left in the first.
  EXPECT_FALSE(CombineFonts(most, {}, *page, problem));
  EXPECT_EQ(problem, "the fonts have no glyph for the codes 170 of code page 866");
}

}  // namespace
}  // namespace travo
