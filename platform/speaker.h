#pragma once

#include <string_view>

namespace travo {

// The PC speaker: tones of a frequency for a number of clock ticks and tunes in
// the music-macro language. Sounds queue one behind the other as they did on
// the PC; a tone waits for whatever is already playing.
class Speaker {
 public:
  static constexpr double kTicksPerSecond = 18.2;

  virtual ~Speaker() = default;

  virtual void Beep() = 0;
  // Returns when the tone has sounded: `ticks` / 18.2 seconds after whatever
  // was queued before it.
  virtual void Tone(int frequency, double ticks) = 0;
  // Returns at once; the tune plays on while the program goes on, unless the
  // tune itself asks for the foreground ("MF").
  virtual void PlayBackground(std::string_view tune) = 0;
  // Stops what sounds and drops what is queued, with a short fade. Not for a
  // signal handler: it takes locks.
  virtual void Silence() = 0;
};

}  // namespace travo
