#pragma once

#include <string>

namespace travo::bench {

struct WindowFigures {
  double idleSeconds = 0;       // how long the main menu was watched
  double processorPercent = 0;  // of one core, the whole process
  double processorSeconds = 0;
  double framesPerSecond = 0;   // frames put on the screen while idle
  int keys = 0;                 // keys timed
  double meanKeyToFrameMs = 0;  // from the key event to the first frame after it
  double worstKeyToFrameMs = 0;
  std::string display;  // the X display used ("started Xvfb :N" when the bench made one)
};

// Runs the program with `--window` in a child process on the X display
// ($DISPLAY, or an Xvfb of its own when none is set), takes it to the main
// menu, measures the processor use at the idle menu for `idleSeconds`, then
// times `keys` Down-arrow key events from the moment each is queued to the
// first frame shown after it. False, with `failure` set, when there is no
// display or the program does not get there.
bool MeasureWindow(const std::string& driveFolder, double idleSeconds, int keys, WindowFigures& figures,
                   std::string& failure);

struct WindowProgramFigures {
  double seconds = 0;
  double wakeUpsPerSecond = 0;  // of its main thread
  double processorPercent = 0;  // of one core, the whole process
};

// Runs ProgramUnderMeasure() --window (on $DISPLAY, or an Xvfb of its own)
// and watches its idle main menu from outside for `seconds`, as the terminal's
// figures are taken.
bool MeasureWindowProgram(const std::string& driveFolder, double seconds, WindowProgramFigures& figures,
                          std::string& failure);

struct WindowStartFigures {
  int runs = 0;
  double meanMs = 0;  // from opening the window to its first picture
  double medianMs = 0;
  double fastestMs = 0;
  double slowestMs = 0;
  double openMedianMs = 0;  // the opening alone: the font, SDL's start, its input method, the window
};

// Opens the window `runs` times, each in a fresh child process on the X
// display ($DISPLAY, or an Xvfb of its own), and times it from the call that
// opens it (SDL's start, its input method, the window) to the first picture
// put on the screen.
bool MeasureWindowStart(const std::string& driveFolder, int runs, WindowStartFigures& figures,
                        std::string& failure);

}  // namespace travo::bench
