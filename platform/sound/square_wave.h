#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <span>

#include "platform/sound/note.h"

namespace travo::sound {

// The PC speaker's square wave, band-limited so that high notes do not alias,
// with a short raised-cosine fade at each edge of a tone so that nothing
// clicks. Notes play one after the other from a queue; each gets a ticket so
// that a caller can wait for it. Not thread-safe: the owner locks.
class SquareWave {
 public:
  static constexpr double kFadeSeconds = 0.0015;
  static constexpr std::size_t kMostQueued = 4096;

  // `amplitude` is a fraction of full scale.
  SquareWave(int sampleRate, double amplitude);

  // The ticket of the note, counting from 1; 0 when the queue is full and the
  // note is dropped.
  std::uint64_t Queue(const Note& note);
  void Fill(std::span<std::int16_t> samples);
  // Fades out what sounds now and drops everything queued; every ticket so
  // far counts as played.
  void Stop();
  // Drops everything at once, the fade of a stop included: for a device that
  // is closing, whose next samples come after a pause.
  void Clear();

  // The last ticket whose first sample has been filled in.
  std::uint64_t StartedThrough() const { return startedThrough_; }
  // The last ticket whose sounding part has been filled in completely.
  std::uint64_t SoundedThrough() const { return soundedThrough_; }
  bool Idle() const { return queue_.empty() && fadeOutLeft_ == 0; }
  // Seconds of samples still to come, silences included.
  double QueuedSeconds() const;
  int SampleRate() const { return sampleRate_; }
  std::int64_t SamplesOf(double seconds) const;

 private:
  struct Queued {
    double step = 0;  // cycles per sample; 0 = silence
    std::int64_t soundSamples = 0;
    std::int64_t silentSamples = 0;
    std::uint64_t ticket = 0;
  };

  void DropFinished();
  double Envelope(const Queued& note) const;
  double NextSquareSample(double step);

  int sampleRate_;
  double peak_;
  std::int64_t fadeSamples_;
  std::deque<Queued> queue_;
  std::int64_t position_ = 0;  // within the front note
  double phase_ = 0;           // within one cycle, [0, 1)
  std::uint64_t lastTicket_ = 0;
  std::uint64_t startedThrough_ = 0;
  std::uint64_t soundedThrough_ = 0;
  // A stopped tone goes on this many samples, fading from fadeOutGain_.
  std::int64_t fadeOutLeft_ = 0;
  std::int64_t fadeOutLength_ = 0;
  double fadeOutGain_ = 0;
  double fadeOutStep_ = 0;
};

}  // namespace travo::sound
