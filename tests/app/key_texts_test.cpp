// --help and the manual page are written by hand: what they say of the keys
// and of the date must be what the program does.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "screen/date_screen.h"
#include "support/shell_command.h"

namespace travo {
namespace {

std::string SourceFile(const std::string& name) {
  std::ifstream in(std::string(TRAVO_SOURCE_DIR) + "/" + name, std::ios::binary);
  std::stringstream content;
  content << in.rdbuf();
  return content.str();
}

// The text of a manual section, from its .SH line to the next.
std::string ManualSection(const std::string& manual, const std::string& heading) {
  const std::size_t start = manual.find(".SH " + heading + "\n");
  if (start == std::string::npos) return "";
  const std::size_t end = manual.find("\n.SH ", start + 1);
  return manual.substr(start, end == std::string::npos ? std::string::npos : end - start);
}

std::string HelpKeys() {
  const std::string help = testing::RunShellCommand(std::string(TRAVO_EXECUTABLE) + " --help").first;
  const std::size_t start = help.find("Keys:");
  return start == std::string::npos ? "" : help.substr(start, help.find("\n\n", start) - start);
}

TEST(KeyTexts, HelpAndTheManualNameTheListKeysThereAreAndNoOthers) {
  const std::string help = HelpKeys();
  const std::string keys = ManualSection(SourceFile("packaging/travo.1"), "KEYS");
  ASSERT_FALSE(help.empty());
  ASSERT_FALSE(keys.empty());
  for (const std::string& text : {help, keys}) {
    for (const char* key :
         {"Up and Down", "Left and Right", "Home", "End", "Ins", "Del", "F10", "F5", "Enter", "Esc"}) {
      EXPECT_NE(text.find(key), std::string::npos) << key << " in\n" << text;
    }
  }
  // Lists have no page keys.
  EXPECT_EQ(help.find("PgUp"), std::string::npos) << help;
  EXPECT_EQ(help.find("PgDn"), std::string::npos) << help;
  EXPECT_EQ(keys.find("PgUp"), keys.find("PgUp and PgDn do nothing")) << keys;
}

// The terminal runs without signals from keys.
TEST(KeyTexts, CtrlZIsSaidToBeAKeyOfTheProgram) {
  const std::string help = HelpKeys();
  const std::string keys = ManualSection(SourceFile("packaging/travo.1"), "KEYS");
  EXPECT_NE(help.find("Ctrl-Z"), std::string::npos) << help;
  EXPECT_NE(help.find("neither suspend"), std::string::npos) << help;
  EXPECT_NE(keys.find("Ctrl\\-Z"), std::string::npos) << keys;
  EXPECT_NE(keys.find("neither suspend"), std::string::npos) << keys;
}

TEST(KeyTexts, TheManualAndTheReadmeSayHowATwoDigitYearIsRead) {
  const std::string screens = ManualSection(SourceFile("packaging/travo.1"), "SCREENS");
  const std::string readme = SourceFile("README.md");
  EXPECT_NE(screens.find("87 to 99 is 1987 to 1999, and\n00 to 86 is 2000 to 2086"), std::string::npos)
      << screens;
  const std::size_t changes = readme.find("## Choices for safety and for today's machines");
  ASSERT_NE(changes, std::string::npos);
  EXPECT_NE(readme.find("00 to 86 are 2000 to 2086", changes), std::string::npos);
  // What they say is what the date screen does.
  struct Case {
    const char* answer;
    int year;
  };
  for (const Case& c : {Case{"01/02/86", 2086}, Case{"01/02/00", 2000}, Case{"01/02/27", 2027},
                        Case{"01/02/87", 1987}, Case{"01/02/99", 1999}}) {
    int month = 0;
    int day = 0;
    int year = 0;
    ASSERT_TRUE(CheckDateAnswer(c.answer, month, day, year)) << c.answer;
    EXPECT_EQ(year, c.year) << c.answer;
  }
}

}  // namespace
}  // namespace travo
