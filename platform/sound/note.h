#pragma once

namespace travo::sound {

// One thing the speaker plays: `frequency` Hz (0 = silence) for
// `soundSeconds`, then `silentSeconds` of silence before the next one starts.
// A tone or a note counts as played once its sounding part is over.
struct Note {
  double frequency = 0;
  double soundSeconds = 0;
  double silentSeconds = 0;
};

// The PC's beep, as BASIC sounded it: 800 Hz for a quarter of a second. The
// short silence after it keeps two beeps in a row apart.
inline constexpr double kBeepFrequency = 800;
inline constexpr double kBeepSeconds = 0.25;
inline constexpr double kBeepGapSeconds = 0.05;

inline constexpr Note BeepNote() { return {kBeepFrequency, kBeepSeconds, kBeepGapSeconds}; }

// A tone of `ticks` clock ticks. Frequencies outside what the PC's SOUND took
// (37 to 32767 Hz) sound as silence of the same length; ticks are bounded as
// SOUND bounded them (65535, about an hour), and no ticks (or NaN) is nothing.
Note ToneNote(int frequency, double ticks);

// True when a tone of this frequency makes a sound (and rings the bell where
// there is no sound card).
bool IsAudibleTone(int frequency);

}  // namespace travo::sound
