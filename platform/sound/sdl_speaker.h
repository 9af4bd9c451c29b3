#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "platform/sound/bell_speaker.h"
#include "platform/sound/music_macro.h"
#include "platform/sound/square_wave.h"
#include "platform/speaker.h"

namespace travo::sound {

// The speaker through SDL's audio subsystem alone (no window, no video). The
// device opens on the first sound, so the program starts as fast without it;
// where none opens, every sound falls back to the bell. Tones, beeps and
// tunes share one queue, as on the PC: a tone or a beep waits behind a tune
// that is still playing and returns when it has sounded itself.
class SdlSpeaker final : public Speaker {
 public:
  static constexpr int kSampleRate = 48000;
  static constexpr int kBufferSamples = 512;  // about 11 ms
  static constexpr double kAmplitude = 0.25;

  // Of the last Tone, in seconds from its call, for the benchmark; -1 where
  // it did not happen.
  struct ToneTiming {
    double firstSample = -1;  // its first sample left the audio callback
    double lastSample = -1;   // its last sounding sample left the callback
    double returned = -1;     // Tone returned
  };

  SdlSpeaker(std::function<void()> bell, std::function<void(double seconds)> wait);
  ~SdlSpeaker() override;
  SdlSpeaker(const SdlSpeaker&) = delete;
  SdlSpeaker& operator=(const SdlSpeaker&) = delete;

  // Opens the device now rather than on the first sound; false, with the
  // reason in `why`, when there is none (and the bell stands in from then on).
  bool Open(std::string* why = nullptr);

  void Beep() override;
  void Tone(int frequency, double ticks) override;
  void PlayBackground(std::string_view tune) override;
  void Silence() override;

  ToneTiming LastToneTiming() const;

 private:
  enum class Device { kUnopened, kOpen, kMissing };

  static void Callback(void* speaker, std::uint8_t* stream, int bytes);
  void FillDevice(std::uint8_t* stream, int bytes);
  bool Ready();
  void WaitUntilSounded(std::uint64_t ticket, std::unique_lock<std::mutex>& lock);

  BellSpeaker fallback_;
  Device device_ = Device::kUnopened;
  std::uint32_t deviceId_ = 0;
  std::string failure_;
  MusicState music_;
  std::vector<std::int16_t> scratch_;  // the audio callback's own

  // The audio callback runs on SDL's thread; everything below is shared with it.
  mutable std::mutex mutex_;
  std::condition_variable played_;
  SquareWave wave_;
  std::uint64_t timedTicket_ = 0;
  std::chrono::steady_clock::time_point timedCall_;
  ToneTiming timing_;
};

}  // namespace travo::sound
