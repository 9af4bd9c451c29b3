#include "platform/sound/bell_speaker.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

namespace travo::sound {
namespace {

struct Heard {
  int bells = 0;
  std::vector<double> waits;
};

TEST(BellSpeakerTest, EachSoundRingsOnceAndTonesTakeTheirTime) {
  struct Case {
    const char* what;
    std::function<void(Speaker&)> play;
    int bells;
    std::vector<double> waits;
  };
  const Case cases[] = {
      {"beep", [](Speaker& s) { s.Beep(); }, 1, {0.25}},
      {"two beeps",
       [](Speaker& s) {
         s.Beep();
         s.Beep();
       },
       2,
       {0.25, 0.25}},
      {"miss tones",
       [](Speaker& s) {
         s.Tone(100, 5);
         s.Tone(50, 5);
       },
       2,
       {5 / 18.2, 5 / 18.2}},
      {"silent tone", [](Speaker& s) { s.Tone(0, 9.1); }, 0, {0.5}},
      {"tone above the speaker's range", [](Speaker& s) { s.Tone(40000, 1); }, 0, {1 / 18.2}},
      {"no ticks",
       [](Speaker& s) {
         s.Tone(100, 0);
         s.Tone(100, -3);
         s.Tone(100, std::nan(""));
       },
       0,
       {}},
      {"an hour at most", [](Speaker& s) { s.Tone(100, 1e12); }, 1, {65535 / 18.2}},
      {"background tune", [](Speaker& s) { s.PlayBackground("MBL50ABCDEFGFEDCBA"); }, 1, {}},
      {"plain tune plays in the background", [](Speaker& s) { s.PlayBackground("CDE"); }, 1, {}},
      {"foreground tune", [](Speaker& s) { s.PlayBackground("MFL4CDE"); }, 1, {1.5}},
      {"foreground carries over",
       [](Speaker& s) {
         s.PlayBackground("MF");
         s.PlayBackground("L8C");
       },
       1,
       {0.25}},
      {"pauses only", [](Speaker& s) { s.PlayBackground("MFP4"); }, 0, {0.5}},
      {"garbage", [](Speaker& s) { s.PlayBackground("\x01Z9"); }, 0, {}},
      {"valid start of a broken tune", [](Speaker& s) { s.PlayBackground("MFL4CO9D"); }, 1, {0.5}},
  };
  for (const Case& c : cases) {
    Heard heard;
    BellSpeaker speaker([&] { ++heard.bells; }, [&](double seconds) { heard.waits.push_back(seconds); });
    c.play(speaker);
    EXPECT_EQ(heard.bells, c.bells) << c.what;
    ASSERT_EQ(heard.waits.size(), c.waits.size()) << c.what;
    for (std::size_t i = 0; i < c.waits.size(); ++i) EXPECT_NEAR(heard.waits[i], c.waits[i], 1e-9) << c.what;
  }
}

// A bell rung twice without a pause between is heard once, and a question
// after a beep must not come before the beep's time is over.
TEST(BellSpeakerTest, EachBellIsFollowedByItsOwnTime) {
  std::string heard;
  BellSpeaker speaker([&] { heard += "bell "; },
                      [&](double seconds) { heard += "wait " + std::to_string(seconds) + " "; });
  speaker.Beep();
  speaker.Beep();
  speaker.Tone(100, 5);
  EXPECT_EQ(heard, "bell wait 0.250000 bell wait 0.250000 bell wait 0.274725 ");
}

TEST(BellSpeakerTest, WorksWithoutCallbacks) {
  BellSpeaker speaker(nullptr, nullptr);
  speaker.Beep();
  speaker.Tone(100, 5);
  speaker.PlayBackground("MFCDE");
  speaker.Silence();
}

}  // namespace
}  // namespace travo::sound
