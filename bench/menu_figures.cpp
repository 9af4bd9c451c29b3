#include "menu_figures.h"

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <string>
#include <string_view>

#include "screen_floor.h"
#include "trainer_session.h"

namespace travo::bench {

namespace {

constexpr double kStartTimeout = 10;
constexpr int kMarqueeRow = 21;
constexpr double kMarqueeStepsPerSecond = 10;  // what the steps would be at the timer's nominal rate

}  // namespace

bool MeasureIdleMenu(const std::string& driveFolder, double seconds, IdleMenuFigures& figures,
                     std::string& failure) {
  TrainerSession session(driveFolder);
  if (!session.AwaitMainMenu(kStartTimeout)) {
    failure = session.Failure();
    return false;
  }
  // Past the start-up work, so that only the idle loop is counted.
  session.Pump(1.0);

  const std::optional<double> processorBefore = session.ProcessorSeconds();
  const std::optional<long long> wakeUpsBefore = session.WakeUps();
  const std::size_t bytesBefore = session.OutputBytes();
  const double start = MonotonicNow();
  std::string marquee = session.Terminal().RowText(kMarqueeRow);
  ScreenShot shown = ScreenShot::Of(session.Terminal());
  ScreenFloor floor;
  std::size_t floorBytes = 0;
  int changes = 0;
  const double end = start + seconds;
  session.Await(
      "the end of the idle period",
      [&] {
        const std::string now = session.Terminal().RowText(kMarqueeRow);
        if (now != marquee) {
          marquee = now;
          ++changes;
        }
        ScreenShot next = ScreenShot::Of(session.Terminal());
        if (!(next == shown)) {
          floorBytes += floor.Bytes(shown, next);
          shown = std::move(next);
        }
        return MonotonicNow() >= end;
      },
      seconds + 5);
  const double watched = MonotonicNow() - start;
  const std::optional<double> processorAfter = session.ProcessorSeconds();
  const std::optional<long long> wakeUpsAfter = session.WakeUps();
  const std::size_t bytesAfter = session.OutputBytes();
  if (wakeUpsBefore && wakeUpsAfter) {
    figures.wakeUpsPerSecond = static_cast<double>(*wakeUpsAfter - *wakeUpsBefore) / watched;
  }

  if (const auto status = session.Terminal().WaitForExit(0)) {
    session.Fail("build/travo ended with status " + std::to_string(*status) + " while the menu was idle");
  }
  if (!session.MainMenuShown()) {
    session.Fail("the main menu went away while it was idle:\n" + session.Terminal().ScreenText());
  }
  if (!processorBefore || !processorAfter) session.Fail("cannot read /proc/<pid>/stat of build/travo");
  if (session.Failed()) {
    failure = session.Failure();
    return false;
  }
  figures.seconds = watched;
  figures.processorSeconds = *processorAfter - *processorBefore;
  figures.processorPercent = 100 * figures.processorSeconds / watched;
  figures.bytes = bytesAfter - bytesBefore;
  figures.floorBytes = floorBytes;
  figures.marqueeSteps = changes;
  figures.stepsAtTenASecond = watched * kMarqueeStepsPerSecond;
  session.Quit();
  return true;
}

namespace {

// A time zone that puts the program's clock at 6 minutes 45 seconds past a
// ten-minute mark about now, so that the idle screen, which comes when the
// minute's last digit is 3 more than at the menu's start, comes 2:15 later.
std::string TimeZoneForIdleScreenSoon() {
  constexpr long kWanted = 6 * 60 + 45;
  const long universal = static_cast<long>(std::time(nullptr)) + 1;
  const long ahead = ((kWanted - universal % 600) % 600 + 600) % 600;
  char zone[32];
  std::snprintf(zone, sizeof zone, "BENCH-0:%02ld:%02ld", ahead / 60, ahead % 60);
  return zone;
}

// The menu's frame and items are gone; only the wandering texts are left.
bool IdleScreenShown(const TrainerSession& session) {
  return !session.ScreenShows("Begin Drill") && !session.ScreenShows("V e n d i") &&
         !session.ScreenShows("┌");
}

}  // namespace

bool MeasureIdleScreen(const std::string& driveFolder, double seconds, IdleScreenFigures& figures,
                       std::string& failure) {
  constexpr double kLongestWait = 6 * 60;
  TrainerSession session(driveFolder, {{"TZ", TimeZoneForIdleScreenSoon()}});
  if (!session.AwaitMainMenu(kStartTimeout)) {
    failure = session.Failure();
    return false;
  }
  const double menuShown = MonotonicNow();
  session.Await(
      "the idle screen", [&] { return IdleScreenShown(session); }, kLongestWait);
  const double idleShown = MonotonicNow();
  // Past the clearing of the screen, so that only the wandering is counted.
  session.Pump(1.0);

  const std::optional<double> processorBefore = session.ProcessorSeconds();
  const std::size_t bytesBefore = session.OutputBytes();
  const double start = MonotonicNow();
  session.Pump(seconds);
  const double watched = MonotonicNow() - start;
  const std::size_t bytesAfter = session.OutputBytes();
  const std::optional<double> processorAfter = session.ProcessorSeconds();
  if (!session.Failed() && !IdleScreenShown(session)) {
    session.Fail("the idle screen went away while it was watched:\n" + session.Terminal().ScreenText());
  }
  if (!processorBefore || !processorAfter) session.Fail("cannot read /proc/<pid>/stat of build/travo");
  if (session.Failed()) {
    failure = session.Failure();
    return false;
  }
  figures.waitedSeconds = idleShown - menuShown;
  figures.seconds = watched;
  figures.bytesPerSecond = static_cast<double>(bytesAfter - bytesBefore) / watched;
  figures.processorPercent = 100 * (*processorAfter - *processorBefore) / watched;
  session.Send(term_keys::kEnter);
  session.AwaitMainMenu(kStartTimeout);
  session.Quit();
  return true;
}

bool MeasureStart(const std::string& driveFolder, int runs, StartFigures& figures, std::string& failure,
                  const TrainerSession::Environment& environment) {
  double total = 0;
  for (int run = 0; run < runs; ++run) {
    TrainerSession session(driveFolder, environment);
    const std::size_t before = session.OutputBytes();
    const std::optional<double> shown = session.StampWhen(
        "the main menu", [&] { return session.MainMenuShown(); }, kStartTimeout);
    if (!shown) {
      failure = session.Failure();
      return false;
    }
    const double ms = (*shown - session.StartedAt()) * 1000;
    total += ms;
    figures.fastestMs = run == 0 ? ms : std::min(figures.fastestMs, ms);
    figures.slowestMs = run == 0 ? ms : std::max(figures.slowestMs, ms);
    if (run == 0) {
      // What the first screen cost, against writing its cells on a new screen.
      session.Settle(0.05, 5);
      const std::string_view written = std::string_view(session.Terminal().Output()).substr(before);
      figures.setUp = written.substr(0, TerminalSetUpLength(written));
      figures.firstScreenBytes = written.size() - figures.setUp.size();
      ScreenFloor floor;
      figures.firstScreenFloorBytes =
          floor.Bytes(ScreenShot::Blank(25, 80), ScreenShot::Of(session.Terminal()));
    }
    session.Quit();
  }
  figures.runs = runs;
  figures.meanMs = runs > 0 ? total / runs : 0;
  return true;
}

bool MeasureBarePtyStart(int runs, StartFigures& figures, std::string& failure) {
  double total = 0;
  for (int run = 0; run < runs; ++run) {
    PtyTerminal::Options options;
    options.arguments = {"x"};
    const double started = MonotonicNow();
    PtyTerminal terminal("/bin/echo", options);
    const std::size_t before = terminal.Output().size();
    if (!terminal.WaitFor([&] { return terminal.Output().size() > before; }, kStartTimeout)) {
      failure = "/bin/echo wrote nothing to its pseudo-terminal";
      return false;
    }
    const double ms = (terminal.LastReadAt() - started) * 1000;
    total += ms;
    figures.fastestMs = run == 0 ? ms : std::min(figures.fastestMs, ms);
    figures.slowestMs = run == 0 ? ms : std::max(figures.slowestMs, ms);
    terminal.WaitForExit(5);
  }
  figures.runs = runs;
  figures.meanMs = runs > 0 ? total / runs : 0;
  return true;
}

}  // namespace travo::bench
