#pragma once

#include <string>

namespace travo::bench {

struct SoundPathFigures {
  std::string driver;  // SDL's audio driver of the sound-card figures
  // Wake-ups a second at the idle main menu: of the main thread, and of all
  // the program's threads, before any sound and a while after a beep.
  double wakeUpsBefore = 0;
  double wakeUpsAfter = 0;
  double allThreadsBefore = 0;
  double allThreadsAfter = 0;
  // A wrong answer on the sound card: Enter to the answer box gone from the terminal.
  double enterToBoxGoneMs = 0;
  // The bell alone (TRAVO_SOUND=off): Q's bell to the Exit box that follows it.
  double bellToExitBoxMs = 0;
};

// Runs build/travo in a pseudo-terminal: at the idle menu around a beep and
// through one wrong answer on SDL's disk driver (samples to /dev/null unless
// SDL_AUDIODRIVER says otherwise), then with the bell. Takes about 20 s.
bool MeasureSoundPath(const std::string& driveFolder, double idleSeconds, SoundPathFigures& figures,
                      std::string& failure);

}  // namespace travo::bench
