#pragma once

#include <string>

namespace travo::bench {

struct SoundFigures {
  std::string driver;  // SDL's audio driver the figures come from
  double openMs = 0;   // opening the device: what the first sound costs once
  int tones = 0;
  double toneSeconds = 0;  // the length asked for each
  // From Tone being called to its first sample leaving the audio callback.
  double meanFirstSampleMs = 0;
  double worstFirstSampleMs = 0;
  // Tone's length as the callback paced it (its first sample leaving to its
  // last one leaving) minus the length asked for; positive = too long.
  double meanLengthErrorMs = 0;
  double worstLengthErrorMs = 0;  // the largest either way, with its sign
  // When Tone returned, minus the length asked for.
  double meanReturnErrorMs = 0;
  // The tone's length in the samples written, minus the length asked for;
  // only with the disk driver, which keeps them (else not measured).
  bool samplesMeasured = false;
  double worstSampleLengthErrorMs = 0;
};

// Sounds `tones` tones of 2 clock ticks through the SDL speaker: on the
// machine's sound card where one opens (or on the driver SDL_AUDIODRIVER
// names), otherwise on SDL's disk driver into a temporary file. Takes about
// 0.15 s a tone.
bool MeasureSoundFigures(int tones, SoundFigures& figures, std::string& failure);

}  // namespace travo::bench
