#pragma once

#include <string>

#include "trainer_session.h"

namespace travo::bench {

struct IdleMenuFigures {
  double seconds = 0;           // how long the menu was watched
  double processorPercent = 0;  // of one core
  double processorSeconds = 0;
  std::size_t bytes = 0;
  std::size_t floorBytes = 0;    // the least that shows the same changes
  int marqueeSteps = 0;          // row 21's changes as the terminal showed them
  double stepsAtTenASecond = 0;  // what the timer's nominal rate would give
  double wakeUpsPerSecond = 0;   // of the program's main thread
};

struct IdleScreenFigures {
  double waitedSeconds = 0;  // from the main menu to the idle screen
  double seconds = 0;        // how long the idle screen was watched
  double bytesPerSecond = 0;
  double processorPercent = 0;  // of one core
};

struct StartFigures {
  int runs = 0;
  double meanMs = 0;
  double fastestMs = 0;
  double slowestMs = 0;
  std::string setUp;                      // what is written to set the terminal up, first
  std::size_t firstScreenBytes = 0;       // the rest written up to the first still screen
  std::size_t firstScreenFloorBytes = 0;  // its cells written on a new screen
};

// Watches the main menu of a freshly started program for `seconds`.
// False, with `failure` set, when the program does not get there.
bool MeasureIdleMenu(const std::string& driveFolder, double seconds, IdleMenuFigures& figures,
                     std::string& failure);

// Waits at the main menu for the idle screen (a little over two minutes: the
// program's clock is set so) and watches it for `seconds`.
bool MeasureIdleScreen(const std::string& driveFolder, double seconds, IdleScreenFigures& figures,
                       std::string& failure);

// From starting the program to the arrival of the bytes that complete the
// first main menu, over `runs` starts.
bool MeasureStart(const std::string& driveFolder, int runs, StartFigures& figures, std::string& failure,
                  const TrainerSession::Environment& environment = {});

// From starting /bin/echo in a pseudo-terminal to its first byte: the floor
// of any program's start.
bool MeasureBarePtyStart(int runs, StartFigures& figures, std::string& failure);

}  // namespace travo::bench
