#include "sound_path_figures.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string_view>

#include "trainer_session.h"

namespace travo::bench {

namespace {

// Voluntary context switches of every thread the process has now.
std::optional<long long> AllThreadWakeUps(pid_t pid) {
  std::error_code error;
  long long total = 0;
  bool any = false;
  for (const auto& task :
       std::filesystem::directory_iterator("/proc/" + std::to_string(pid) + "/task", error)) {
    std::ifstream status(task.path() / "status");
    std::string line;
    while (std::getline(status, line)) {
      if (line.rfind("voluntary_ctxt_switches:", 0) == 0) {
        total += std::stoll(line.substr(24));
        any = true;
      }
    }
  }
  if (error || !any) return std::nullopt;
  return total;
}

struct WakeUpRates {
  double mainThread = 0;
  double allThreads = 0;
};

bool MeasureWakeUps(TrainerSession& session, double seconds, WakeUpRates& rates) {
  const auto mainBefore = session.WakeUps();
  const auto allBefore = AllThreadWakeUps(session.Terminal().Pid());
  const double start = MonotonicNow();
  session.Pump(seconds);
  const double watched = MonotonicNow() - start;
  const auto mainAfter = session.WakeUps();
  const auto allAfter = AllThreadWakeUps(session.Terminal().Pid());
  if (!mainBefore || !mainAfter || !allBefore || !allAfter) {
    return session.Fail("cannot read the program's context switches");
  }
  rates.mainThread = static_cast<double>(*mainAfter - *mainBefore) / watched;
  rates.allThreads = static_cast<double>(*allAfter - *allBefore) / watched;
  return true;
}

// Q, its beep, the Exit box; N goes back to the menu. The time from the bell
// to the box where the beep is a bell.
std::optional<double> BeepThroughQuit(TrainerSession& session, bool bell) {
  const int bellsBefore = session.Terminal().Bells();
  session.Send("Q");
  std::optional<double> rung;
  if (bell) {
    rung = session.StampWhen(
        "the bell", [&] { return session.Terminal().Bells() > bellsBefore; }, 10);
  }
  const auto box = session.StampWhen(
      "the Exit box", [&] { return session.ScreenShows("Exit program (Y/N):"); }, 10);
  session.Send("N");
  session.AwaitMainMenu(10);
  if (!box) return std::nullopt;
  return rung ? (*box - *rung) * 1000 : -1.0;
}

bool AnswerWrongOnce(TrainerSession& session, double& enterToBoxGoneMs) {
  PtyTerminal& terminal = session.Terminal();
  const auto asked = [&] { return terminal.RowText(12).find("Enter word:") != std::string::npos; };
  session.Send("B");
  session.AwaitText("Drill with how many words", 10);
  session.Send("1");
  session.Send(term_keys::kEnter);
  session.Await("the answer question", asked, 10);
  session.Send("ZZ");
  session.Await(
      "the answer typed", [&] { return terminal.RowText(12).find("ZZ") != std::string::npos; }, 10);
  const double enter = MonotonicNow();
  session.Send(term_keys::kEnter);
  const auto gone = session.StampWhen(
      "the answer box gone", [&] { return !asked(); }, 10);
  // Two more tries, then back to the menu.
  const auto anyAsked = [&] { return terminal.RowText(12).find("Enter") != std::string::npos; };
  for (int attempt = 0; attempt < 2 && !session.Failed(); ++attempt) {
    session.Await("the next try", anyAsked, 10);
    session.Send("ZZ");
    session.Send(term_keys::kEnter);
    session.Await(
        "the try answered", [&] { return !anyAsked(); }, 10);
  }
  session.AwaitText("Review missed words (Y/N):", 10);
  session.Send("N");
  session.AwaitMainMenu(10);
  if (!gone || session.Failed()) return false;
  enterToBoxGoneMs = (*gone - enter) * 1000;
  return true;
}

}  // namespace

bool MeasureSoundPath(const std::string& driveFolder, double idleSeconds, SoundPathFigures& figures,
                      std::string& failure) {
  figures = {};
  const char* driver = std::getenv("SDL_AUDIODRIVER");
  TrainerSession::Environment sound;
  if (driver == nullptr) sound = {{"SDL_AUDIODRIVER", "disk"}, {"SDL_DISKAUDIOFILE", "/dev/null"}};
  figures.driver = driver != nullptr ? driver : "disk";
  {
    TrainerSession session(driveFolder, sound);
    session.AwaitMainMenu(10);
    session.Pump(1.0);
    WakeUpRates before;
    WakeUpRates after;
    if (MeasureWakeUps(session, idleSeconds, before)) {
      BeepThroughQuit(session, false);
      // Past the device's rest after the last sound.
      session.Pump(3.0);
      MeasureWakeUps(session, idleSeconds, after);
    }
    session.LoadFirstListFile();
    AnswerWrongOnce(session, figures.enterToBoxGoneMs);
    if (session.Failed()) {
      failure = session.Failure();
      return false;
    }
    session.Quit();
    figures.wakeUpsBefore = before.mainThread;
    figures.wakeUpsAfter = after.mainThread;
    figures.allThreadsBefore = before.allThreads;
    figures.allThreadsAfter = after.allThreads;
  }
  TrainerSession quiet(driveFolder, {{"TRAVO_SOUND", "off"}});
  quiet.AwaitMainMenu(10);
  const auto bellToBox = BeepThroughQuit(quiet, true);
  if (!bellToBox || quiet.Failed()) {
    failure = quiet.Failed() ? quiet.Failure() : "no Exit box after Q";
    return false;
  }
  figures.bellToExitBoxMs = *bellToBox;
  quiet.Quit();
  return true;
}

}  // namespace travo::bench
