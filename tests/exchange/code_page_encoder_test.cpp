#include "exchange/code_page_encoder.h"

#include <gtest/gtest.h>
#include <iconv.h>

#include <optional>
#include <vector>

#include "exchange/list_export.h"
#include "exchange/list_import.h"
#include "platform/code_pages/cp437.h"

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
      {"\xCE\xB2\xCE\xBC", false, "\xE1\xE6", ""},     // beta and mu typed for the sharp s and micro glyphs
      {"e\xCC\x81t\xC3\xA9", false, "\x82t\x82", ""},  // e and a combining acute: é
      {"q\xCC\x81", false, "", "holds \"\xCC\x81\" (U+0301), which code page 437 lacks"},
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

// A byte 857 leaves undefined (D5, E7, F2) shows 437's character on the
// screen but is no character of the page: never written, the character refused.
TEST(CodePageEncoderTest, BytesThePageLeavesUndefinedAreNeverWritten) {
  std::string problem;
  const std::optional<CodePage> turkish = MakeCodePage(857, problem);
  ASSERT_TRUE(turkish.has_value()) << problem;
  for (const int code : {0xD5, 0xE7, 0xF2}) {
    const std::string shown = Utf8Of(kCp437ToUnicode[static_cast<std::size_t>(code)]);
    for (const bool transliterate : {false, true}) {
      CodePageEncoder encoder(*turkish, transliterate);
      const EncodedField field = encoder.Encode("a" + shown);
      EXPECT_EQ(field.bytes.find(static_cast<char>(code)), std::string::npos) << code;
      if (!transliterate) {
        EXPECT_NE(field.problem.find("which code page 857 lacks"), std::string::npos)
            << code << field.problem;
      }
    }
  }
  CodePageEncoder encoder(*turkish, false);
  EXPECT_EQ(encoder.Encode("\xC5\x9Fi\xC5\x9F").bytes, "\x9Fi\x9F");  // şiş
}

// Romanian s and t with a comma below go in as the cedilla letters where the
// page has only those (852), and the note names them once.
TEST(CodePageEncoderTest, CommaBelowLettersBecomeTheCedillaLettersOfThePage) {
  std::string problem;
  const std::optional<CodePage> central = MakeCodePage(852, problem);
  ASSERT_TRUE(central.has_value()) << problem;
  CodePageEncoder encoder(*central, false);
  EXPECT_EQ(encoder.WrittenAsNote(), "");
  EXPECT_EQ(encoder
                .Encode("\xC8\x9B"
                        "ar\xC4\x83")
                .bytes,
            "\xEE"
            "ar\xC7");                                                                  // țară
  EXPECT_EQ(encoder.Encode("\xC8\x98i \xC8\x99i \xC8\x9A").bytes, "\xB8i \xADi \xDD");  // Și și Ț
  EXPECT_EQ(encoder.Encode("\xC8\x9B").bytes, "\xEE");
  EXPECT_EQ(encoder.WrittenAsNote(),
            "\"\xC8\x9B\", \"\xC8\x98\", \"\xC8\x99\" and \"\xC8\x9A\" written as \"\xC5\xA3\", "
            "\"\xC5\x9E\", \"\xC5\x9F\" and \"\xC5\xA2\", the letters code page 852 has for them");
  // 437 has neither form.
  const CodePage defaultPage = MakeDefaultCodePage();
  CodePageEncoder western(defaultPage, false);
  EXPECT_NE(western.Encode("\xC8\x99").problem, "");
}

TEST(CodePageEncoderTest, AnImportReportNamesTheCommaBelowLettersOnce) {
  std::string problem;
  const std::optional<CodePage> central = MakeCodePage(852, problem);
  ASSERT_TRUE(central.has_value()) << problem;
  const ImportReport report = ImportList(
      "\xC8\x99"
      "coal\u0103\tschool\n\xC8\x9B"
      "ar\u0103\tcountry\nfa\xC8\x9B\u0103\tface\n",
      {}, *central, "ro.tsv");
  ASSERT_TRUE(report.writable) << report.failure;
  EXPECT_EQ(report.listBytes.substr(0, 7),
            "\xAD"
            "coal\xC7\x01");
  std::size_t notes = 0;
  for (const std::string& warning : report.warnings) {
    if (warning.find("written as") != std::string::npos) ++notes;
  }
  EXPECT_EQ(notes, 1u) << ::testing::PrintToString(report.warnings);
}

std::string ListIn(int number, const std::vector<std::string>& words) {
  std::string problem;
  const std::optional<CodePage> page = MakeCodePage(number, problem);
  std::string bytes;
  for (const std::string& word : words) bytes += *page->FromUtf8(word) + "\x01";
  return bytes;
}

// A list whose bytes read as words under another page, and not under the
// machine's, is named with that page; a list that reads as words is not.
TEST(CodePageEncoderTest, AListInAnotherPagesLettersIsNamedWithThatPage) {
  struct Case {
    int madeUnder;
    std::vector<std::string> words;
    int readUnder;
    std::string note;  // the page named first, or nothing
  };
  const Case cases[] = {
      {866, {"кошка", "^cat", "собака", "^dog"}, 437, "in code page 866: "},
      {866, {"кошка", "собака"}, 866, ""},
      {737, {"γάτα", "σκύλος"}, 866, "in code page 737: "},
      {1125, {"їжак", "ґанок"}, 437, "in code page 1125: "},
      {855, {"љубав", "њива"}, 866, "in code page 855: "},
      {437, {"café", "été", "naïve"}, 437, ""},
      {437, {"café", "été"}, 850, ""},  // the same letters there
      {437, {"cat", "dog"}, 866, ""},   // ASCII reads the same everywhere
  };
  for (const Case& c : cases) {
    std::string problem;
    const std::optional<CodePage> page = MakeCodePage(c.readUnder, problem);
    ASSERT_TRUE(page.has_value()) << problem;
    const std::string note = ListPageNote(ListIn(c.madeUnder, c.words), *page);
    SCOPED_TRACE(c.words.front() + " under " + std::to_string(c.readUnder) + ": " + note);
    if (c.note.empty()) {
      EXPECT_EQ(note, "");
    } else {
      EXPECT_NE(note.find(c.note), std::string::npos);
      EXPECT_NE(note.find("--codepage " + c.note.substr(13, c.note.size() - 15)), std::string::npos);
    }
  }
}

// Text in letters the machine's page lacks: the import names the page that has them all.
TEST(CodePageEncoderTest, AnImportInAnotherPagesLettersNamesThatPage) {
  struct Case {
    int page;
    std::vector<std::string> fields;
    std::string note;
  };
  const Case cases[] = {
      {437, {"кошка", "dog"}, "code page 866: import with --codepage 866 (or 1125, 855)"},
      {866, {"кіт", "місто"}, "code page 1125: import with --codepage 1125 (or 855)"},
      {866, {"ґанок"}, "code page 1125: import with --codepage 1125"},
      {437, {"γάτα"}, "code page 737: import with --codepage 737 (or 869)"},
      {437, {"中文"}, ""},
      {437, {"кошка", "中文"}, ""},  // no page has both
      {866, {"кошка"}, ""},
  };
  for (const Case& c : cases) {
    std::string problem;
    const std::optional<CodePage> page = MakeCodePage(c.page, problem);
    ASSERT_TRUE(page.has_value()) << problem;
    CodePageEncoder encoder(*page, false);
    for (const std::string& field : c.fields) encoder.Encode(field);
    const std::string note = encoder.OtherPageNote();
    if (c.note.empty()) {
      EXPECT_EQ(note, "") << c.fields.front();
    } else {
      EXPECT_NE(note.find(c.note), std::string::npos) << note;
    }
  }
}

TEST(CodePageEncoderTest, ExportAndImportReportsNameTheOtherPage) {
  const CodePage western = MakeDefaultCodePage();
  const ExportReport exported =
      ExportList(ListIn(866, {"кошка", "^cat", "собака", "^dog"}), {}, western, "RU.LST");
  const ImportReport imported = ImportList("кошка\tcat\n", {}, western, "ru.tsv");
  for (const std::vector<std::string>* warnings : {&exported.warnings, &imported.warnings}) {
    std::size_t named = 0;
    for (const std::string& warning : *warnings) {
      if (warning.find("--codepage 866") != std::string::npos) ++named;
    }
    EXPECT_EQ(named, 1u) << ::testing::PrintToString(*warnings);
  }
}

}  // namespace
}  // namespace travo
