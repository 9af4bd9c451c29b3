#include <unistd.h>

#include <cstdio>
#include <string>
#include <string_view>

#include "platform/terminal/terminal_platform.h"
#include "platform/window/window_platform.h"
#include "travo/start_up.h"

namespace {

constexpr std::string_view kUsage =
    "travo - a full-screen drill trainer for memorising pairs of short items:\n"
    "words and their translations, spellings, terms and their definitions.\n"
    "\n"
    "Usage: travo [/M] [/N] [--window[=full,sharp]]\n"
    "       travo --help | --version\n"
    "\n"
    "  --window   show the screen in a desktop window as a PC shows it, not in the\n"
    "             terminal; =full starts in full screen (F11 switches), =sharp\n"
    "             scales by whole pixels instead of filling a 4:3 picture\n"
    "  /M         use the monochrome colours and the colour file TRAVO.CLN\n"
    "  /N         wait for the display retrace before each write (no effect here)\n"
    "  --help     show this text and exit\n"
    "  --version  show the version and exit\n"
    "\n"
    "Keys: the letters of the main menu choose its items; arrows, Home, End, PgUp,\n"
    "PgDn, Ins and Del move and edit in lists; Enter confirms and Esc leaves a\n"
    "window. F1 opens the setup options and F2 the flash speed on every screen,\n"
    "Alt-M shows the memory figures and Alt-C edits the colours. Alt is the Alt or\n"
    "Meta key of the terminal (sent as Esc before the key). Q on the main menu quits.\n"
    "\n"
    "Environment:\n"
    "  TRAVO_DRIVE_A ... TRAVO_DRIVE_F  folders that serve as the drives A: to F:\n"
    "  TRAVO_DRIVE_C                    the current drive; the working directory\n"
    "                                   when not set\n"
    "  TERM                             the terminal type; 80x25 or more is needed\n"
    "\n"
    "Exit status: 0 after Quit; 2 when standard input or output is not a terminal\n"
    "or the terminal cannot be driven, or with --window when no display opens.\n";

}  // namespace

int main(int argc, char** argv) {
  std::string commandLine;
  std::string_view windowArgument;
  for (int i = 1; i < argc; ++i) {
    const std::string_view argument = argv[i];
    if (argument.substr(0, 8) == "--window") {
      windowArgument = argument;
      continue;
    }
    if (argument == "--help") {
      std::fwrite(kUsage.data(), 1, kUsage.size(), stdout);
      return 0;
    }
    if (argument == "--version") {
      std::printf("travo %s\n", TRAVO_VERSION);
      return 0;
    }
    if (i > 1) commandLine += ' ';
    commandLine += argument;
  }
  if (!windowArgument.empty()) {
    std::string problem;
    const auto options = travo::ParseWindowArgument(windowArgument, problem);
    auto window = options ? travo::WindowPlatform::Open(*options, problem) : nullptr;
    if (!window) {
      std::fprintf(stderr, "travo: %s\n", problem.c_str());
      return 2;
    }
    std::string farewell;
    const int status = travo::RunTrainer(*window, commandLine, &farewell);
    window.reset();
    if (!farewell.empty()) std::printf("%s\n", farewell.c_str());
    return status;
  }
  if (::isatty(STDIN_FILENO) == 0 || ::isatty(STDOUT_FILENO) == 0) {
    std::fputs("travo: standard input and output must be a terminal\n", stderr);
    return 2;
  }
  std::string problem;
  auto platform = travo::TerminalPlatform::Open(problem);
  if (!platform) {
    std::fprintf(stderr, "travo: %s\n", problem.c_str());
    return 2;
  }
  std::string farewell;
  const int status = travo::RunTrainer(*platform, commandLine, &farewell);
  platform.reset();
  if (!farewell.empty()) std::printf("%s\n", farewell.c_str());
  return status;
}
