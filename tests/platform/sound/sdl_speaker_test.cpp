#include "platform/sound/sdl_speaker.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

namespace travo::sound {
namespace {

constexpr double kRate = SdlSpeaker::kSampleRate;
constexpr double kPeak = SdlSpeaker::kAmplitude * 32767;
constexpr double kMissTone = 5 / 18.2;
// The disk driver takes a buffer every whole millisecond below its length (10
// ms for 10.7), and a sound counts as played once its last sample has left the
// callback: wall-clock waits here are a little shorter than the sound.
constexpr double kDiskPace = 0.9;
constexpr double kBufferSeconds = SdlSpeaker::kBufferSamples / kRate;
// A hold counted on the clock may end this much before its length: the time
// between reading the clock and queueing.
constexpr double kClockSlack = 0.002;

using Clock = std::chrono::steady_clock;

double SecondsSince(Clock::time_point start) {
  return std::chrono::duration<double>(Clock::now() - start).count();
}

// One stretch of sound in what the device was given.
struct Sounding {
  double startSeconds;
  double seconds;
  double frequency;
};

// Splits the samples into soundings: a sample belongs to one while the wave
// within two samples of it stands above 5% of full height, so that the single
// rounded sample at an edge of the square wave does not split it, while the
// fade between two tones played back to back does.
std::vector<Sounding> Soundings(const std::vector<std::int16_t>& samples) {
  const auto loud = [&](std::size_t i) {
    const std::size_t from = i < 2 ? 0 : i - 2;
    const std::size_t to = std::min(samples.size(), i + 3);
    for (std::size_t j = from; j < to; ++j) {
      if (std::abs(samples[j]) >= kPeak * 0.05) return true;
    }
    return false;
  };
  std::vector<Sounding> found;
  std::size_t i = 0;
  while (i < samples.size()) {
    if (!loud(i)) {
      ++i;
      continue;
    }
    const std::size_t start = i;
    while (i < samples.size() && loud(i)) ++i;
    std::vector<double> rising;
    for (std::size_t j = start + 1; j < i; ++j) {
      if (samples[j - 1] < 0 && samples[j] >= 0) {
        const double a = samples[j - 1];
        const double b = samples[j];
        rising.push_back(static_cast<double>(j - 1) + a / (a - b));
      }
    }
    const double frequency =
        rising.size() < 2 ? 0
                          : static_cast<double>(rising.size() - 1) * kRate / (rising.back() - rising.front());
    found.push_back({static_cast<double>(start) / kRate, static_cast<double>(i - start) / kRate, frequency});
  }
  return found;
}

// SDL's disk driver stands in for the sound card: it takes the samples at the
// pace a device would and writes them to a file.
class SdlSpeakerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
    path_ = std::filesystem::temp_directory_path() /
            ("travo_sound_" + std::to_string(::getpid()) + "_" + test->name() + ".raw");
    ::setenv("SDL_AUDIODRIVER", "disk", 1);
    ::setenv("SDL_DISKAUDIOFILE", path_.c_str(), 1);
  }
  void TearDown() override {
    std::error_code ignored;
    std::filesystem::remove(path_, ignored);
  }

  // The wait holds for real, as a front end's does.
  std::unique_ptr<SdlSpeaker> MakeSpeaker(double restSeconds = SdlSpeaker::kRestSeconds) {
    return std::make_unique<SdlSpeaker>([this] { ++bells_; },
                                        [this](double seconds) {
                                          waited_ += seconds;
                                          std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
                                        },
                                        restSeconds);
  }

  std::vector<std::int16_t> Captured() const {
    std::ifstream file(path_, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    std::vector<std::int16_t> samples(bytes.size() / 2);
    for (std::size_t i = 0; i < samples.size(); ++i) {
      const auto low = static_cast<unsigned char>(bytes[2 * i]);
      const auto high = static_cast<unsigned char>(bytes[2 * i + 1]);
      samples[i] = static_cast<std::int16_t>(static_cast<std::uint16_t>(low | (high << 8)));
    }
    return samples;
  }

  std::filesystem::path path_;
  int bells_ = 0;
  double waited_ = 0;
};

TEST_F(SdlSpeakerTest, TheTonesOfAMissAndTheBeep) {
  double firstToneSeconds = 0;
  {
    auto speaker = MakeSpeaker();
    std::string why;
    ASSERT_TRUE(speaker->Open(&why)) << why;
    const Clock::time_point start = Clock::now();
    speaker->Tone(100, 5);
    firstToneSeconds = SecondsSince(start);
    speaker->Tone(50, 5);
    speaker->Beep();
  }
  EXPECT_EQ(bells_, 0);
  // Tone returns once it has sounded, not before.
  EXPECT_GE(firstToneSeconds, kMissTone - kClockSlack);
  EXPECT_LT(firstToneSeconds, kMissTone + 1.0);

  const std::vector<Sounding> heard = Soundings(Captured());
  ASSERT_EQ(heard.size(), 3u);
  const double frequencies[] = {100, 50, 800};
  const double lengths[] = {kMissTone, kMissTone, 0.25};
  for (std::size_t i = 0; i < 3; ++i) {
    EXPECT_NEAR(heard[i].frequency, frequencies[i], frequencies[i] * 0.002) << "sound " << i;
    EXPECT_NEAR(heard[i].seconds, lengths[i], 0.001) << "sound " << i;
  }
}

// "MBL50ABCDEFGFEDCBA": thirteen notes of 0.04 s (0.035 s sounding) in octave 4.
// An octave begins at C, so the run is A B, C D E F G rising, G F E D C
// falling, B A: the same forwards and backwards.
TEST_F(SdlSpeakerTest, ThePerfectPassTunePlaysInTheBackgroundAndAToneQueuesBehindIt) {
  double tuneCallSeconds = 0;
  double toneSeconds = 0;
  {
    auto speaker = MakeSpeaker();
    std::string why;
    ASSERT_TRUE(speaker->Open(&why)) << why;
    Clock::time_point start = Clock::now();
    speaker->PlayBackground("MBL50ABCDEFGFEDCBA");
    tuneCallSeconds = SecondsSince(start);
    start = Clock::now();
    speaker->Tone(100, 2);
    toneSeconds = SecondsSince(start);
  }
  EXPECT_LT(tuneCallSeconds, 0.1);
  EXPECT_GE(toneSeconds, (13 * 0.04 + 2 / 18.2) * kDiskPace - kBufferSeconds);
  EXPECT_EQ(bells_, 0);

  const std::vector<Sounding> heard = Soundings(Captured());
  ASSERT_EQ(heard.size(), 14u);
  const double pitches[] = {880.0,   987.767, 523.251, 587.330, 659.255, 698.456, 783.991,
                            698.456, 659.255, 587.330, 523.251, 987.767, 880.0};
  for (std::size_t i = 0; i < 13; ++i) {
    EXPECT_NEAR(heard[i].frequency, pitches[i], pitches[i] * 0.005) << "note " << i;
    EXPECT_NEAR(heard[i].seconds, 0.035, 0.001) << "note " << i;
    if (i > 0) {
      EXPECT_NEAR(heard[i].startSeconds - heard[i - 1].startSeconds, 0.04, 0.001) << "note " << i;
    }
  }
  for (std::size_t i = 2; i < 6; ++i)
    EXPECT_LT(heard[i].frequency, heard[i + 1].frequency) << "rising at " << i;
  for (std::size_t i = 6; i < 10; ++i)
    EXPECT_GT(heard[i].frequency, heard[i + 1].frequency) << "falling at " << i;
  for (std::size_t i = 0; i < 13; ++i) EXPECT_NEAR(heard[i].frequency, heard[12 - i].frequency, 1.0) << i;
  EXPECT_NEAR(heard[13].frequency, 100, 0.5);
  EXPECT_NEAR(heard[13].seconds, 2 / 18.2, 0.001);
}

TEST_F(SdlSpeakerTest, ATuneThatAsksForTheForegroundIsWaitedFor) {
  auto speaker = MakeSpeaker();
  std::string why;
  ASSERT_TRUE(speaker->Open(&why)) << why;
  const Clock::time_point start = Clock::now();
  speaker->PlayBackground("MFL32CDE");  // 0.0625 s each, the last one's sounding part waited
  EXPECT_GE(SecondsSince(start), (2 * 0.0625 + 0.0625 * 7 / 8) * kDiskPace - kBufferSeconds);
}

TEST_F(SdlSpeakerTest, SilenceCutsTheTuneSoTheNextSoundNeedNotWait) {
  double toneSeconds = 0;
  {
    auto speaker = MakeSpeaker();
    std::string why;
    ASSERT_TRUE(speaker->Open(&why)) << why;
    speaker->PlayBackground("MBMLL1CD");  // four seconds
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    speaker->Silence();
    const Clock::time_point start = Clock::now();
    speaker->Tone(800, 2);
    toneSeconds = SecondsSince(start);
  }
  EXPECT_LT(toneSeconds, 0.5);
  const std::vector<Sounding> heard = Soundings(Captured());
  ASSERT_EQ(heard.size(), 2u);
  EXPECT_LT(heard[0].seconds, 0.5);
  EXPECT_NEAR(heard[1].frequency, 800, 2);
}

TEST_F(SdlSpeakerTest, NothingPlaysOnOnceTheSpeakerIsGoneAndItEndsInAFade) {
  double closeSeconds = 0;
  {
    auto speaker = MakeSpeaker();
    std::string why;
    ASSERT_TRUE(speaker->Open(&why)) << why;
    speaker->PlayBackground("MBMLL1C");  // two seconds of one note
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    const Clock::time_point start = Clock::now();
    speaker.reset();
    closeSeconds = SecondsSince(start);
  }
  EXPECT_LT(closeSeconds, 0.5);
  const std::vector<std::int16_t> samples = Captured();
  const std::vector<Sounding> heard = Soundings(samples);
  ASSERT_EQ(heard.size(), 1u);
  EXPECT_LT(heard[0].seconds, 0.5);
  const auto last = std::find_if(samples.rbegin(), samples.rend(), [](std::int16_t s) { return s != 0; });
  ASSERT_NE(last, samples.rend());
  EXPECT_LT(std::abs(*last), kPeak * 0.05);  // faded out, not cut off
}

TEST_F(SdlSpeakerTest, TheFirstSoundOpensTheDevice) {
  {
    auto speaker = MakeSpeaker();
    speaker->Beep();
  }
  EXPECT_EQ(bells_, 0);
  const std::vector<Sounding> heard = Soundings(Captured());
  ASSERT_EQ(heard.size(), 1u);
  EXPECT_NEAR(heard[0].frequency, 800, 2);
}

// A device that takes its samples in a rush (SDL_DISKAUDIODELAY 0) or that
// crawls (50 ms for each 10.7 ms buffer) must not change how long a tone holds
// the program.
TEST_F(SdlSpeakerTest, AToneHoldsTheProgramForItsOwnLengthByTheClockWhateverThePaceOfTheDevice) {
  for (const char* delay : {"0", "50"}) {
    ::setenv("SDL_DISKAUDIODELAY", delay, 1);
    auto speaker = MakeSpeaker();
    std::string why;
    ASSERT_TRUE(speaker->Open(&why)) << why;
    for (int tone = 0; tone < 2; ++tone) {
      const Clock::time_point start = Clock::now();
      speaker->Tone(100, 5);
      const double held = SecondsSince(start);
      EXPECT_GE(held, kMissTone - kClockSlack) << "delay " << delay << ", tone " << tone;
      EXPECT_LT(held, kMissTone + 0.1) << "delay " << delay << ", tone " << tone;
    }
  }
  ::unsetenv("SDL_DISKAUDIODELAY");
  EXPECT_EQ(bells_, 0);
}

int ThreadCount() {
  int count = 0;
  for ([[maybe_unused]] const auto& task : std::filesystem::directory_iterator("/proc/self/task")) ++count;
  return count;
}

// An open device streams silence on a thread of SDL's for as long as it stays
// open: once nothing has sounded for the rest, it is closed, and the next sound
// opens it again.
TEST_F(SdlSpeakerTest, TheDeviceRestsWhenNothingSoundsAndOpensAgainForTheNextSound) {
  auto speaker = MakeSpeaker(0.2);
  const int idleThreads = ThreadCount();
  speaker->Beep();
  EXPECT_TRUE(speaker->DeviceOpen());
  EXPECT_GT(ThreadCount(), idleThreads);
  std::this_thread::sleep_for(std::chrono::milliseconds(600));
  EXPECT_FALSE(speaker->DeviceOpen());
  EXPECT_EQ(ThreadCount(), idleThreads);
  speaker->Tone(100, 2);
  EXPECT_TRUE(speaker->DeviceOpen());
  speaker.reset();
  EXPECT_EQ(bells_, 0);
  // The disk driver starts its file afresh at each open.
  const std::vector<Sounding> heard = Soundings(Captured());
  ASSERT_EQ(heard.size(), 1u);
  EXPECT_NEAR(heard[0].frequency, 100, 0.5);
}

// SDL's disk driver opening a FIFO that nobody reads blocks for ever.
TEST_F(SdlSpeakerTest, ADeviceThatNeverOpensCostsOneBoundedWaitThenTheBell) {
  const std::filesystem::path fifo = path_.string() + ".fifo";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  ::setenv("SDL_DISKAUDIOFILE", fifo.c_str(), 1);
  auto speaker = MakeSpeaker();
  Clock::time_point start = Clock::now();
  speaker->Tone(100, 5);
  const double first = SecondsSince(start);
  start = Clock::now();
  speaker->Tone(100, 5);
  const double second = SecondsSince(start);
  EXPECT_EQ(bells_, 2);
  EXPECT_GE(first, SdlSpeaker::kOpenBoundSeconds + kMissTone - kClockSlack);
  EXPECT_LT(first, SdlSpeaker::kOpenBoundSeconds + kMissTone + 0.5);
  EXPECT_LT(second, kMissTone + 0.1);  // no second wait for the same opening
  EXPECT_FALSE(speaker->DeviceOpen());

  // A reader lets the open finish, so that the speaker can end cleanly.
  const int reader = ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
  ASSERT_GE(reader, 0);
  std::atomic<bool> done = false;
  std::thread drain([&] {
    char buffer[4096];
    while (!done) {
      pollfd ready{reader, POLLIN, 0};
      if (::poll(&ready, 1, 10) > 0 && ::read(reader, buffer, sizeof buffer) <= 0) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
      }
    }
  });
  speaker.reset();
  done = true;
  drain.join();
  ::close(reader);
  std::filesystem::remove(fifo);
}

TEST_F(SdlSpeakerTest, WithoutADeviceTheBellRingsAndTonesStillTakeTheirTime) {
  ::setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
  auto speaker = MakeSpeaker();
  std::string why;
  EXPECT_FALSE(speaker->Open(&why));
  EXPECT_FALSE(why.empty());
  speaker->Beep();
  speaker->Tone(100, 5);
  speaker->PlayBackground("MBL50ABCDEFGFEDCBA");
  EXPECT_EQ(bells_, 3);
  EXPECT_NEAR(waited_, 0.25 + kMissTone, 1e-9);
}

}  // namespace
}  // namespace travo::sound
