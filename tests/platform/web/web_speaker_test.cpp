#include "platform/web/web_speaker.h"

#include <gtest/gtest.h>

#include <vector>

namespace travo {
namespace {

struct Played {
  double at;  // on the test's clock
  double frequency;
  double seconds;
};

// Notes as the page would schedule them, and a clock that moves only when
// the speaker waits, as the virtual machine's does.
struct Recorder final : NoteOutput {
  double now = 100;
  std::vector<Played> played;
  int stops = 0;
  void Play(double delay, double frequency, double seconds) override {
    played.push_back({now + delay, frequency, seconds});
  }
  void StopAll() override { ++stops; }
};

struct Fixture {
  Recorder output;
  std::vector<double> waits;  // deadlines waited for
  WebSpeaker speaker{output, [this] { return output.now; },
                     [this](double deadline) {
                       waits.push_back(deadline);
                       if (deadline > output.now) output.now = deadline;
                     }};
};

TEST(WebSpeakerTest, ToneSoundsOnceAndReturnsWhenItHasSounded) {
  Fixture f;
  f.speaker.Tone(100, 18.2);
  ASSERT_EQ(f.output.played.size(), 1u);
  EXPECT_DOUBLE_EQ(f.output.played[0].at, 100);
  EXPECT_DOUBLE_EQ(f.output.played[0].frequency, 100);
  EXPECT_NEAR(f.output.played[0].seconds, 1.0, 1e-9);
  ASSERT_EQ(f.waits.size(), 1u);
  EXPECT_NEAR(f.waits[0], 101.0, 1e-9);
}

TEST(WebSpeakerTest, SoundsQueueBehindATuneAsOnThePc) {
  Fixture f;
  f.speaker.PlayBackground("MBL8CDE");  // three eighth notes at 120: 0.25 s each, 7/8 of it sounding
  ASSERT_EQ(f.output.played.size(), 3u);
  EXPECT_TRUE(f.waits.empty()) << "a background tune returns at once";
  EXPECT_NEAR(f.output.played[1].at - f.output.played[0].at, 0.25, 1e-9);
  EXPECT_NEAR(f.output.played[2].at - f.output.played[0].at, 0.5, 1e-9);
  // The tone waits for the tune, then sounds its own time.
  f.speaker.Tone(50, 9.1);
  ASSERT_EQ(f.output.played.size(), 4u);
  EXPECT_NEAR(f.output.played[3].at, 100.75, 1e-9);
  ASSERT_EQ(f.waits.size(), 1u);
  EXPECT_NEAR(f.waits[0], 101.25, 1e-9);
}

TEST(WebSpeakerTest, ForegroundTuneWaitsAndRestsAndSilentTonesPlayNothing) {
  struct Case {
    const char* what;
    const char* tune;
    std::size_t notes;
    bool waits;
  };
  const Case cases[] = {
      {"foreground tune", "MFL4CP4D", 2, true},
      {"rest only, background", "MBP4", 0, false},
      {"nothing valid", "Z", 0, false},
  };
  for (const Case& c : cases) {
    Fixture f;
    f.speaker.PlayBackground(c.tune);
    EXPECT_EQ(f.output.played.size(), c.notes) << c.what;
    EXPECT_EQ(!f.waits.empty(), c.waits) << c.what;
  }
  Fixture f;
  f.speaker.Tone(20, 18.2);  // below what the PC's SOUND took: silence of the same length
  EXPECT_TRUE(f.output.played.empty());
  ASSERT_EQ(f.waits.size(), 1u);
  EXPECT_NEAR(f.waits[0], 101.0, 1e-9);
  f.speaker.Tone(440, 0);
  EXPECT_EQ(f.waits.size(), 1u) << "no ticks is nothing";
}

TEST(WebSpeakerTest, BeepIsTheBeepOfThePcAndSilenceEmptiesTheQueue) {
  Fixture f;
  f.speaker.PlayBackground("MBL1C");
  f.speaker.Silence();
  EXPECT_EQ(f.output.stops, 1);
  f.speaker.Beep();
  ASSERT_EQ(f.output.played.size(), 2u);
  EXPECT_DOUBLE_EQ(f.output.played[1].at, 100) << "the beep does not wait for the silenced tune";
  EXPECT_DOUBLE_EQ(f.output.played[1].frequency, sound::kBeepFrequency);
  EXPECT_DOUBLE_EQ(f.output.played[1].seconds, sound::kBeepSeconds);
  ASSERT_EQ(f.waits.size(), 1u);
  EXPECT_DOUBLE_EQ(f.waits[0], 100 + sound::kBeepSeconds);
}

}  // namespace
}  // namespace travo
