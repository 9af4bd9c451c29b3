#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "support/pty_terminal.h"

namespace travo::bench {

// CLOCK_MONOTONIC in seconds.
double MonotonicNow();

// The program the sessions run: $TRAVO_BENCH_PROGRAM, else the build's travo
// (so that one bench measures an older build beside the new one).
std::string ProgramUnderMeasure();

// xterm's bytes for the keys the measurements press.
namespace term_keys {
inline constexpr std::string_view kF1 = "\x1bOP";
inline constexpr std::string_view kF2 = "\x1bOQ";
inline constexpr std::string_view kUp = "\x1b[A";
inline constexpr std::string_view kDown = "\x1b[B";
inline constexpr std::string_view kRight = "\x1b[C";
inline constexpr std::string_view kLeft = "\x1b[D";
inline constexpr std::string_view kEnter = "\r";
inline constexpr std::string_view kEsc = "\x1b";
}  // namespace term_keys

// The trainer running in an 80x25 pseudo-terminal on a scratch drive C:, with
// waits that give up after a timeout and remember what they were waiting for.
// After the first failed wait every further wait fails at once, so a
// measurement can run its steps and look at Failure() once.
class TrainerSession {
 public:
  using Environment = std::vector<std::pair<std::string, std::string>>;
  // `environment` is set for the program on top of the drive and TERM.
  explicit TrainerSession(const std::string& driveFolder, const Environment& environment = {});
  ~TrainerSession();
  TrainerSession(const TrainerSession&) = delete;
  TrainerSession& operator=(const TrainerSession&) = delete;

  PtyTerminal& Terminal() { return terminal_; }
  const PtyTerminal& Terminal() const { return terminal_; }
  // Monotonic time taken just before the program was started.
  double StartedAt() const { return startedAt_; }

  void Send(std::string_view bytes) { terminal_.Send(bytes); }
  bool Await(std::string_view what, const std::function<bool()>& condition, double timeoutSeconds);
  // The monotonic time at which the chunk of output that made `condition`
  // true had been read from the terminal.
  std::optional<double> StampWhen(std::string_view what, const std::function<bool()>& condition,
                                  double timeoutSeconds);
  bool AwaitText(std::string_view text, double timeoutSeconds);
  // The main menu is drawn and no question box stands over it.
  bool AwaitMainMenu(double timeoutSeconds);
  // Waits until no byte has come for `quietSeconds`.
  bool Settle(double quietSeconds, double timeoutSeconds);
  // Feeds the program's output to the terminal for `seconds`.
  void Pump(double seconds) { terminal_.Pump(seconds); }
  // Answers the quit question; the destructor kills a program that stays.
  void Quit();
  // Load List from the main menu: the first file of the picker, every word
  // size; back at the main menu afterwards.
  bool LoadFirstListFile();

  bool ScreenShows(std::string_view text) const;
  bool MainMenuShown() const;
  std::size_t OutputBytes() const { return terminal_.Output().size(); }
  // Processor time used so far, in seconds; nothing once the process is gone.
  std::optional<double> ProcessorSeconds() const;
  // How often the program's main thread has gone to sleep and been woken so
  // far (its voluntary context switches); nothing once the process is gone.
  std::optional<long long> WakeUps() const;

  bool Failed() const { return !failure_.empty(); }
  const std::string& Failure() const { return failure_; }
  bool Fail(const std::string& message);

 private:
  static PtyTerminal::Options OptionsFor(const std::string& driveFolder, const Environment& environment);

  double startedAt_;
  PtyTerminal terminal_;
  std::string failure_;
};

bool IsBlank(std::string_view text);

}  // namespace travo::bench
