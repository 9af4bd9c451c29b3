#include "platform/sound/music_macro.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace travo::sound {
namespace {

// Equal-tempered pitches with A of octave 3 at 440 Hz (BASIC's octave 3 is the
// one that begins at middle C).
constexpr double kC0 = 32.703;
constexpr double kC3 = 261.626;
constexpr double kA3 = 440.0;
constexpr double kC4 = 523.251;
constexpr double kCSharp4 = 554.365;
constexpr double kEFlat4 = 622.254;
constexpr double kA4 = 880.0;
constexpr double kB6 = 3951.066;

constexpr double kQuarter = 0.5;  // seconds at the default tempo of 120

struct Expected {
  double frequency;
  double soundSeconds;
  double silentSeconds;
};

struct Case {
  const char* tune;
  std::vector<Expected> notes;
  bool wellFormed = true;
  std::size_t validLength = 0;  // checked when not well formed
};

void ExpectNotes(const Case& c, const MusicMacro& macro) {
  ASSERT_EQ(macro.notes.size(), c.notes.size()) << '"' << c.tune << '"';
  for (std::size_t i = 0; i < c.notes.size(); ++i) {
    EXPECT_NEAR(macro.notes[i].frequency, c.notes[i].frequency, 0.01) << '"' << c.tune << "\" note " << i;
    EXPECT_NEAR(macro.notes[i].soundSeconds, c.notes[i].soundSeconds, 1e-9)
        << '"' << c.tune << "\" note " << i;
    EXPECT_NEAR(macro.notes[i].silentSeconds, c.notes[i].silentSeconds, 1e-9)
        << '"' << c.tune << "\" note " << i;
  }
  EXPECT_EQ(macro.wellFormed, c.wellFormed) << '"' << c.tune << '"';
  EXPECT_EQ(macro.validLength, c.wellFormed ? std::string(c.tune).size() : c.validLength)
      << '"' << c.tune << '"';
}

// A normal note sounds 7/8 of its length and is silent for the rest.
Expected Normal(double frequency, double seconds) { return {frequency, seconds * 7 / 8, seconds / 8}; }

TEST(MusicMacroTest, NotesOctavesAndAccidentals) {
  const Case cases[] = {
      {"C", {Normal(kC4, kQuarter)}},
      {"A", {Normal(kA4, kQuarter)}},
      {"O3C O3A", {Normal(kC3, kQuarter), Normal(kA3, kQuarter)}},
      {"O0C", {Normal(kC0, kQuarter)}},
      {"O6B", {Normal(kB6, kQuarter)}},
      {"C#C+D-", {Normal(kCSharp4, kQuarter), Normal(kCSharp4, kQuarter), Normal(kCSharp4, kQuarter)}},
      {"E-D#", {Normal(kEFlat4, kQuarter), Normal(kEFlat4, kQuarter)}},
      {"O3>C<<A", {Normal(kC4, kQuarter), Normal(440.0 / 2, kQuarter)}},
      {"O6>B", {Normal(kB6, kQuarter)}},  // > stops at octave 6
      {"O0<C", {Normal(kC0, kQuarter)}},  // < stops at octave 0
      {"c d-", {Normal(kC4, kQuarter), Normal(kCSharp4, kQuarter)}},
      {"N1N46N84", {Normal(kC0, kQuarter), Normal(kA3, kQuarter), Normal(kB6, kQuarter)}},
      {"N0", {{0, kQuarter, 0}}},
  };
  for (const Case& c : cases) ExpectNotes(c, ParseMusicMacro(c.tune));
}

TEST(MusicMacroTest, LengthsDotsTempoAndPauses) {
  const Case cases[] = {
      {"L8C", {Normal(kC4, 0.25)}},
      {"L1C", {Normal(kC4, 2.0)}},
      {"L64C", {Normal(kC4, 2.0 / 64)}},
      {"C16C", {Normal(kC4, 0.125), Normal(kC4, kQuarter)}},  // a length after a note is for that note only
      {"L 16 C", {Normal(kC4, 0.125)}},
      {"C.", {Normal(kC4, 0.75)}},
      {"C..", {Normal(kC4, 0.875)}},
      {"C8.", {Normal(kC4, 0.375)}},
      {"L8.CC", {Normal(kC4, 0.375), Normal(kC4, 0.375)}},
      {"N46.", {Normal(kA3, 0.75)}},
      {"T60C", {Normal(kC4, 1.0)}},
      {"T255C", {Normal(kC4, 60.0 / 255)}},
      {"T32C", {Normal(kC4, 60.0 / 32)}},
      {"P4", {{0, kQuarter, 0}}},
      {"P8.", {{0, 0.375, 0}}},
      {"P1", {{0, 2.0, 0}}},
      {"MLC", {{kC4, kQuarter, 0}}},
      {"MSC", {{kC4, kQuarter * 3 / 4, kQuarter / 4}}},
      {"MSMNC", {Normal(kC4, kQuarter)}},
      {"MLP4", {{0, kQuarter, 0}}},
  };
  for (const Case& c : cases) ExpectNotes(c, ParseMusicMacro(c.tune));
}

TEST(MusicMacroTest, PlaysAsFarAsTheTuneIsValid) {
  const Case cases[] = {
      {"O7C", {}, false, 0},
      {"CO9C", {Normal(kC4, kQuarter)}, false, 1},
      {"T31C", {}, false, 0},
      {"T256C", {}, false, 0},
      {"L0C", {}, false, 0},
      {"L65C", {}, false, 0},
      {"C0", {}, false, 0},
      {"CC65", {Normal(kC4, kQuarter)}, false, 1},
      {"N85", {}, false, 0},
      {"N", {}, false, 0},
      {"P0", {}, false, 0},
      {"P", {}, false, 0},
      {"L", {}, false, 0},
      {"E#", {}, false, 0},
      {"B#", {}, false, 0},
      {"C-", {}, false, 0},
      {"F-", {}, false, 0},
      {"MX", {}, false, 0},
      {"CM", {Normal(kC4, kQuarter)}, false, 1},
      {"CDXEF", {Normal(kC4, kQuarter), Normal(587.330, kQuarter)}, false, 2},
      {"C;D", {Normal(kC4, kQuarter)}, false, 1},
      {"L99999999999999999999C", {}, false, 0},
      {"", {}},
      {"   ", {}},
  };
  for (const Case& c : cases) ExpectNotes(c, ParseMusicMacro(c.tune));
}

TEST(MusicMacroTest, AnyBytesAreReadWithoutFault) {
  std::string bytes;
  for (int code = 0; code < 256; ++code) bytes += static_cast<char>(code);
  const MusicMacro all = ParseMusicMacro(bytes);
  EXPECT_FALSE(all.wellFormed);
  EXPECT_EQ(all.validLength, 0u);  // the first byte, 0, is no command
  EXPECT_TRUE(all.notes.empty());
  for (std::size_t start = 0; start < bytes.size(); ++start) {
    const MusicMacro macro = ParseMusicMacro(std::string_view(bytes).substr(start));
    EXPECT_LE(macro.validLength, bytes.size() - start);
  }
}

TEST(MusicMacroTest, ModeAndSettingsCarryToTheNextTune) {
  const MusicMacro first = ParseMusicMacro("MBO2L8T60MS");
  EXPECT_TRUE(first.notes.empty());
  EXPECT_TRUE(first.state.background);
  const MusicMacro second = ParseMusicMacro("C", first.state);
  ASSERT_EQ(second.notes.size(), 1u);
  EXPECT_NEAR(second.notes[0].frequency, kC3 / 2, 0.01);
  EXPECT_NEAR(second.notes[0].soundSeconds, 0.5 * 3 / 4, 1e-9);
  EXPECT_NEAR(second.notes[0].silentSeconds, 0.5 / 4, 1e-9);
  EXPECT_TRUE(second.state.background);
  EXPECT_FALSE(ParseMusicMacro("MF", first.state).state.background);
  EXPECT_FALSE(ParseMusicMacro("C").state.background);  // BASIC starts in the foreground

  // A command that is not valid changes nothing: the settings before it stay.
  const MusicMacro broken = ParseMusicMacro("O2L8O9", MusicState{});
  EXPECT_EQ(broken.state.octave, 2);
  EXPECT_DOUBLE_EQ(broken.state.noteLength, 1.0 / 8);
}

// The tune of a perfect pass: thirteen notes of octave 4 at L50 and tempo 120,
// each 0.04 s (0.035 s sounding). An octave runs from C to B, so A and B stand
// above the C-to-G run: A B, then C D E F G rising, G F E D C falling, B A.
TEST(MusicMacroTest, ThePerfectPassTune) {
  const MusicMacro macro = ParseMusicMacro("MBL50ABCDEFGFEDCBA");
  EXPECT_TRUE(macro.wellFormed);
  EXPECT_TRUE(macro.state.background);
  const double pitches[] = {880.0,   987.767, 523.251, 587.330, 659.255, 698.456, 783.991,
                            698.456, 659.255, 587.330, 523.251, 987.767, 880.0};
  std::vector<Expected> notes;
  for (const double pitch : pitches) notes.push_back(Normal(pitch, 0.04));
  ExpectNotes({"MBL50ABCDEFGFEDCBA", notes}, macro);
}

}  // namespace
}  // namespace travo::sound
