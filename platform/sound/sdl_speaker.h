#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "platform/sound/bell_speaker.h"
#include "platform/sound/music_macro.h"
#include "platform/sound/square_wave.h"
#include "platform/speaker.h"

namespace travo::sound {

// The speaker through SDL's audio subsystem alone (no window, no video). The
// device opens at the first sound and closes again once nothing has sounded
// for `restSeconds`, so that an idle program streams no silence; where none
// opens, every sound falls back to the bell. Tones, beeps and tunes share one
// queue, as on the PC: a tone or a beep waits behind a tune that is still
// playing. How long a sound holds the program is counted on the monotonic
// clock, whatever pace the device keeps.
//
// Every SDL call is made on a thread of the speaker's own, and a sound waits
// for the device to open at most kOpenBoundSeconds: a driver that blocks (a
// sound file that is a FIFO nobody reads) costs one bounded wait and the bell,
// never the program.
class SdlSpeaker final : public Speaker {
 public:
  static constexpr int kSampleRate = 48000;
  static constexpr int kBufferSamples = 512;  // about 11 ms
  static constexpr double kAmplitude = 0.25;
  static constexpr double kRestSeconds = 2.0;
  static constexpr double kOpenBoundSeconds = 1.0;

  // Of the last Tone, in seconds from its call, for the benchmark; -1 where
  // it did not happen.
  struct ToneTiming {
    double firstSample = -1;  // its first sample left the audio callback
    double lastSample = -1;   // its last sounding sample left the callback
    double returned = -1;     // Tone returned
  };

  // `wait` holds the program (the front end's wait, which keeps the screen
  // and the window alive); without one the speaker sleeps.
  SdlSpeaker(std::function<void()> bell, std::function<void(double seconds)> wait,
             double restSeconds = kRestSeconds);
  ~SdlSpeaker() override;
  SdlSpeaker(const SdlSpeaker&) = delete;
  SdlSpeaker& operator=(const SdlSpeaker&) = delete;

  // Opens the device now rather than on the first sound; false, with the
  // reason in `why`, when there is none (and the bell stands in from then on)
  // or it did not open within the bound.
  bool Open(std::string* why = nullptr);
  // True while the device is open (not resting, not missing).
  bool DeviceOpen() const;

  void Beep() override;
  void Tone(int frequency, double ticks) override;
  void PlayBackground(std::string_view tune) override;
  void Silence() override;

  ToneTiming LastToneTiming() const;

 private:
  struct Card;

  bool Ready();
  // Queues the note behind what is queued, with the card locked, and sets
  // when its sounding part ends by the clock; 0 when the queue is full.
  std::uint64_t QueueNote(const Note& note, std::chrono::steady_clock::time_point& soundEnd);
  void HoldUntil(std::chrono::steady_clock::time_point end);

  BellSpeaker fallback_;
  std::function<void(double)> wait_;
  MusicState music_;
  // Shared with the device thread and SDL's audio callback; the device
  // thread keeps it alive should it outlive the speaker (a driver that never
  // returns from opening).
  std::shared_ptr<Card> card_;
  std::thread deviceThread_;
};

}  // namespace travo::sound
