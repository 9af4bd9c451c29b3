#include <gtest/gtest.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/wait.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <regex>
#include <string>

#include "support/pty_terminal.h"
#include "support/scratch_folder.h"
#include "support/shell_command.h"

namespace travo {
namespace {

namespace fs = std::filesystem;

class TerminalEndToEndTest : public ::testing::Test {
 protected:
  PtyTerminal::Options OptionsForDrive() const {
    PtyTerminal::Options options;
    // The bell, whatever sound card the machine has: the tests look for it.
    options.environment = {{"TRAVO_DRIVE_C", drive_.string()}, {"TRAVO_SOUND", "off"}};
    return options;
  }

  // The program is up and waiting: its status row is drawn.
  static bool IsWaiting(const PtyTerminal& terminal) {
    return terminal.AltScreen() && terminal.RowText(25).find("F1-Setup") != std::string::npos;
  }

  static bool Shows(const PtyTerminal& terminal, const std::string& text) {
    for (int row = 1; row <= 25; ++row) {
      if (terminal.RowText(row).find(text) != std::string::npos) return true;
    }
    return false;
  }

  ScratchFolder scratch_{"travo-e2e"};
  const fs::path& drive_ = scratch_.Path();
};

// The last cursor shape sequence in `bytes`: DECSCUSR or the Linux console's.
std::string LastCursorShape(const std::string& bytes) {
  static const std::regex kShape(R"(\x1b\[\d* q|\x1b\[\?\d+c)");
  std::string last;
  for (auto it = std::sregex_iterator(bytes.begin(), bytes.end(), kShape); it != std::sregex_iterator();
       ++it) {
    last = it->str();
  }
  return last;
}

TEST_F(TerminalEndToEndTest, VersionAndHelpPrintAndSucceed) {
  const auto [version, versionStatus] =
      testing::RunShellCommand(std::string(TRAVO_EXECUTABLE) + " --version");
  EXPECT_EQ(versionStatus, 0);
  EXPECT_EQ(version.rfind("travo ", 0), 0u) << version;
  const auto [help, helpStatus] = testing::RunShellCommand(std::string(TRAVO_EXECUTABLE) + " /M --help");
  EXPECT_EQ(helpStatus, 0);
  for (const char* part : {"Usage", "TRAVO_DRIVE_A", "Exit status", "F1"}) {
    EXPECT_NE(help.find(part), std::string::npos) << part;
  }
}

TEST_F(TerminalEndToEndTest, WithoutATerminalItStopsWithStatusTwo) {
  const auto [output, status] = testing::RunShellCommand(std::string(TRAVO_EXECUTABLE) + " < /dev/null 2> " +
                                                         (drive_ / "err").string());
  EXPECT_EQ(status, 2);
  EXPECT_EQ(output, "");
  EXPECT_TRUE(fs::file_size(drive_ / "err") > 0);

  PtyTerminal::Options options = OptionsForDrive();
  options.outputToDevNull = true;
  PtyTerminal terminal(TRAVO_EXECUTABLE, options);
  EXPECT_EQ(terminal.WaitForExit(10), std::optional<int>(2));
  EXPECT_NE(terminal.Output().find("terminal"), std::string::npos) << terminal.Output();
  EXPECT_FALSE(terminal.AltScreen());
}

TEST_F(TerminalEndToEndTest, TerminalThatCannotPlaceTheCursorIsRefused) {
  PtyTerminal::Options options = OptionsForDrive();
  options.environment.emplace_back("TERM", "dumb");
  PtyTerminal terminal(TRAVO_EXECUTABLE, options);
  EXPECT_EQ(terminal.WaitForExit(10), std::optional<int>(2));
  EXPECT_NE(terminal.Output().find("dumb"), std::string::npos) << terminal.Output();
}

TEST_F(TerminalEndToEndTest, EndingSignalsAndCrashesGiveTheTerminalBack) {
  for (const int signal : {SIGTERM, SIGHUP, SIGINT, SIGQUIT, SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT}) {
    SCOPED_TRACE(::strsignal(signal));
    PtyTerminal terminal(TRAVO_EXECUTABLE, OptionsForDrive());
    ASSERT_TRUE(terminal.WaitFor([&] { return IsWaiting(terminal); }, 10)) << terminal.ScreenText();
    ::kill(terminal.Pid(), signal);
    EXPECT_EQ(terminal.WaitForExit(10), std::optional<int>(128 + signal));
    EXPECT_FALSE(terminal.AltScreen());
    EXPECT_TRUE(terminal.CursorVisible());
    EXPECT_EQ(terminal.RowText(1).rfind("shell prompt $ ", 0), 0u) << terminal.ScreenText();
  }
}

TEST_F(TerminalEndToEndTest, StopGivesTheTerminalBackAndContinueRepaints) {
  PtyTerminal terminal(TRAVO_EXECUTABLE, OptionsForDrive());
  ASSERT_TRUE(terminal.WaitFor([&] { return IsWaiting(terminal); }, 10));
  ::kill(terminal.Pid(), SIGTSTP);
  ASSERT_TRUE(terminal.WaitFor([&] { return terminal.IsStopped(); }, 10));
  terminal.Pump(0.1);
  EXPECT_FALSE(terminal.AltScreen());
  EXPECT_TRUE(terminal.CursorVisible());
  ::kill(terminal.Pid(), SIGCONT);
  EXPECT_TRUE(terminal.WaitFor([&] { return IsWaiting(terminal); }, 10)) << terminal.ScreenText();
  EXPECT_EQ(terminal.Glyph(2, 8), U'░');
  terminal.Send("QY");
  EXPECT_EQ(terminal.WaitForExit(10), std::optional<int>(0));
}

TEST_F(TerminalEndToEndTest, EnterEndsALineEntryAndCtrlJBeeps) {
  PtyTerminal terminal(TRAVO_EXECUTABLE, OptionsForDrive());
  ASSERT_TRUE(terminal.WaitFor([&] { return IsWaiting(terminal); }, 10)) << terminal.ScreenText();
  terminal.Send("\x1bOQ7");  // F2, then a speed
  const auto asks = [&] { return Shows(terminal, "Enter new flash speed (1-999):7"); };
  ASSERT_TRUE(terminal.WaitFor(asks, 10)) << terminal.ScreenText();
  const int bellsBefore = terminal.Bells();
  terminal.Send("\n");
  ASSERT_TRUE(terminal.WaitFor([&] { return terminal.Bells() > bellsBefore; }, 10)) << terminal.ScreenText();
  terminal.Pump(0.3);
  EXPECT_TRUE(asks()) << terminal.ScreenText();
  terminal.Send("\r");
  EXPECT_TRUE(terminal.WaitFor([&] { return !Shows(terminal, "Enter new flash speed"); }, 10))
      << terminal.ScreenText();
  EXPECT_EQ(terminal.Bells(), bellsBefore + 1);
  terminal.Send("QY");
  EXPECT_EQ(terminal.WaitForExit(10), std::optional<int>(0)) << terminal.ScreenText();
}

TEST_F(TerminalEndToEndTest, CursorShapeIsGivenBackAtAStopAndAnEndingSignalAndSetAgainOnContinue) {
  PtyTerminal terminal(TRAVO_EXECUTABLE, OptionsForDrive());
  ASSERT_TRUE(terminal.WaitFor([&] { return IsWaiting(terminal); }, 10));
  terminal.Send("Q");
  ASSERT_TRUE(terminal.WaitFor([&] { return Shows(terminal, "Exit program (Y/N):"); }, 10));
  terminal.Pump(0.2);
  EXPECT_EQ(LastCursorShape(terminal.Output()), "\x1b[1 q");
  ::kill(terminal.Pid(), SIGTSTP);
  ASSERT_TRUE(terminal.WaitFor([&] { return terminal.IsStopped(); }, 10));
  terminal.Pump(0.1);
  EXPECT_EQ(LastCursorShape(terminal.Output()), "\x1b[2 q");
  ::kill(terminal.Pid(), SIGCONT);
  EXPECT_TRUE(terminal.WaitFor([&] { return LastCursorShape(terminal.Output()) == "\x1b[1 q"; }, 10));
  ::kill(terminal.Pid(), SIGTERM);
  EXPECT_EQ(terminal.WaitForExit(10), std::optional<int>(128 + SIGTERM));
  EXPECT_EQ(LastCursorShape(terminal.Output()), "\x1b[2 q");
}

TEST_F(TerminalEndToEndTest, ClosedTerminalEndsTheProgram) {
  PtyTerminal terminal(TRAVO_EXECUTABLE, OptionsForDrive());
  ASSERT_TRUE(terminal.WaitFor([&] { return IsWaiting(terminal); }, 10));
  terminal.HangUp();
  EXPECT_EQ(terminal.WaitForExit(10), std::optional<int>(128 + SIGHUP));
}

TEST_F(TerminalEndToEndTest, TooSmallTerminalAsksForRoomThenRepaints) {
  PtyTerminal terminal(TRAVO_EXECUTABLE, OptionsForDrive());
  ASSERT_TRUE(terminal.WaitFor([&] { return IsWaiting(terminal); }, 10));
  terminal.Pump(0.3);
  // Rows the clock and the marquee leave alone.
  const auto stableRows = [&] {
    std::string text;
    for (int row : {1, 2, 3, 4, 8, 9, 11, 13, 15, 17, 19, 23, 24, 25}) {
      text += terminal.TextAt(row, 1, 80) + "\n";
    }
    return text;
  };
  const std::string before = stableRows();

  terminal.Resize(20, 60);
  const auto asksForRoom = [&] {
    for (int row = 1; row <= 20; ++row) {
      if (terminal.RowText(row).find("enlarge the terminal to 80x25") != std::string::npos) {
        return true;
      }
    }
    return false;
  };
  EXPECT_TRUE(terminal.WaitFor(asksForRoom, 10)) << terminal.ScreenText();
  // Typed blind: nothing of it may be answered once the screen is back.
  terminal.Send("q");
  terminal.Pump(0.3);

  terminal.Resize(30, 100);
  EXPECT_TRUE(terminal.WaitFor([&] { return stableRows() == before; }, 10))
      << terminal.ScreenText() << "\nwanted\n"
      << before;
  EXPECT_FALSE(asksForRoom());
  for (int row = 26; row <= 30; ++row) {
    EXPECT_EQ(terminal.RowText(row), std::string(100, ' ')) << "row " << row;
  }
  terminal.Pump(0.5);
  EXPECT_FALSE(Shows(terminal, "Exit program")) << terminal.ScreenText();
  EXPECT_EQ(stableRows(), before);
  terminal.Send("Q");
  ASSERT_TRUE(terminal.WaitFor([&] { return Shows(terminal, "Exit program (Y/N):"); }, 10))
      << terminal.ScreenText();
  terminal.Send("Y");
  EXPECT_EQ(terminal.WaitForExit(10), std::optional<int>(0));
}

// Each type shows and hides its cursor in its own way: tmux and screen make
// it very visible with a sequence that does not undo hiding it. The shape is
// the PC's blinking block, and at the end the terminal is given its normal
// shape back (Se where terminfo has it, else DECSCUSR's default).
TEST_F(TerminalEndToEndTest, CursorShowsInAnswerFieldsOnEveryTerminalType) {
  struct Case {
    const char* type;
    const char* shape;
    const char* reset;
  };
  for (const Case& c :
       {Case{"xterm", "\x1b[1 q", "\x1b[2 q"}, Case{"xterm-256color", "\x1b[1 q", "\x1b[2 q"},
        Case{"tmux", "\x1b[1 q", "\x1b[2 q"}, Case{"tmux-256color", "\x1b[1 q", "\x1b[2 q"},
        Case{"screen", "\x1b[1 q", "\x1b[0 q"}, Case{"screen-256color", "\x1b[1 q", "\x1b[0 q"},
        Case{"linux", "\x1b[?6c", "\x1b[?0c"}}) {
    const char* type = c.type;
    SCOPED_TRACE(type);
    PtyTerminal::Options options = OptionsForDrive();
    options.environment.emplace_back("TERM", type);
    PtyTerminal terminal(TRAVO_EXECUTABLE, options);
    // The Linux console has no alternate screen.
    ASSERT_TRUE(terminal.WaitFor([&] { return Shows(terminal, "F1-Setup"); }, 10)) << terminal.ScreenText();
    terminal.Pump(0.2);
    EXPECT_FALSE(terminal.CursorVisible());  // the menu reads its keys without one

    terminal.Send("Q");
    ASSERT_TRUE(terminal.WaitFor([&] { return Shows(terminal, "Exit program (Y/N):"); }, 10))
        << terminal.ScreenText();
    terminal.Pump(0.2);
    EXPECT_TRUE(terminal.CursorVisible());
    EXPECT_EQ(terminal.CursorPosition(), std::make_pair(12, 49));
    EXPECT_EQ(LastCursorShape(terminal.Output()), c.shape);
    if (c.shape[3] == ' ') {
      EXPECT_EQ(terminal.CursorShape(), 1) << "a block";
      EXPECT_TRUE(terminal.CursorBlinks());
    }

    terminal.Send("N");
    ASSERT_TRUE(terminal.WaitFor([&] { return !Shows(terminal, "Exit program"); }, 10));
    terminal.Pump(0.2);
    EXPECT_FALSE(terminal.CursorVisible());
    terminal.Send("Q");
    ASSERT_TRUE(terminal.WaitFor([&] { return Shows(terminal, "Exit program (Y/N):"); }, 10));
    terminal.Pump(0.2);
    EXPECT_TRUE(terminal.CursorVisible()) << "shown a second time";

    terminal.Send("Y");
    EXPECT_EQ(terminal.WaitForExit(10), std::optional<int>(0));
    EXPECT_TRUE(terminal.CursorVisible());
    EXPECT_EQ(LastCursorShape(terminal.Output()), c.reset);
  }
}

long PeakMemoryKib(pid_t pid) {
  std::ifstream status("/proc/" + std::to_string(pid) + "/status");
  std::string line;
  while (std::getline(status, line)) {
    if (line.rfind("VmHWM:", 0) == 0) return std::stol(line.substr(6));
  }
  return -1;
}

// A paste far larger than any type-ahead: the keys past a full buffer are
// lost, memory stays put and the program answers as soon as it ends.
TEST_F(TerminalEndToEndTest, FloodOfTypeAheadIsDropped) {
  PtyTerminal terminal(TRAVO_EXECUTABLE, OptionsForDrive());
  ASSERT_TRUE(terminal.WaitFor([&] { return IsWaiting(terminal); }, 10));
  terminal.Pump(0.3);
  const long peakBefore = PeakMemoryKib(terminal.Pid());
  ASSERT_GT(peakBefore, 0);

  std::string flood;
  for (int i = 0; i < 1 << 19; ++i) flood += i % 7 == 0 ? "\x1b[1;2Px" : "x\xc3\xa9";
  terminal.Send(flood);
  const long peakAfter = PeakMemoryKib(terminal.Pid());
  // A key typed while the buffer is still full would be lost like the rest.
  terminal.Pump(1.0);
  terminal.Send("Q");
  EXPECT_TRUE(terminal.WaitFor([&] { return Shows(terminal, "Exit program (Y/N):"); }, 10))
      << terminal.ScreenText();
  EXPECT_LT(peakAfter - peakBefore, 8 * 1024) << "KiB more after " << flood.size() << " bytes";
  terminal.Send("Y");
  EXPECT_EQ(terminal.WaitForExit(10), std::optional<int>(0));
}

TEST_F(TerminalEndToEndTest, MainMenuThenQuit) {
  PtyTerminal terminal(TRAVO_EXECUTABLE, OptionsForDrive());
  const std::string hotKeys = "F1-Setup Options   F2-Flash Speed";
  ASSERT_TRUE(terminal.WaitFor([&] { return terminal.RowText(25).find(hotKeys) != std::string::npos; }, 10))
      << terminal.ScreenText();
  terminal.Pump(0.2);

  // Title: light magenta on blue; shades at both ends.
  const char32_t shades[] = {U'░', U'▒', U'▓'};
  for (int i = 0; i < 3; ++i) {
    for (const int column : {8 + i, 71 - i}) {
      EXPECT_EQ(terminal.Glyph(2, column), shades[i]) << "column " << column;
      EXPECT_EQ(terminal.Foreground(2, column), 13) << "column " << column;
      EXPECT_EQ(terminal.Background(2, column), 4) << "column " << column;
    }
  }
  EXPECT_NE(terminal.RowText(2).find("Q u a r t o - M e m o r i a"), std::string::npos);

  const char* items[] = {"B - Begin Drill", "E - Edit/Add List", "L - Load List", "U - User File",
                         "Q - Quit Program"};
  for (int i = 0; i < 5; ++i) {
    const int row = 9 + 2 * i;
    EXPECT_EQ(terminal.TextAt(row, 33, static_cast<int>(std::string(items[i]).size())), items[i])
        << terminal.ScreenText();
    // User File is highlighted (white on brown), the others yellow on blue.
    const bool highlighted = i == 3;
    EXPECT_EQ(terminal.Foreground(row, 33), highlighted ? 15 : 11) << items[i];
    EXPECT_EQ(terminal.Background(row, 33), highlighted ? 3 : 4) << items[i];
  }

  // The hot-key line, white on red, placed by centring.
  EXPECT_EQ(terminal.TextAt(25, 24, static_cast<int>(hotKeys.size())), hotKeys);
  EXPECT_EQ(terminal.Foreground(25, 24), 15);
  EXPECT_EQ(terminal.Background(25, 24), 1);
  // Frame corners through the glyph table.
  EXPECT_EQ(terminal.Glyph(1, 3), U'┌');
  EXPECT_EQ(terminal.Glyph(24, 78), U'┘');
  EXPECT_EQ(terminal.Glyph(3, 3), U'├');

  const int bellsBefore = terminal.Bells();
  terminal.Send("Q");
  const auto asksToExit = [&] {
    for (int row = 1; row <= 25; ++row) {
      if (terminal.RowText(row).find("Exit program (Y/N):") != std::string::npos) return true;
    }
    return false;
  };
  ASSERT_TRUE(terminal.WaitFor(asksToExit, 10)) << terminal.ScreenText();
  EXPECT_GT(terminal.Bells(), bellsBefore);
  terminal.Send("Y");
  EXPECT_EQ(terminal.WaitForExit(10), std::optional<int>(0)) << terminal.ScreenText();
  EXPECT_FALSE(terminal.AltScreen());
  EXPECT_TRUE(terminal.CursorVisible());
  EXPECT_EQ(terminal.RowText(1).rfind("shell prompt $ ", 0), 0u) << terminal.ScreenText();
}

TEST_F(TerminalEndToEndTest, WithSoundTheBeepsGoToTheSoundCardNotTheBell) {
  const fs::path captured = drive_ / "sound.raw";
  PtyTerminal::Options options;
  options.environment = {{"TRAVO_DRIVE_C", drive_.string()},
                         {"SDL_AUDIODRIVER", "disk"},
                         {"SDL_DISKAUDIOFILE", captured.string()}};
  PtyTerminal terminal(TRAVO_EXECUTABLE, options);
  ASSERT_TRUE(terminal.WaitFor([&] { return IsWaiting(terminal); }, 10)) << terminal.ScreenText();
  // Nothing of the sound card is opened before the first sound.
  EXPECT_FALSE(fs::exists(captured));
  const int bellsBefore = terminal.Bells();
  terminal.Send("Q");
  ASSERT_TRUE(terminal.WaitFor([&] { return Shows(terminal, "Exit program (Y/N):"); }, 10))
      << terminal.ScreenText();
  terminal.Send("Y");
  EXPECT_EQ(terminal.WaitForExit(10), std::optional<int>(0)) << terminal.ScreenText();
  EXPECT_EQ(terminal.Bells(), bellsBefore);
  // A quarter of a second of 16-bit samples at 48 kHz, at the least.
  std::error_code error;
  EXPECT_GT(fs::file_size(captured, error), 48000u / 4 * 2);
}

TEST_F(TerminalEndToEndTest, KeysArriveThroughTheDecoder) {
  PtyTerminal terminal(TRAVO_EXECUTABLE, OptionsForDrive());
  ASSERT_TRUE(
      terminal.WaitFor([&] { return terminal.RowText(25).find("F1-Setup") != std::string::npos; }, 10));
  terminal.Pump(0.2);
  // Down from User File is Quit; Enter takes it, lower-case n answers no.
  terminal.Send("\x1b[B");
  ASSERT_TRUE(terminal.WaitFor([&] { return terminal.Background(17, 33) == 3; }, 10))
      << terminal.ScreenText();
  EXPECT_EQ(terminal.Background(15, 33), 4);
  terminal.Send("\r");
  const auto asksToExit = [&] {
    for (int row = 1; row <= 25; ++row) {
      if (terminal.RowText(row).find("Exit program (Y/N):") != std::string::npos) return true;
    }
    return false;
  };
  ASSERT_TRUE(terminal.WaitFor(asksToExit, 10)) << terminal.ScreenText();
  terminal.Send("n");
  EXPECT_TRUE(terminal.WaitFor([&] { return !asksToExit(); }, 10)) << terminal.ScreenText();
  EXPECT_FALSE(terminal.WaitForExit(0.3).has_value());
  terminal.Send("q");
  ASSERT_TRUE(terminal.WaitFor(asksToExit, 10)) << terminal.ScreenText();
  terminal.Send("y");
  EXPECT_EQ(terminal.WaitForExit(10), std::optional<int>(0));
}

// The UTF-8 capital of a Russian word's small letters.
std::string RussianCapitals(std::string_view word) {
  std::string upper;
  for (std::size_t i = 0; i < word.size(); ++i) {
    const auto lead = static_cast<unsigned char>(word[i]);
    if ((lead == 0xD0 || lead == 0xD1) && i + 1 < word.size()) {
      char32_t c = ((lead & 0x1Fu) << 6) | (static_cast<unsigned char>(word[++i]) & 0x3Fu);
      if (c >= 0x0430 && c <= 0x044F) c -= 0x20;
      if (c == 0x0451) c = 0x0401;
      upper.push_back(static_cast<char>(0xC0 | (c >> 6)));
      upper.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else {
      upper.push_back(word[i]);
    }
  }
  return upper;
}

// On a Russian machine the Cyrillic sample list shows in the editor as
// Cyrillic, and a word typed in small Cyrillic letters on a Russian layout
// (UTF-8 from the terminal) is the right answer to its capitals in the drill.
TEST_F(TerminalEndToEndTest, UnderCodePage866TheRussianListIsShownEditedAndDrilledInCyrillic) {
  fs::copy_file(fs::path(TRAVO_SOURCE_DIR) / "samples/RUSSIAN.LST", drive_ / "RUSSIAN.LST");
  std::vector<std::pair<std::string, std::string>> pairs;  // the source's words, UTF-8
  {
    std::ifstream source(fs::path(TRAVO_SOURCE_DIR) / "samples/sources/RUSSIAN.tsv");
    for (std::string line; std::getline(source, line);) {
      const std::size_t tab = line.find('\t');
      if (line.empty() || line[0] == '#' || tab == std::string::npos) continue;
      pairs.emplace_back(line.substr(0, tab), line.substr(tab + 1));
    }
  }
  ASSERT_EQ(pairs.size(), 20u);
  PtyTerminal::Options options = OptionsForDrive();
  options.environment.emplace_back("TRAVO_CODEPAGE", "866");
  PtyTerminal terminal(TRAVO_EXECUTABLE, options);
  ASSERT_TRUE(terminal.WaitFor([&] { return IsWaiting(terminal); }, 10)) << terminal.ScreenText();
  terminal.Send("L");
  ASSERT_TRUE(terminal.WaitFor([&] { return Shows(terminal, "RUSSIAN"); }, 10)) << terminal.ScreenText();
  terminal.Send("\r");  // the list, then all its words whatever their length
  ASSERT_TRUE(terminal.WaitFor([&] { return Shows(terminal, "Size of words to load"); }, 10))
      << terminal.ScreenText();
  terminal.Send("\r");
  ASSERT_TRUE(
      terminal.WaitFor([&] { return IsWaiting(terminal) && Shows(terminal, "Q - Quit Program"); }, 10))
      << terminal.ScreenText();

  terminal.Send("E");
  ASSERT_TRUE(terminal.WaitFor([&] { return Shows(terminal, "Edit/Add List"); }, 10))
      << terminal.ScreenText();
  terminal.Pump(0.2);
  for (const auto& [main, english] : pairs)
    EXPECT_TRUE(Shows(terminal, main)) << main << "\n" << terminal.ScreenText();
  terminal.Send("\x1b");
  ASSERT_TRUE(terminal.WaitFor([&] { return Shows(terminal, "Q - Quit Program"); }, 10))
      << terminal.ScreenText();

  terminal.Send("B");
  ASSERT_TRUE(terminal.WaitFor([&] { return Shows(terminal, "Drill with how many words (1 - 20)"); }, 10))
      << terminal.ScreenText();
  terminal.Send("\r");
  // The drill flashes a word in capitals (the upper-case option is the default).
  std::string flashed;
  const auto aWordFlashes = [&] {
    for (const auto& [main, english] : pairs) {
      if (Shows(terminal, "  " + RussianCapitals(main) + "  ")) flashed = main;
    }
    return !flashed.empty();
  };
  ASSERT_TRUE(terminal.WaitFor(aWordFlashes, 10)) << terminal.ScreenText();
  ASSERT_TRUE(terminal.WaitFor([&] { return Shows(terminal, "Enter word:"); }, 10)) << terminal.ScreenText();
  const int bellsBefore = terminal.Bells();
  terminal.Send(flashed);  // small letters, as a Russian keyboard types them
  ASSERT_TRUE(terminal.WaitFor([&] { return Shows(terminal, "Enter word:" + RussianCapitals(flashed)); }, 10))
      << flashed << "\n"
      << terminal.ScreenText();
  terminal.Send("\r");
  // The screen before the answer shows a count too: only one drawn after it tells.
  ASSERT_TRUE(
      terminal.WaitFor([&] { return !Shows(terminal, "Enter word:" + RussianCapitals(flashed)); }, 10))
      << terminal.ScreenText();
  terminal.Pump(0.2);
  EXPECT_TRUE(Shows(terminal, "Left   19")) << terminal.ScreenText();
  EXPECT_TRUE(Shows(terminal, "Missed 0")) << terminal.ScreenText();
  EXPECT_EQ(terminal.Bells(), bellsBefore) << terminal.ScreenText();
  ASSERT_TRUE(terminal.WaitFor([&] { return Shows(terminal, "Enter word:"); }, 10)) << terminal.ScreenText();
  terminal.Send("\x1b");
  ASSERT_TRUE(terminal.WaitFor([&] { return Shows(terminal, "Exit Drill (Y/N):"); }, 10))
      << terminal.ScreenText();
  terminal.Send("Y");
  ASSERT_TRUE(terminal.WaitFor([&] { return Shows(terminal, "Q - Quit Program"); }, 10))
      << terminal.ScreenText();
  terminal.Send("QY");
  EXPECT_EQ(terminal.WaitForExit(10), std::optional<int>(0)) << terminal.ScreenText();
}

}  // namespace
}  // namespace travo
