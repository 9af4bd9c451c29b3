#pragma once

#include <cstddef>
#include <string_view>
#include <vector>

#include "platform/sound/note.h"

namespace travo::sound {

enum class Articulation { kNormal, kLegato, kStaccato };

// What a tune leaves behind for the next one, as BASIC kept it between PLAY
// statements. The defaults are BASIC's: octave 4, quarter notes, 120 quarter
// notes a minute, normal articulation, foreground.
struct MusicState {
  int octave = 4;
  double noteLength = 0.25;  // of a whole note, dots included
  int tempo = 120;           // quarter notes per minute
  Articulation articulation = Articulation::kNormal;
  bool background = false;
};

struct MusicMacro {
  std::vector<Note> notes;  // rests have frequency 0
  MusicState state;         // after the last valid command
  // Characters played: the whole text, or up to the first command that is
  // not valid (that command and everything after it are not played).
  std::size_t validLength = 0;
  bool wellFormed = true;
};

// Reads a tune in the music-macro language: notes A-G with #, + or - and an
// optional length and dots, N (0-84, 0 a rest), O (0-6), < and >, L (1-64,
// dots), T (32-255), P (1-64, dots), MF/MB, ML/MN/MS. Letters in either case;
// blanks are skipped between commands and before numbers. Never throws.
MusicMacro ParseMusicMacro(std::string_view tune, const MusicState& start = {});

// Note numbers as N counts them: 1 is C of octave 0, 84 is B of octave 6;
// middle C (261.63 Hz) begins octave 3, so A of octave 3 is 440 Hz.
double NoteFrequency(int noteNumber);

}  // namespace travo::sound
