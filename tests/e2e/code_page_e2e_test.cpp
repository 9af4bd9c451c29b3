/*
 * Drives the real program through a pseudo-terminal, sending keys and reading the screen, to check
 * typed Cyrillic under two code pages. The fixture gives each test its own scratch folder as drive
 * C, and LoadAndDrill takes the program from its menu into a drill. Keys are sent after the screen
 * shows the prompt that takes them, since the program runs at its own pace. The tests then judge a
 * typed word by the screen text and by how far the bell count has risen.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "platform/code_pages/cp437.h"
#include "support/pty_terminal.h"
#include "support/scratch_folder.h"

namespace travo {
namespace {

namespace fs = std::filesystem;

// The UTF-8 capitals of a Cyrillic word's small letters (Ukrainian's і ї є ґ too).
std::string CyrillicCapitals(std::string_view word) {
  std::string upper;
  while (!word.empty()) {
    const Utf8Step step = DecodeUtf8(word);
    char32_t c = step.codePoint;
    // Small а to я lie 0x20 above their capitals: U+043A becomes U+041A. Results end at U+042F, so
    // the next line cannot shift them again.
    if (c >= 0x0430 && c <= 0x044F) c -= 0x20;
    // This block lies 0x50 above its capitals: Ukrainian і, U+0456, becomes U+0406. The letter ґ
    // fits neither range and has its own line.
    if (c >= 0x0450 && c <= 0x045F) c -= 0x50;
    if (c == 0x0491) c = 0x0490;
    AppendUtf8(upper, c);
    // The loop ends because each step takes at least one byte off the front.
    word.remove_prefix(step.length);
  }
  return upper;
}

class CodePageEndToEndTest : public ::testing::Test {
 protected:
  PtyTerminal::Options OptionsFor(const char* codePage) const {
    PtyTerminal::Options options;
    options.environment = {
        {"TRAVO_DRIVE_C", drive_.string()}, {"TRAVO_SOUND", "off"}, {"TRAVO_CODEPAGE", codePage}};
    return options;
  }

  static bool Shows(const PtyTerminal& terminal, const std::string& text) {
    for (int row = 1; row <= 25; ++row) {
      if (terminal.RowText(row).find(text) != std::string::npos) return true;
    }
    return false;
  }

  static bool IsWaiting(const PtyTerminal& terminal) {
    // Both signs are needed: the program has switched to the alternate screen and its bottom row
    // has been drawn.
    return terminal.AltScreen() && terminal.RowText(25).find("F1-Setup") != std::string::npos;
  }

  // Loads the sample list `name` with all its words and starts a drill of all of them.
  void LoadAndDrill(PtyTerminal& terminal, const std::string& name) {
    // The list has to be on the drive before L is sent, because the next wait looks for its name
    // on the screen.
    fs::copy_file(fs::path(TRAVO_SOURCE_DIR) / "samples" / (name + ".LST"), drive_ / (name + ".LST"));
    ASSERT_TRUE(terminal.WaitFor([&] { return IsWaiting(terminal); }, 10)) << terminal.ScreenText();
    terminal.Send("L");
    ASSERT_TRUE(terminal.WaitFor([&] { return Shows(terminal, name); }, 10)) << terminal.ScreenText();
    terminal.Send("\r");
    ASSERT_TRUE(terminal.WaitFor([&] { return Shows(terminal, "Size of words to load"); }, 10))
        << terminal.ScreenText();
    terminal.Send("\r");
    // The menu coming back shows that loading is over, so B will be read as a menu choice.
    ASSERT_TRUE(
        terminal.WaitFor([&] { return IsWaiting(terminal) && Shows(terminal, "Q - Quit Program"); }, 10))
        << terminal.ScreenText();
    terminal.Send("B");
    // The upper limit of 20 shows that the whole list was loaded; Enter alone then drills all of
    // them.
    ASSERT_TRUE(terminal.WaitFor([&] { return Shows(terminal, "Drill with how many words (1 - 20)"); }, 10))
        << terminal.ScreenText();
    terminal.Send("\r");
  }

  static std::vector<std::string> SourceWords(const std::string& name) {
    std::vector<std::string> words;
    std::ifstream source(fs::path(TRAVO_SOURCE_DIR) / "samples/sources" / (name + ".tsv"));
    for (std::string line; std::getline(source, line);) {
      const std::size_t tab = line.find('\t');
      // Blank lines, # lines and lines without a tab hold no pair; from the others the text before
      // the first tab is kept.
      if (line.empty() || line[0] == '#' || tab == std::string::npos) continue;
      words.push_back(line.substr(0, tab));
    }
    return words;
  }

  static void LeaveTheDrillAndQuit(PtyTerminal& terminal) {
    terminal.Send("\x1b");
    ASSERT_TRUE(terminal.WaitFor([&] { return Shows(terminal, "Exit Drill (Y/N):"); }, 10))
        << terminal.ScreenText();
    terminal.Send("Y");
    ASSERT_TRUE(terminal.WaitFor([&] { return Shows(terminal, "Q - Quit Program"); }, 10))
        << terminal.ScreenText();
    // Q and the Y that confirms it go out together; an exit status of 0 proves an orderly end.
    terminal.Send("QY");
    EXPECT_EQ(terminal.WaitForExit(10), std::optional<int>(0)) << terminal.ScreenText();
  }

  ScratchFolder scratch_{"travo-code-page-e2e"};
  // Initialised from scratch_, so it must stay declared after it.
  const fs::path& drive_ = scratch_.Path();
};

// On a Ukrainian machine a word typed in small letters (і ї є ґ among them,
// UTF-8 from the terminal) is the right answer to its capitals in the drill.
TEST_F(CodePageEndToEndTest, UnderCodePage1125AUkrainianWordTypedInSmallLettersIsRight) {
  const std::vector<std::string> words = SourceWords("UKRAINIA");
  // Ties the source file to the count of 20 that LoadAndDrill expects in the prompt.
  ASSERT_EQ(words.size(), 20u);
  PtyTerminal terminal(TRAVO_EXECUTABLE, OptionsFor("1125"));
  LoadAndDrill(terminal, "UKRAINIA");
  std::string flashed;
  const auto aWordFlashes = [&] {
    for (const std::string& word : words) {
      // The test cannot know which word comes first, so it looks for all of them. The blanks on
      // both sides keep a word from matching inside a longer one.
      if (Shows(terminal, "  " + CyrillicCapitals(word) + "  ")) flashed = word;
    }
    return !flashed.empty();
  };
  ASSERT_TRUE(terminal.WaitFor(aWordFlashes, 10)) << terminal.ScreenText();
  ASSERT_TRUE(terminal.WaitFor([&] { return Shows(terminal, "Enter word:"); }, 10)) << terminal.ScreenText();
  // Counted just before typing, so bells from loading and starting the drill do not matter.
  const int bellsBefore = terminal.Bells();
  terminal.Send(flashed);
  ASSERT_TRUE(
      terminal.WaitFor([&] { return Shows(terminal, "Enter word:" + CyrillicCapitals(flashed)); }, 10))
      << flashed << "\n"
      << terminal.ScreenText();
  terminal.Send("\r");
  // One of the 20 words is done. With no miss and no new bell, the answer was taken as right.
  ASSERT_TRUE(terminal.WaitFor([&] { return Shows(terminal, "Left   19"); }, 10)) << terminal.ScreenText();
  EXPECT_TRUE(Shows(terminal, "Missed 0")) << terminal.ScreenText();
  EXPECT_EQ(terminal.Bells(), bellsBefore) << terminal.ScreenText();
  // Esc should meet the next question, not the moment between two words.
  ASSERT_TRUE(terminal.WaitFor([&] { return Shows(terminal, "Enter word:"); }, 10)) << terminal.ScreenText();
  LeaveTheDrillAndQuit(terminal);
}

// Under 866, which lacks Ukrainian і, the і of a typed word rings the bell
// and the rest of the word is typed.
TEST_F(CodePageEndToEndTest, ALetterThePageLacksRingsTheBellAndIsNotTyped) {
  PtyTerminal terminal(TRAVO_EXECUTABLE, OptionsFor("866"));
  LoadAndDrill(terminal, "RUSSIAN");
  ASSERT_TRUE(terminal.WaitFor([&] { return Shows(terminal, "Enter word:"); }, 10)) << terminal.ScreenText();
  const int bellsBefore = terminal.Bells();
  terminal.Send("місто");
  ASSERT_TRUE(terminal.WaitFor([&] { return Shows(terminal, "Enter word:МСТО"); }, 10))
      << terminal.ScreenText();
  // The count is waited for apart from the text, and must rise by exactly one for the one refused
  // letter.
  ASSERT_TRUE(terminal.WaitFor([&] { return terminal.Bells() == bellsBefore + 1; }, 10)) << terminal.Bells();
  LeaveTheDrillAndQuit(terminal);
}

}  // namespace
}  // namespace travo
