#include "sound_figures.h"

#include <unistd.h>

#include <SDL2/SDL.h>
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <thread>
#include <vector>

#include "platform/sound/sdl_speaker.h"

namespace travo::bench {

namespace {

using sound::SdlSpeaker;

constexpr double kTicks = 2;
// Pauses of uneven length, so that the calls do not keep one phase against
// the device's buffers.
std::chrono::microseconds PauseAfter(int tone) {
  return std::chrono::microseconds(40000 + (tone * 3779) % 11000);
}

std::unique_ptr<SdlSpeaker> OpenSpeaker(double& openMs, std::string& failure) {
  auto speaker = std::make_unique<SdlSpeaker>(nullptr, nullptr);
  const auto start = std::chrono::steady_clock::now();
  if (!speaker->Open(&failure)) return nullptr;
  openMs = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
  return speaker;
}

// Lengths in samples of the stretches of sound in a file of 16-bit samples,
// split where at least 1 ms is silent.
std::vector<std::size_t> SoundLengths(const std::filesystem::path& path) {
  std::ifstream file(path, std::ios::binary);
  const std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  std::vector<std::size_t> lengths;
  const std::size_t gap = SdlSpeaker::kSampleRate / 1000;
  std::size_t start = 0;
  std::size_t lastLoud = 0;
  bool inSound = false;
  for (std::size_t i = 0; i + 1 < bytes.size(); i += 2) {
    const std::size_t sample = i / 2;
    const bool loud = bytes[i] != 0 || bytes[i + 1] != 0;
    if (loud && !inSound) {
      inSound = true;
      start = sample;
    }
    if (loud) lastLoud = sample;
    if (inSound && !loud && sample - lastLoud >= gap) {
      lengths.push_back(lastLoud + 1 - start);
      inSound = false;
    }
  }
  if (inSound) lengths.push_back(lastLoud + 1 - start);
  return lengths;
}

}  // namespace

bool MeasureSoundFigures(int tones, SoundFigures& figures, std::string& failure) {
  figures = {};
  figures.tones = std::max(tones, 1);
  figures.toneSeconds = kTicks / 18.2;
  std::filesystem::path capture;
  std::unique_ptr<SdlSpeaker> speaker = OpenSpeaker(figures.openMs, failure);
  if (!speaker && std::getenv("SDL_AUDIODRIVER") == nullptr) {
    capture =
        std::filesystem::temp_directory_path() / ("travo_bench_sound_" + std::to_string(::getpid()) + ".raw");
    ::setenv("SDL_AUDIODRIVER", "disk", 1);
    ::setenv("SDL_DISKAUDIOFILE", capture.c_str(), 1);
    speaker = OpenSpeaker(figures.openMs, failure);
  }
  if (!speaker) return false;
  const char* driver = SDL_GetCurrentAudioDriver();
  figures.driver = driver ? driver : "?";
  const bool disk = figures.driver == "disk";

  double firstSum = 0;
  double lengthSum = 0;
  double returnSum = 0;
  for (int i = 0; i < figures.tones; ++i) {
    speaker->Tone(440, kTicks);
    // Tone returns by the clock; the device's buffers may still hold its end.
    SdlSpeaker::ToneTiming timing = speaker->LastToneTiming();
    for (int look = 0; look < 50 && timing.lastSample < 0; ++look) {
      std::this_thread::sleep_for(std::chrono::milliseconds(4));
      timing = speaker->LastToneTiming();
    }
    if (timing.firstSample < 0 || timing.lastSample < 0) {
      failure = "a tone never reached the audio callback";
      return false;
    }
    const double firstMs = timing.firstSample * 1000;
    const double lengthErrorMs = (timing.lastSample - timing.firstSample - figures.toneSeconds) * 1000;
    firstSum += firstMs;
    lengthSum += lengthErrorMs;
    returnSum += (timing.returned - figures.toneSeconds) * 1000;
    figures.worstFirstSampleMs = std::max(figures.worstFirstSampleMs, firstMs);
    if (std::abs(lengthErrorMs) > std::abs(figures.worstLengthErrorMs))
      figures.worstLengthErrorMs = lengthErrorMs;
    std::this_thread::sleep_for(PauseAfter(i));
  }
  speaker.reset();
  figures.meanFirstSampleMs = firstSum / figures.tones;
  figures.meanLengthErrorMs = lengthSum / figures.tones;
  figures.meanReturnErrorMs = returnSum / figures.tones;

  if (disk) {
    const char* file = capture.empty() ? std::getenv("SDL_DISKAUDIOFILE") : capture.c_str();
    if (file != nullptr) {
      const std::vector<std::size_t> lengths = SoundLengths(file);
      const double wanted = figures.toneSeconds * SdlSpeaker::kSampleRate;
      figures.samplesMeasured = static_cast<int>(lengths.size()) == figures.tones;
      for (const std::size_t length : lengths) {
        const double errorMs = (static_cast<double>(length) - wanted) * 1000 / SdlSpeaker::kSampleRate;
        if (std::abs(errorMs) > std::abs(figures.worstSampleLengthErrorMs))
          figures.worstSampleLengthErrorMs = errorMs;
      }
    }
  }
  if (!capture.empty()) {
    std::error_code ignored;
    std::filesystem::remove(capture, ignored);
  }
  return true;
}

}  // namespace travo::bench
