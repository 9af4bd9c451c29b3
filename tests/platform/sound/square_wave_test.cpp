#include "platform/sound/square_wave.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace travo::sound {
namespace {

constexpr int kRate = 48000;
constexpr double kAmplitude = 0.25;
constexpr double kPeak = kAmplitude * 32767;

std::vector<std::int16_t> Render(SquareWave& wave, std::size_t count, std::size_t chunk = 480) {
  std::vector<std::int16_t> samples(count);
  for (std::size_t at = 0; at < count; at += chunk) {
    wave.Fill(std::span(samples).subspan(at, std::min(chunk, count - at)));
  }
  return samples;
}

// Frequency from the rising zero crossings, placed between samples.
double MeasuredFrequency(const std::vector<std::int16_t>& samples, std::size_t from, std::size_t to) {
  std::vector<double> rising;
  for (std::size_t i = from + 1; i < to; ++i) {
    if (samples[i - 1] < 0 && samples[i] >= 0) {
      const double a = samples[i - 1];
      const double b = samples[i];
      rising.push_back(static_cast<double>(i - 1) + a / (a - b));
    }
  }
  if (rising.size() < 2) return 0;
  return static_cast<double>(rising.size() - 1) * kRate / (rising.back() - rising.front());
}

std::size_t FirstSounding(const std::vector<std::int16_t>& samples, std::size_t from = 0) {
  for (std::size_t i = from; i < samples.size(); ++i) {
    if (samples[i] != 0) return i;
  }
  return samples.size();
}
std::size_t LastSounding(const std::vector<std::int16_t>& samples) {
  for (std::size_t i = samples.size(); i > 0; --i) {
    if (samples[i - 1] != 0) return i - 1;
  }
  return 0;
}

TEST(SquareWaveTest, SoundsAtTheFrequencyAsked) {
  for (const double frequency : {37.0, 50.0, 100.0, 440.0, 800.0, 987.767, 3951.066, 12345.0}) {
    SquareWave wave(kRate, kAmplitude);
    wave.Queue({frequency, 1.0, 0});
    const std::vector<std::int16_t> samples = Render(wave, kRate);
    // Skip the fades at either end.
    EXPECT_NEAR(MeasuredFrequency(samples, 200, kRate - 200), frequency, frequency * 1e-4) << frequency;
  }
}

TEST(SquareWaveTest, IsASquareWaveOfTheChosenAmplitude) {
  SquareWave wave(kRate, kAmplitude);
  wave.Queue({100, 0.1, 0});
  const std::vector<std::int16_t> samples = Render(wave, kRate / 10);
  int high = 0;
  int low = 0;
  for (std::size_t i = 200; i < samples.size() - 200; ++i) {
    EXPECT_LE(std::abs(samples[i]), kPeak * 1.01) << i;
    if (samples[i] > kPeak * 0.99) ++high;
    if (samples[i] < -kPeak * 0.99) ++low;
  }
  // Apart from the one rounded sample at each edge, the wave sits at full height.
  const int flat = static_cast<int>(samples.size()) - 400;
  EXPECT_GT(high + low, flat * 0.99);
  EXPECT_NEAR(high, low, flat * 0.01);
}

// Where an edge falls exactly on a sample (800 Hz is 60 samples a cycle), the
// phase summed step by step lands a hair either side of it; each sample must
// still lie between its neighbours, also while the fade is rising.
TEST(SquareWaveTest, NoSampleStandsOutAtAnEdge) {
  // The fade's steepest step is about 2.2% of the peak.
  constexpr double kTolerance = kPeak * 0.03;
  for (const double frequency : {50.0, 100.0, 400.0, 440.0, 800.0, 960.0, 1600.0, 2400.0, 4800.0}) {
    SquareWave wave(kRate, kAmplitude);
    wave.Queue(BeepNote());
    wave.Queue({frequency, 0.3, 0});
    const std::vector<std::int16_t> samples = Render(wave, kRate * 3 / 5);
    for (std::size_t i = 1; i + 1 < samples.size(); ++i) {
      const int low = std::min(samples[i - 1], samples[i + 1]);
      const int high = std::max(samples[i - 1], samples[i + 1]);
      ASSERT_LE(samples[i], high + kTolerance) << frequency << " Hz, sample " << i;
      ASSERT_GE(samples[i], low - kTolerance) << frequency << " Hz, sample " << i;
    }
  }
}

TEST(SquareWaveTest, LastsTheSamplesOfItsSecondsThenStaysSilent) {
  SquareWave wave(kRate, kAmplitude);
  const double seconds = 5 / 18.2;
  wave.Queue({100, seconds, 0.01});
  wave.Queue({50, seconds, 0});
  const std::vector<std::int16_t> samples = Render(wave, kRate, 512);
  const auto expected = static_cast<std::size_t>(std::llround(seconds * kRate));
  const std::size_t firstStart = FirstSounding(samples);
  // The silence between the two (480 samples) is the only long run of zeros.
  std::size_t firstEnd = firstStart;
  for (std::size_t i = firstStart; i < samples.size(); ++i) {
    if (samples[i] != 0) firstEnd = i;
    if (i - firstEnd > 100) break;
  }
  const std::size_t secondStart = FirstSounding(samples, firstEnd + 1);
  EXPECT_NEAR(static_cast<double>(firstEnd + 1 - firstStart), static_cast<double>(expected), 2);
  EXPECT_NEAR(static_cast<double>(secondStart - firstStart), static_cast<double>(expected + 480), 2);
  EXPECT_NEAR(static_cast<double>(LastSounding(samples) + 1 - secondStart), static_cast<double>(expected), 2);
  EXPECT_TRUE(wave.Idle());
  EXPECT_EQ(wave.SoundedThrough(), 2u);
}

TEST(SquareWaveTest, FadesInAndOutWithinTwoMilliseconds) {
  SquareWave wave(kRate, kAmplitude);
  wave.Queue({800, 0.05, 0});
  const std::vector<std::int16_t> samples = Render(wave, kRate / 10);
  const std::size_t start = FirstSounding(samples);
  const std::size_t end = LastSounding(samples);
  const auto fade = static_cast<std::size_t>(SquareWave::kFadeSeconds * kRate);
  // Starts and ends near zero, never jumps by more than the wave's own edges,
  // and reaches full height once the fade is over.
  EXPECT_LT(std::abs(samples[start]), kPeak * 0.02);
  EXPECT_LT(std::abs(samples[end]), kPeak * 0.02);
  for (std::size_t i = start; i < start + fade / 4; ++i) EXPECT_LT(std::abs(samples[i]), kPeak * 0.2) << i;
  for (std::size_t i = end - fade / 4; i <= end; ++i) EXPECT_LT(std::abs(samples[i]), kPeak * 0.2) << i;
  int peakAfterFade = 0;
  for (std::size_t i = start + fade; i < start + fade + 60; ++i)
    peakAfterFade = std::max(peakAfterFade, std::abs(samples[i]));
  EXPECT_GT(peakAfterFade, kPeak * 0.99);
  EXPECT_LE(fade, static_cast<std::size_t>(0.002 * kRate));
}

TEST(SquareWaveTest, TicketsCountWhatHasStartedAndWhatHasSounded) {
  SquareWave wave(kRate, kAmplitude);
  EXPECT_EQ(wave.Queue({440, 0.01, 0.01}), 1u);  // 480 + 480 samples
  EXPECT_EQ(wave.Queue({0, 0.01, 0}), 2u);       // a rest of 480 samples
  EXPECT_EQ(wave.Queue({440, 0, 0}), 3u);        // nothing at all
  EXPECT_EQ(wave.Queue({440, 0.01, 0}), 4u);
  EXPECT_NEAR(wave.QueuedSeconds(), 0.04, 1e-9);
  std::vector<std::int16_t> chunk(240);
  const auto fill = [&] { wave.Fill(chunk); };
  fill();
  EXPECT_EQ(wave.StartedThrough(), 1u);
  EXPECT_EQ(wave.SoundedThrough(), 0u);
  fill();
  EXPECT_EQ(wave.SoundedThrough(), 1u);  // its silent part is still to come
  fill();
  fill();
  EXPECT_EQ(wave.StartedThrough(), 1u);
  fill();
  EXPECT_EQ(wave.StartedThrough(), 2u);
  fill();
  EXPECT_EQ(wave.SoundedThrough(), 3u);  // the empty note passes with the rest
  fill();
  EXPECT_EQ(wave.StartedThrough(), 4u);
  fill();
  EXPECT_EQ(wave.SoundedThrough(), 4u);
  EXPECT_TRUE(wave.Idle());
  EXPECT_DOUBLE_EQ(wave.QueuedSeconds(), 0);
}

TEST(SquareWaveTest, StopFadesOutAndDropsTheQueue) {
  SquareWave wave(kRate, kAmplitude);
  wave.Queue({100, 1.0, 0});
  wave.Queue({200, 1.0, 0});
  std::vector<std::int16_t> before(1000);
  wave.Fill(before);  // in the middle of a full-height half cycle
  ASSERT_GT(std::abs(before.back()), kPeak * 0.99);
  wave.Stop();
  EXPECT_EQ(wave.SoundedThrough(), 2u);
  const std::vector<std::int16_t> after = Render(wave, 2000);
  const auto fade = static_cast<std::size_t>(SquareWave::kFadeSeconds * kRate);
  EXPECT_GT(std::abs(after[0]), kPeak * 0.9);  // no jump down to nothing
  for (std::size_t i = 1; i < fade; ++i) EXPECT_LE(std::abs(after[i]), std::abs(after[i - 1]) + 1) << i;
  for (std::size_t i = fade; i < after.size(); ++i) ASSERT_EQ(after[i], 0) << i;
  EXPECT_TRUE(wave.Idle());
  // A note queued after the stop plays in full.
  EXPECT_EQ(wave.Queue({800, 0.01, 0}), 3u);
  const std::vector<std::int16_t> next = Render(wave, 1000);
  EXPECT_NEAR(static_cast<double>(LastSounding(next) + 1 - FirstSounding(next)), 480, 2);
}

TEST(SquareWaveTest, WhatCannotSoundStillTakesItsTime) {
  SquareWave wave(kRate, kAmplitude);
  wave.Queue({kRate / 2.0, 0.01, 0});  // no square wave at half the sample rate
  wave.Queue({-5, 0.01, 0});
  wave.Queue({std::nan(""), 0.01, 0});
  wave.Queue({440, std::nan(""), -3});  // no length at all
  EXPECT_NEAR(wave.QueuedSeconds(), 0.03, 1e-9);
  const std::vector<std::int16_t> samples = Render(wave, 1440);
  EXPECT_TRUE(std::all_of(samples.begin(), samples.end(), [](std::int16_t s) { return s == 0; }));
  EXPECT_EQ(wave.SoundedThrough(), 4u);
}

TEST(SquareWaveTest, AFullQueueDropsWhatComesMore) {
  SquareWave wave(kRate, kAmplitude);
  for (std::size_t i = 0; i < SquareWave::kMostQueued; ++i) ASSERT_NE(wave.Queue({440, 0.01, 0}), 0u);
  EXPECT_EQ(wave.Queue({440, 0.01, 0}), 0u);
}

}  // namespace
}  // namespace travo::sound
