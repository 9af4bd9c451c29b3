#include "platform/web/page_charsets.h"

#include <gtest/gtest.h>
#include <iconv.h>

#include <cerrno>
#include <string>

#include "platform/code_pages/code_page_names.h"
#include "platform/code_pages/cp437.h"

namespace travo {
namespace {

// What the page's converter gives for `bytes` with an output buffer of
// `room` bytes: the output, and errno or 0.
struct Converted {
  std::string out;
  int error = 0;
  std::size_t inLeft = 0;
};

Converted Convert(const PageCodePage* page, std::string bytes, std::size_t room) {
  std::string buffer(room, '\0');
  char* in = bytes.data();
  std::size_t inLeft = bytes.size();
  char* out = buffer.data();
  std::size_t outLeft = room;
  errno = 0;
  const std::size_t result = PageCharsetToUtf8(page, &in, &inLeft, &out, &outLeft);
  Converted converted{buffer.substr(0, room - outLeft), result == 0 ? 0 : errno, inLeft};
  return converted;
}

// The table the build makes, as this machine's iconv gives it.
PageCodePage FromIconv(int number) {
  PageCodePage page{number, {}};
  const iconv_t converter = iconv_open("UTF-8", ("CP" + std::to_string(number)).c_str());
  EXPECT_NE(converter, reinterpret_cast<iconv_t>(-1));
  for (int code = 0; code < 256; ++code) {
    char byte = static_cast<char>(code);
    char out[8];
    char* in = &byte;
    char* to = out;
    std::size_t inLeft = 1, outLeft = sizeof out;
    iconv(converter, nullptr, nullptr, nullptr, nullptr);
    const bool ok = iconv(converter, &in, &inLeft, &to, &outLeft) != static_cast<std::size_t>(-1);
    const Utf8Step step = DecodeUtf8(std::string_view(out, sizeof out - outLeft));
    page.unicode[code] = ok ? step.codePoint : kNoCharacter;
  }
  iconv_close(converter);
  return page;
}

TEST(PageCharsetsTest, NamesOfTheCodePagesAndOfUtf8) {
  EXPECT_EQ(PageCharsetNumber("CP850"), 850);
  EXPECT_EQ(PageCharsetNumber("cp437"), 437);
  EXPECT_EQ(PageCharsetNumber("UTF-8"), 0);
  EXPECT_EQ(PageCharsetNumber("utf8"), 0);
  for (const char* other : {"CP437//TRANSLIT", "SHIFT_JIS", "CP", "CPx50", "WINDOWS-1252", "", "CP1234567"}) {
    EXPECT_EQ(PageCharsetNumber(other), std::nullopt) << other;
  }
}

TEST(PageCharsetsTest, EveryCodePageConvertsAsTheMachinesIconv) {
  for (const CodePageName& name : kCodePages) {
    const PageCodePage page = FromIconv(name.number);
    std::string all;
    std::string expected;
    for (int code = 0; code < 256; ++code) {
      if (page.unicode[code] == kNoCharacter) continue;
      all.push_back(static_cast<char>(code));
      AppendUtf8(expected, page.unicode[code]);
    }
    const Converted converted = Convert(&page, all, 1024);
    EXPECT_EQ(converted.error, 0) << name.number;
    EXPECT_EQ(converted.out, expected) << name.number;
  }
}

TEST(PageCharsetsTest, FailuresAsIconvReportsThem) {
  PageCodePage page = FromIconv(850);
  page.unicode[0xF0] = kNoCharacter;
  struct Case {
    const char* what;
    const PageCodePage* page;
    std::string bytes;
    std::size_t room;
    std::string out;
    int error;
    std::size_t inLeft;
  };
  const Case cases[] = {
      {"a byte with no character stops before it", &page, "ab\xF0z", 16, "ab", EILSEQ, 2},
      {"no room for a two-byte character", &page, "a\x82", 2, "a", E2BIG, 1},
      {"exactly enough room", &page, "a\x82", 3, "a\xC3\xA9", 0, 0},
      {"UTF-8 passes through", nullptr, "k\xC3\xA9\xE2\x82\xAC", 16, "k\xC3\xA9\xE2\x82\xAC", 0, 0},
      {"UTF-8 cut off at the end", nullptr, "k\xE2\x82", 16, "k", EINVAL, 2},
      {"not UTF-8", nullptr, "k\xFFz", 16, "k", EILSEQ, 2},
      {"no room for a UTF-8 character", nullptr, "\xE2\x82\xAC", 2, "", E2BIG, 3},
  };
  for (const Case& c : cases) {
    const Converted converted = Convert(c.page, c.bytes, c.room);
    EXPECT_EQ(converted.out, c.out) << c.what;
    EXPECT_EQ(converted.error, c.error) << c.what;
    EXPECT_EQ(converted.inLeft, c.inLeft) << c.what;
  }
}

}  // namespace
}  // namespace travo
