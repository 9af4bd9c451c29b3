#include "menu_figures.h"

#include <algorithm>
#include <string>

#include "trainer_session.h"

namespace travo::bench {

namespace {

constexpr double kStartTimeout = 10;
constexpr int kMarqueeRow = 21;
constexpr double kMarqueeStepsPerSecond = 10;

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
  const std::size_t bytesBefore = session.OutputBytes();
  const double start = MonotonicNow();
  std::string marquee = session.Terminal().RowText(kMarqueeRow);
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
        return MonotonicNow() >= end;
      },
      seconds + 5);
  const double watched = MonotonicNow() - start;
  const std::optional<double> processorAfter = session.ProcessorSeconds();
  const std::size_t bytesAfter = session.OutputBytes();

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
  figures.marqueeSteps = watched * kMarqueeStepsPerSecond;
  figures.marqueeChangesSeen = changes;
  session.Quit();
  return true;
}

bool MeasureStart(const std::string& driveFolder, int runs, StartFigures& figures, std::string& failure) {
  double total = 0;
  for (int run = 0; run < runs; ++run) {
    TrainerSession session(driveFolder);
    const std::optional<double> shown =
        session.StampWhen("the main menu", [&] { return session.MainMenuShown(); }, kStartTimeout);
    if (!shown) {
      failure = session.Failure();
      return false;
    }
    const double ms = (*shown - session.StartedAt()) * 1000;
    total += ms;
    figures.fastestMs = run == 0 ? ms : std::min(figures.fastestMs, ms);
    figures.slowestMs = run == 0 ? ms : std::max(figures.slowestMs, ms);
    session.Quit();
  }
  figures.runs = runs;
  figures.meanMs = runs > 0 ? total / runs : 0;
  return true;
}

}  // namespace travo::bench
