#include <string>

#include "exchange/list_export.h"
#include "support/screen_fixture.h"
#include "travo/lists/word_list_file.h"

namespace travo {
namespace {

using namespace std::string_literals;
using testing::ScreenTest;

class ListWritersAgree : public ScreenTest {};

// Exporting a list file gives the pairs the trainer has after loading it and
// saving it again: the exporter leaves out what Save List leaves out, and an
// alternate stays with its word in both.
TEST_F(ListWritersAgree, ExportingAFileMatchesLoadingAndSavingIt) {
  const CodePage page = MakeDefaultCodePage();
  struct Case {
    const char* name;
    std::string file;
    std::string exported;  // without the header lines
  };
  const Case cases[] = {
      {"an alternate of a word that begins with blanks",
       "CAT\x01^CHAT\x01  LEAD\x01^X\x01"
       "DOG\x01",
       "CAT\tCHAT\nDOG\t\n"},
      {"an empty record owns no alternate",
       "CAT\x01\x01   \x01^CHAT\x01"
       "DOG\x01",
       "CAT\tCHAT\nDOG\t\n"},
      {"a word that begins with a byte 0",
       "A\x01\0Z\x01^X\x01^Y\x01"
       "B\x01^2\x01"s,
       "A\t\nB\t2\n"},
      {"a second alternate", "A\x01^1\x01^2\x01", "A\t1\n\t2\n"},
      {"alternates before the first word",
       "^X\x01^Y\x01"
       "CAT\x01^CHAT\x01",
       "CAT\tCHAT\n"},
      {"a record blank in its first 16 bytes owns its alternate",
       "CAT\x01" + std::string(16, ' ') +
           "x\x01^CHAT\x01"
           "DOG\x01",
       "CAT\t\nDOG\t\n"},
  };
  ExportOptions bare;
  bare.headerLines = false;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const ExportReport direct = ExportList(c.file, bare, page, "IN.LST");
    EXPECT_EQ(direct.text, c.exported);

    WriteFile('C', "IN.LST", c.file);
    ClearWordList(sys);
    bool leftOut = false;
    sys.words.SetCount(ReadListFile(sys, "IN.LST", 0, leftOut));
    ASSERT_EQ(WriteListFile(sys, "OUT.LST"), 0);
    EXPECT_EQ(ExportList(ReadFile('C', "OUT.LST"), bare, page, "OUT.LST").text, direct.text);
  }
}

}  // namespace
}  // namespace travo
