#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/machine.h"
#include "platform/sdl_module.h"
#include "platform/sound/make_speaker.h"
#include "platform/terminal/terminal_front_end.h"
#include "platform/window/window_options.h"
#include "travo/exchange_command.h"
#include "travo/start_up.h"
#include "travo/version.h"

namespace {

constexpr std::string_view kUsage =
    "travo - a full-screen drill trainer for memorising pairs of short items:\n"
    "words and their translations, spellings, terms and their definitions.\n"
    "\n"
    "Usage: travo [/M] [/N] [--no-sound] [--window[=full,sharp]]\n"
    "       travo import FILE [-o NAME.LST] ...   (travo import --help)\n"
    "       travo export NAME.LST [-o FILE] ...   (travo export --help)\n"
    "       travo --help | --version\n"
    "\n"
    "  /M          use the monochrome colours and the colour file TRAVO.CLN\n"
    "  /N          wait for the display retrace before each write (no effect here)\n"
    "  --no-sound  ring the terminal bell instead of sounding tones on the sound card\n"
    "  --window    show the screen in a desktop window as a PC shows it, not in the\n"
    "              terminal; =full starts in full screen (F11 switches), =sharp\n"
    "              scales by whole pixels instead of filling a 4:3 picture\n"
    "  --help      show this text and exit\n"
    "  --version   show the version and exit\n"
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
    "  TRAVO_SOUND=off                  as --no-sound (also no, 0, false)\n"
    "  TERM                             the terminal type; 80x25 or more is needed\n"
    "\n"
    "Sound: a wrong answer, a missed word and a perfect pass sound the PC speaker's\n"
    "tones and tune through the sound card; where no audio device opens, the\n"
    "terminal bell rings instead and the timing stays the same.\n"
    "\n"
    "Exit status: 0 after Quit; 1 when the program ran out of memory; 2 when\n"
    "standard input or output is not a terminal or the terminal cannot be driven,\n"
    "or with --window when no display opens; 3 when the window's display was lost.\n";

// Runs the program on a front end's display and keyboard with the machine's
// other parts around them; those go first, so no sound outlives the screen.
// A front end that did not open ends it at once with status 2 and `problem`.
int RunOn(std::unique_ptr<travo::FrontEnd> frontEnd, const std::string& problem,
          const std::string& commandLine, bool soundWanted) {
  if (!frontEnd) {
    std::fprintf(stderr, "travo: %s\n", problem.c_str());
    return 2;
  }
  std::string farewell;
  int status = 0;
  {
    travo::Machine machine(*frontEnd, soundWanted);
    status = travo::RunTrainer(machine.Parts(), commandLine, &farewell);
  }
  // What the program last said is printed once the terminal is its own again.
  frontEnd.reset();
  if (!farewell.empty()) std::printf("%s\n", farewell.c_str());
  return status;
}

int RunInTerminal(const std::string& commandLine, bool soundWanted) {
  if (::isatty(STDIN_FILENO) == 0 || ::isatty(STDOUT_FILENO) == 0) {
    std::fputs("travo: standard input and output must be a terminal\n", stderr);
    return 2;
  }
  std::string problem;
  auto terminal = travo::TerminalFrontEnd::Open(problem);
  return RunOn(std::move(terminal), problem, commandLine, soundWanted);
}

int RunInWindow(std::string_view windowArgument, const std::string& commandLine, bool soundWanted) {
  std::string problem;
  const auto options = travo::ParseWindowArgument(windowArgument, problem);
  if (!options) return RunOn(nullptr, problem, commandLine, soundWanted);
  const std::optional<travo::SdlModule> module = travo::LoadSdlModule(problem);
  if (!module)
    return RunOn(nullptr, "the window needs " + std::string(travo::kSdlModuleFile) + ": " + problem,
                 commandLine, soundWanted);
  return RunOn(module->openWindow(*options, problem), problem, commandLine, soundWanted);
}

}  // namespace

int main(int argc, char** argv) {
  // The converters between list files and text run without a terminal.
  if (argc > 1 && travo::IsExchangeCommand(argv[1])) return travo::RunExchangeMain(argc, argv);
  std::string commandLine;
  std::vector<std::string> arguments;
  std::string_view windowArgument;
  for (int i = 1; i < argc; ++i) {
    const std::string_view argument = argv[i];
    if (argument == "--help") {
      std::fwrite(kUsage.data(), 1, kUsage.size(), stdout);
      return 0;
    }
    if (argument == "--version") {
      std::printf("travo %s\n", std::string(travo::ProgramVersion()).c_str());
      return 0;
    }
    arguments.emplace_back(argument);
    if (argument.substr(0, 8) == "--window") {
      windowArgument = argument;
      continue;
    }
    if (argument == "--no-sound") continue;
    if (!commandLine.empty()) commandLine += ' ';
    commandLine += argument;
  }
  const bool soundWanted = travo::sound::SoundWanted(arguments, std::getenv("TRAVO_SOUND"));
  if (!windowArgument.empty()) return RunInWindow(windowArgument, commandLine, soundWanted);
  return RunInTerminal(commandLine, soundWanted);
}
