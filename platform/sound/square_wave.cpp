#include "platform/sound/square_wave.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace travo::sound {

namespace {

constexpr double kLongestSeconds = 2 * 3600.0;

// The correction that rounds off a step of the naive wave at a phase of 0 (a
// rising edge), so that its harmonics above the sample rate do not fold back.
double PolyBlep(double phase, double step) {
  if (phase < step) {
    const double t = phase / step;
    return t + t - t * t - 1.0;
  }
  if (phase > 1.0 - step) {
    const double t = (phase - 1.0) / step;
    return t * t + t + t + 1.0;
  }
  return 0.0;
}

double RaisedCosine(double fraction) { return 0.5 - 0.5 * std::cos(std::numbers::pi * fraction); }

}  // namespace

SquareWave::SquareWave(int sampleRate, double amplitude)
    : sampleRate_(std::max(sampleRate, 1000)),
      peak_(std::clamp(amplitude, 0.0, 1.0) * 32767.0),
      fadeSamples_(std::max<std::int64_t>(1, std::llround(kFadeSeconds * sampleRate_))) {}

std::int64_t SquareWave::SamplesOf(double seconds) const {
  if (!(seconds > 0)) return 0;
  return std::llround(std::min(seconds, kLongestSeconds) * sampleRate_);
}

std::uint64_t SquareWave::Queue(const Note& note) {
  if (queue_.size() >= kMostQueued) return 0;
  Queued queued;
  // At or above half the sample rate a square wave cannot be played; such a
  // note lasts as long, in silence.
  if (note.frequency > 0 && note.frequency < sampleRate_ / 2.0) queued.step = note.frequency / sampleRate_;
  queued.soundSamples = SamplesOf(note.soundSeconds);
  queued.silentSamples = SamplesOf(note.silentSeconds);
  queued.ticket = ++lastTicket_;
  queue_.push_back(queued);
  return queued.ticket;
}

double SquareWave::QueuedSeconds() const {
  std::int64_t samples = fadeOutLeft_ - position_;
  for (const Queued& note : queue_) samples += note.soundSamples + note.silentSamples;
  return static_cast<double>(std::max<std::int64_t>(samples, 0)) / sampleRate_;
}

void SquareWave::DropFinished() {
  while (!queue_.empty()) {
    const Queued& front = queue_.front();
    if (position_ < front.soundSamples + front.silentSamples) return;
    startedThrough_ = std::max(startedThrough_, front.ticket);
    soundedThrough_ = std::max(soundedThrough_, front.ticket);
    queue_.pop_front();
    position_ = 0;
  }
}

double SquareWave::Envelope(const Queued& note) const {
  const std::int64_t fade = std::max<std::int64_t>(1, std::min(fadeSamples_, note.soundSamples / 2));
  const double sinceStart = static_cast<double>(position_) + 0.5;
  const double beforeEnd = static_cast<double>(note.soundSamples - position_) - 0.5;
  const double fraction =
      std::min({1.0, sinceStart / static_cast<double>(fade), beforeEnd / static_cast<double>(fade)});
  return RaisedCosine(fraction);
}

double SquareWave::NextSquareSample(double step) {
  const bool high = phase_ < 0.5;
  // phase_ - 0.5 is exact; phase_ + 0.5 may round up to 1.0 just before the
  // falling edge, which must stay there (wrapped to 0 it would read as just
  // after the edge and double the sample).
  const double falling = high ? phase_ + 0.5 : phase_ - 0.5;
  const double half = high ? 1.0 : -1.0;
  const double value = half + PolyBlep(phase_, step) - PolyBlep(falling, step);
  phase_ += step;
  if (phase_ >= 1.0) phase_ -= 1.0;
  return value;
}

void SquareWave::Fill(std::span<std::int16_t> samples) {
  for (std::int16_t& sample : samples) {
    double value = 0;
    if (fadeOutLeft_ > 0) {
      const double gain = fadeOutGain_ * RaisedCosine(static_cast<double>(fadeOutLeft_) /
                                                      static_cast<double>(fadeOutLength_));
      value = NextSquareSample(fadeOutStep_) * gain;
      --fadeOutLeft_;
    } else {
      DropFinished();
      if (!queue_.empty()) {
        const Queued& note = queue_.front();
        if (position_ == 0) {
          startedThrough_ = note.ticket;
          phase_ = 0;
        }
        if (position_ < note.soundSamples && note.step > 0) {
          value = NextSquareSample(note.step) * Envelope(note);
        }
        ++position_;
        if (position_ >= note.soundSamples) soundedThrough_ = note.ticket;
      }
    }
    sample = static_cast<std::int16_t>(std::lround(std::clamp(value, -1.0, 1.0) * peak_));
  }
  if (fadeOutLeft_ == 0) DropFinished();
}

void SquareWave::Stop() {
  if (fadeOutLeft_ == 0 && !queue_.empty()) {
    const Queued& note = queue_.front();
    if (position_ > 0 && position_ < note.soundSamples && note.step > 0) {
      fadeOutGain_ = Envelope(note);
      fadeOutStep_ = note.step;
      fadeOutLength_ = fadeSamples_;
      fadeOutLeft_ = fadeSamples_;
    }
  }
  queue_.clear();
  position_ = 0;
  startedThrough_ = lastTicket_;
  soundedThrough_ = lastTicket_;
}

void SquareWave::Clear() {
  Stop();
  fadeOutLeft_ = 0;
}

}  // namespace travo::sound
