#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <new>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/machine.h"
#include "app/sdl_module_loader.h"
#include "exchange/exchange_command.h"
#include "platform/code_pages/code_page.h"
#include "platform/code_pages/code_page_names.h"
#include "platform/code_pages/code_page_setting.h"
#include "platform/executable_folder.h"
#include "platform/posix/desktop_notice.h"
#include "platform/posix/disk_file_system.h"
#include "platform/posix/drive_folders.h"
#include "platform/posix/home_folder.h"
#include "platform/posix/posix_host_files.h"
#include "platform/sound/make_speaker.h"
#include "platform/terminal/terminal_front_end.h"
#include "platform/window/window_options.h"
#include "travo/shell/start_up.h"
#include "travo/shell/version.h"

namespace {

constexpr std::string_view kUsage =
    "travo - a full-screen drill trainer for memorising pairs of short items:\n"
    "words and their translations, spellings, terms and their definitions.\n"
    "\n"
    "Usage: travo [/M] [/N] [--no-sound] [--window[=full,sharp]] [--home]\n"
    "             [--codepage N]\n"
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
    "  --home      keep lists, profiles and colours in the user's own folder: C: is\n"
    "              $XDG_DATA_HOME/travo (~/.local/share/travo), made on the first\n"
    "              start with copies of the sample lists (the desktop entry's way)\n"
    "  --codepage N\n"
    "              the machine's code page, as DOS had it (the list below): the\n"
    "              character each byte of a list is on the screen and in the keys\n"
    "              typed, and which letters fold to capitals; lists stay bytes,\n"
    "              so a list made under 866 is read under 866\n"
    "  --help      show this text and exit\n"
    "  --version   show the version and the licence and exit\n"
    "\n"
    "Keys: the letters of the main menu choose its items. In lists Up and Down move\n"
    "by one, Left and Right by a column of 16, Home and End to the first and the\n"
    "last; Ins and Del edit, F10 deletes, F5 saves or adds a user. Enter confirms\n"
    "and Esc leaves a window. F1 opens the setup options and F2 the flash speed on\n"
    "every screen, Alt-M shows the memory figures and Alt-C edits the colours. Alt\n"
    "is the Alt or Meta key of the terminal (sent as Esc before the key). Ctrl-Z\n"
    "and Ctrl-C are keys of the program, as on a PC: they neither suspend nor\n"
    "interrupt it. Q on the main menu quits.\n"
    "\n"
    "Environment:\n"
    "  TRAVO_DRIVE_A ... TRAVO_DRIVE_F  folders that serve as the drives A: to F:\n"
    "  TRAVO_DRIVE_C                    the current drive; the working directory\n"
    "                                   when not set\n"
    "  XDG_DATA_HOME                    with --home, C: is its folder travo\n"
    "  TRAVO_SOUND=off                  as --no-sound (also no, 0, false)\n"
    "  TRAVO_CODEPAGE=N                 as --codepage N (also for travo import\n"
    "                                   and travo export)\n"
    "  TERM                             the terminal type; 80x25 or more is needed\n"
    "\n"
    "Sound: a wrong answer, a missed word and a perfect pass sound the PC speaker's\n"
    "tones and tune through the sound card; where no audio device opens, the\n"
    "terminal bell rings instead and the timing stays the same.\n"
    "\n"
    "Exit status: 0 after Quit; 1 when the program ran out of memory; 2 when\n"
    "standard input or output is not a terminal or the terminal cannot be driven,\n"
    "when the code page is not one of those named, with --window when no display\n"
    "opens, or with --home when its folder cannot be made; 3 when the window's\n"
    "display was lost.\n";

// After the version's own line, which scripts read.
constexpr const char* kLicence =
    "Copyright (C) 2026 The travo developers\n"
    "License GPL-3.0-or-later: GNU GPL version 3 or later <https://gnu.org/licenses/gpl.html>.\n"
    "This is free software: you are free to change and redistribute it.\n"
    "There is NO WARRANTY, to the extent permitted by law.\n"
    "\n"
    "The window and the web page draw with the glyphs of GNU Unifont (GPL-2.0-or-later)\n"
    "and of console-setup's Uni2-VGA16 font, made from u_vga16 by Dmitry Bolkhovityanov.\n";

// Runs the program on a front end's display and keyboard with the machine's
// other parts around them; those go first, so no sound outlives the screen.
// A front end that did not open ends it at once with status 2 and `problem`.
int RunOn(std::unique_ptr<travo::FrontEnd> frontEnd, const std::string& problem, travo::DiskFileSystem drives,
          const travo::CodePage& page, const std::string& commandLine, bool soundWanted) {
  if (!frontEnd) {
    std::fprintf(stderr, "travo: %s\n", problem.c_str());
    return 2;
  }
  std::string farewell;
  int status = 0;
  {
    // The machine keeps a reference to the front end, so this inner block must end before
    // frontEnd.reset(). The farewell and the status are declared outside it to outlive both.
    travo::Machine machine(*frontEnd, soundWanted, std::move(drives), page);
    status = travo::RunTrainer(machine.Parts(), commandLine, &farewell);
  }
  // What the program last said is printed once the terminal is its own again.
  frontEnd.reset();
  if (!farewell.empty()) std::printf("%s\n", farewell.c_str());
  return status;
}

int RunInTerminal(travo::DiskFileSystem drives, const travo::CodePage& page, const std::string& commandLine,
                  bool soundWanted) {
  // Both ends are tested before the terminal is opened, so a start with its output piped to a file
  // ends with one line on standard error.
  if (::isatty(STDIN_FILENO) == 0 || ::isatty(STDOUT_FILENO) == 0) {
    std::fputs("travo: standard input and output must be a terminal\n", stderr);
    return 2;
  }
  std::string problem;
  auto terminal = travo::TerminalFrontEnd::Open(page, problem);
  return RunOn(std::move(terminal), problem, std::move(drives), page, commandLine, soundWanted);
}

// A window asked for with neither a terminal to type in nor one to read
// standard error: the desktop entry's start, whose failures must be shown.
bool StartedFromTheDesktop() { return ::isatty(STDIN_FILENO) == 0 && ::isatty(STDERR_FILENO) == 0; }

int RunInWindow(std::string_view windowArgument, travo::DiskFileSystem drives, const travo::CodePage& page,
                const std::string& commandLine, bool soundWanted) {
  std::string problem;
  std::unique_ptr<travo::FrontEnd> window;
  if (const auto options = travo::ParseWindowArgument(windowArgument, problem)) {
    if (const std::optional<travo::SdlModule> module = travo::LoadSdlModule(problem))
      window = module->openWindow(*options, page, problem);
    else
      problem = "the window needs " + std::string(travo::kSdlModuleFile) + ": " + problem;
  }
  if (!window && StartedFromTheDesktop()) travo::ShowDesktopNotice("travo", problem);
  return RunOn(std::move(window), problem, std::move(drives), page, commandLine, soundWanted);
}

const char* LookUpVariable(const char* name) { return std::getenv(name); }

// The overload with an error code does not throw: a working directory that has been deleted, for
// instance, gives an empty string.
std::string WorkingDirectory() {
  std::error_code error;
  const std::filesystem::path folder = std::filesystem::current_path(error);
  return error ? std::string() : folder.string();
}

void PrintHelp(bool home) {
  std::fwrite(kUsage.data(), 1, kUsage.size(), stdout);
  std::printf("\nCode pages:\n%s", travo::DescribeCodePages().c_str());
  // The drives are worked out with the same `home` choice as a real start, but here they are only
  // described; PrepareHomeFolder is not called, so asking for help does not set up the user's
  // folder.
  const std::string drives =
      travo::DescribeDrives(travo::ChooseDriveFolders(home, LookUpVariable, WorkingDirectory()));
  std::printf("\nDrives of this start:\n%s", drives.c_str());
}

// With --home, the user's own folder is made and seeded before the screen opens,
// so that a failure is one line on a terminal left as it was.
std::optional<travo::DiskFileSystem> PrepareDrives(bool home, std::string& problem) {
  if (!home) return travo::DiskFileSystem::FromEnvironment();
  // Not finding the program's folder or the samples does not end the start: PrepareHomeFolder is
  // still called, with an empty samples path. What the search left in `problem` is shown only if
  // that call fails.
  std::string samples;
  if (const auto folder = travo::ExecutableFolder(problem))
    samples = travo::FindSamplesFolder(*folder).value_or("");
  if (!travo::PrepareHomeFolder(travo::HomeDataFolder(LookUpVariable), samples, problem)) return std::nullopt;
  return travo::DiskFileSystem::FromEnvironment(true);
}

int Run(int argc, char** argv) {
  // A write past the file-size limit (ulimit -f) then fails with EFBIG and is
  // reported like a full disk, in every front end and in the converters,
  // instead of ending the program mid-save with a temporary file left.
  std::signal(SIGXFSZ, SIG_IGN);
  // The converters between list files and text run without a terminal.
  const std::vector<std::string> allArguments(argv + 1, argv + argc);
  if (argc > 1 && travo::IsExchangeCommand(argv[1])) {
    travo::PosixHostFiles files;
    return travo::RunExchangeMain(allArguments, files);
  }
  const travo::CodePageSetting codePage =
      travo::ParseCodePageSetting(allArguments, std::getenv("TRAVO_CODEPAGE"));
  // "travo --codepage 866 import ...": the setting goes to the converter.
  if (!codePage.otherArguments.empty() && travo::IsExchangeCommand(codePage.otherArguments.front())) {
    if (codePage.number == 0) {
      std::fprintf(stderr, "travo: %s", codePage.problem.c_str());
      return 2;
    }
    std::vector<std::string> exchange = codePage.otherArguments;
    exchange.insert(exchange.begin() + 1, {"--codepage", std::to_string(codePage.number)});
    travo::PosixHostFiles files;
    return travo::RunExchangeMain(exchange, files);
  }
  std::string commandLine;
  std::vector<std::string> arguments;
  std::string_view windowArgument;
  bool home = false;
  for (const std::string& argument : codePage.otherArguments) home = home || argument == "--home";
  for (const std::string& argument : codePage.otherArguments) {
    if (argument == "--help") {
      PrintHelp(home);
      return 0;
    }
    if (argument == "--version") {
      std::printf("travo %s\n%s", std::string(travo::ProgramVersion()).c_str(), kLicence);
      return 0;
    }
    arguments.emplace_back(argument);
    if (argument.substr(0, 8) == "--window") {
      windowArgument = argument;
      continue;
    }
    if (argument == "--no-sound" || argument == "--home") continue;
    if (!commandLine.empty()) commandLine += ' ';
    commandLine += argument;
  }
  if (codePage.number == 0) {
    std::fprintf(stderr, "travo: %s", codePage.problem.c_str());
    return 2;
  }
  std::string problem;
  // One table for the whole run, made before the screen opens.
  const std::optional<travo::CodePage> page = travo::MakeCodePage(codePage.number, problem);
  if (!page) {
    std::fprintf(stderr, "travo: %s\n", problem.c_str());
    return 2;
  }
  if (page->Number() != travo::kDefaultCodePage && !page->FoldsBeyondAscii()) {
    // Seen before the screen opens and again once it has closed.
    std::fprintf(
        stderr,
        "travo: no UTF-8 locale (C.UTF-8) is installed: only a to z fold to capitals under code page %d\n",
        page->Number());
  }
  const bool soundWanted = travo::sound::SoundWanted(arguments, std::getenv("TRAVO_SOUND"));
  std::optional<travo::DiskFileSystem> drives = PrepareDrives(home, problem);
  if (!drives) {
    std::fprintf(stderr, "travo: %s\n", problem.c_str());
    if (!windowArgument.empty() && StartedFromTheDesktop()) travo::ShowDesktopNotice("travo", problem);
    return 2;
  }
  if (!windowArgument.empty())
    return RunInWindow(windowArgument, std::move(*drives), *page, commandLine, soundWanted);
  return RunInTerminal(std::move(*drives), *page, commandLine, soundWanted);
}
}  // namespace

int main(int argc, char** argv) {
  try {
    return Run(argc, argv);
  } catch (const std::bad_alloc&) {
    // Memory ran out before the trainer could handle it itself (a very low
    // ulimit -v): one line, as every other failure to start, not an abort.
    std::fputs("travo: out of memory (see ulimit -v)\n", stderr);
    return 1;
  }
}
