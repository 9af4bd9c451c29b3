#include "platform/sound/make_speaker.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/sound/sdl_speaker.h"

namespace travo::sound {
namespace {

TEST(SoundWantedTest, SwitchedOffOnTheCommandLineOrInTheEnvironment) {
  struct Case {
    std::vector<std::string> arguments;
    const char* environment;
    bool wanted;
  };
  const Case cases[] = {
      {{"travo"}, nullptr, true},
      {{"travo", "/M", "/N"}, nullptr, true},
      {{"travo", "--no-sound"}, nullptr, false},
      {{"travo", "/m", "--NO-SOUND"}, nullptr, false},
      {{"travo", "--no-sounds"}, nullptr, true},
      {{"travo", "-no-sound"}, nullptr, true},
      {{"travo"}, "off", false},
      {{"travo"}, "OFF", false},
      {{"travo"}, "Off", false},
      {{"travo"}, "0", false},
      {{"travo"}, "no", false},
      {{"travo"}, "false", false},
      {{"travo"}, "on", true},
      {{"travo"}, "", true},
      {{"travo"}, "offline", true},
      {{}, nullptr, true},
  };
  for (const Case& c : cases) {
    std::string shown;
    for (const std::string& argument : c.arguments) shown += argument + " ";
    shown += c.environment ? std::string("TRAVO_SOUND=") + c.environment : "(unset)";
    EXPECT_EQ(SoundWanted(c.arguments, c.environment), c.wanted) << shown;
  }
}

class MakeSpeakerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    path_ = std::filesystem::temp_directory_path() /
            ("travo_make_speaker_" + std::to_string(::getpid()) + ".raw");
    ::setenv("SDL_AUDIODRIVER", "disk", 1);
    ::setenv("SDL_DISKAUDIOFILE", path_.c_str(), 1);
  }
  void TearDown() override {
    std::error_code ignored;
    std::filesystem::remove(path_, ignored);
  }
  std::unique_ptr<Speaker> Make(bool wanted, std::string* why) {
    auto soundCard = [](std::function<void()> bell,
                        std::function<void(double)> wait) -> std::unique_ptr<Speaker> {
      return std::make_unique<SdlSpeaker>(std::move(bell), std::move(wait));
    };
    return MakeSpeaker(
        wanted, soundCard, [this] { ++bells_; }, [this](double seconds) { waited_ += seconds; }, why);
  }
  std::uintmax_t CapturedBytes() const {
    std::error_code ignored;
    const auto size = std::filesystem::file_size(path_, ignored);
    return ignored ? 0 : size;
  }

  std::filesystem::path path_;
  int bells_ = 0;
  double waited_ = 0;
};

TEST_F(MakeSpeakerTest, SwitchedOffMeansTheBellAndNoDevice) {
  std::string why;
  auto speaker = Make(false, &why);
  speaker->Beep();
  speaker->Tone(100, 1);
  EXPECT_EQ(bells_, 2);
  EXPECT_NEAR(waited_, 0.25 + 1 / 18.2, 1e-9);
  EXPECT_FALSE(why.empty());
  EXPECT_EQ(CapturedBytes(), 0u);  // no device was opened
}

TEST_F(MakeSpeakerTest, WantedMeansTheSoundCard) {
  std::string why = "stale";
  {
    auto speaker = Make(true, &why);
    EXPECT_TRUE(why.empty());
    speaker->Tone(800, 1);
  }
  EXPECT_EQ(bells_, 0);
  EXPECT_NEAR(waited_, 1 / 18.2, 0.005);  // held through the front end's wait
  EXPECT_GT(CapturedBytes(), 2 * static_cast<std::uintmax_t>(48000 / 18.2));
}

TEST_F(MakeSpeakerTest, WantedWithoutADeviceFallsBackToTheBell) {
  ::setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
  auto speaker = Make(true, nullptr);
  speaker->Tone(100, 1);
  EXPECT_EQ(bells_, 1);
  EXPECT_NEAR(waited_, 1 / 18.2, 1e-9);
}

TEST_F(MakeSpeakerTest, TheSoundCardIsMadeAtTheFirstSoundAndTheBellServesWhereItCannotBe) {
  int made = 0;
  auto none = [&made](std::function<void()>, std::function<void(double)>) -> std::unique_ptr<Speaker> {
    ++made;
    return nullptr;
  };
  auto speaker = MakeSpeaker(
      true, none, [this] { ++bells_; }, [this](double seconds) { waited_ += seconds; }, nullptr);
  EXPECT_EQ(made, 0);  // nothing of the sound card costs the start
  speaker->Beep();
  speaker->Tone(50, 5);
  EXPECT_EQ(made, 1);
  EXPECT_EQ(bells_, 2);
  EXPECT_NEAR(waited_, 0.25 + 5 / 18.2, 1e-9);
}

}  // namespace
}  // namespace travo::sound
