#include "trainer_session.h"

#include <time.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

namespace travo::bench {

double MonotonicNow() {
  timespec now{};
  ::clock_gettime(CLOCK_MONOTONIC, &now);
  return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

bool IsBlank(std::string_view text) { return text.find_first_not_of(' ') == std::string_view::npos; }

PtyTerminal::Options TrainerSession::OptionsFor(const std::string& driveFolder,
                                                const Environment& environment) {
  PtyTerminal::Options options;
  options.rows = 25;
  options.columns = 80;
  options.environment = {{"TRAVO_DRIVE_C", driveFolder}, {"TERM", "xterm-256color"}};
  options.environment.insert(options.environment.end(), environment.begin(), environment.end());
  return options;
}

std::string ProgramUnderMeasure() {
  const char* chosen = std::getenv("TRAVO_BENCH_PROGRAM");
  return chosen != nullptr && *chosen != '\0' ? chosen : TRAVO_EXECUTABLE;
}

TrainerSession::TrainerSession(const std::string& driveFolder, const Environment& environment)
    : startedAt_(MonotonicNow()), terminal_(ProgramUnderMeasure(), OptionsFor(driveFolder, environment)) {}

TrainerSession::~TrainerSession() = default;

bool TrainerSession::Fail(const std::string& message) {
  if (failure_.empty()) failure_ = message;
  return false;
}

bool TrainerSession::Await(std::string_view what, const std::function<bool()>& condition,
                           double timeoutSeconds) {
  if (Failed()) return false;
  if (terminal_.WaitFor(condition, timeoutSeconds)) return true;
  std::ostringstream message;
  message << "build/travo did not reach " << what << " within " << timeoutSeconds
          << " s; the terminal showed:\n"
          << terminal_.ScreenText();
  if (const auto status = terminal_.WaitForExit(0)) {
    message << "(the program ended with status " << *status << ")\n";
  }
  return Fail(message.str());
}

std::optional<double> TrainerSession::StampWhen(std::string_view what, const std::function<bool()>& condition,
                                                double timeoutSeconds) {
  // The harness evaluates the condition right after it has fed each chunk it
  // read, so the first time it holds is the chunk's arrival, taken before the
  // emulator read it: what a user's terminal receives, not our emulator's work.
  double stamp = 0;
  const bool reached = Await(
      what,
      [&] {
        if (!condition()) return false;
        stamp = terminal_.LastReadAt();
        return true;
      },
      timeoutSeconds);
  if (!reached) return std::nullopt;
  return stamp;
}

bool TrainerSession::ScreenShows(std::string_view text) const {
  for (int row = 1; row <= 25; ++row) {
    if (terminal_.RowText(row).find(text) != std::string::npos) return true;
  }
  return false;
}

bool TrainerSession::AwaitText(std::string_view text, double timeoutSeconds) {
  return Await(
      "a screen showing \"" + std::string(text) + "\"", [&] { return ScreenShows(text); }, timeoutSeconds);
}

bool TrainerSession::MainMenuShown() const {
  // A question box of the menu covers rows 11 to 13 between columns 11 and 67.
  return terminal_.TextAt(9, 33, 15) == "B - Begin Drill" &&
         terminal_.TextAt(17, 33, 16) == "Q - Quit Program" &&
         terminal_.RowText(25).find("F1-Setup") != std::string::npos;
}

bool TrainerSession::AwaitMainMenu(double timeoutSeconds) {
  return Await(
      "the main menu", [&] { return MainMenuShown(); }, timeoutSeconds);
}

bool TrainerSession::Settle(double quietSeconds, double timeoutSeconds) {
  std::size_t seen = OutputBytes();
  double lastChange = MonotonicNow();
  return Await(
      "a still screen (no output for " + std::to_string(quietSeconds) + " s)",
      [&] {
        const double now = MonotonicNow();
        if (OutputBytes() != seen) {
          seen = OutputBytes();
          lastChange = now;
        }
        return now - lastChange >= quietSeconds;
      },
      timeoutSeconds);
}

void TrainerSession::Quit() {
  if (terminal_.WaitForExit(0)) return;
  Send("QY");
  terminal_.WaitForExit(5);
}

bool TrainerSession::LoadFirstListFile() {
  constexpr std::string_view kSizeQuestion = "Size of words to load (1-16 or ALL):";
  Send("L");
  AwaitText("FRENCH", 10);
  Send(term_keys::kEnter);
  AwaitText(kSizeQuestion, 10);
  Send(term_keys::kEnter);
  return Await(
      "the main menu after Load List", [&] { return MainMenuShown() && !ScreenShows(kSizeQuestion); }, 10);
}

std::optional<long long> TrainerSession::WakeUps() const {
  std::ifstream status("/proc/" + std::to_string(terminal_.Pid()) + "/status");
  std::string line;
  while (std::getline(status, line)) {
    if (line.rfind("voluntary_ctxt_switches:", 0) == 0) return std::stoll(line.substr(24));
  }
  return std::nullopt;
}

std::optional<double> TrainerSession::ProcessorSeconds() const {
  std::ifstream stat("/proc/" + std::to_string(terminal_.Pid()) + "/stat");
  std::string line;
  if (!std::getline(stat, line)) return std::nullopt;
  // The command name may hold blanks; the fields after it are plain.
  const std::size_t afterName = line.rfind(')');
  if (afterName == std::string::npos) return std::nullopt;
  std::istringstream fields(line.substr(afterName + 1));
  std::string field;
  // Fields 3 to 13 come before utime (14) and stime (15).
  for (int number = 3; number <= 13; ++number) fields >> field;
  long long userTicks = 0;
  long long systemTicks = 0;
  if (!(fields >> userTicks >> systemTicks)) return std::nullopt;
  return static_cast<double>(userTicks + systemTicks) / static_cast<double>(::sysconf(_SC_CLK_TCK));
}

}  // namespace travo::bench
