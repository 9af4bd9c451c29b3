#include "platform/sound/music_macro.h"

#include <cmath>
#include <optional>

#include "platform/ascii_case.h"

namespace travo::sound {

namespace {

constexpr int kHighestNote = 84;
constexpr int kNotesPerOctave = 12;
constexpr int kConcertA = 46;  // A of octave 3
constexpr double kConcertPitch = 440;

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Semitone of a note letter within its octave, which begins at C.
int Semitone(char letter) {
  constexpr int kFromA[] = {9, 11, 0, 2, 4, 5, 7};
  return kFromA[letter - 'A'];
}
// Only the black keys of a piano can be asked for with a sharp or a flat.
bool HasSharp(char letter) { return letter != 'B' && letter != 'E'; }
bool HasFlat(char letter) { return letter != 'C' && letter != 'F'; }

class Reader {
 public:
  explicit Reader(std::string_view text) : text_(text) {}

  bool AtEnd() {
    SkipBlanks();
    return position_ >= text_.size();
  }
  std::size_t Position() const { return position_; }
  char Next() { return position_ < text_.size() ? UpperAscii(text_[position_++]) : '\0'; }
  bool Take(char wanted) {
    if (position_ < text_.size() && text_[position_] == wanted) {
      ++position_;
      return true;
    }
    return false;
  }
  // A number in [lowest, highest]; nothing when there is none or it is out of range.
  std::optional<int> Number(int lowest, int highest) {
    SkipBlanks();
    if (position_ >= text_.size() || !IsDigit(text_[position_])) return std::nullopt;
    long value = 0;
    while (position_ < text_.size() && IsDigit(text_[position_])) {
      if (value <= highest) value = value * 10 + (text_[position_] - '0');
      ++position_;
    }
    if (value < lowest || value > highest) return std::nullopt;
    return static_cast<int>(value);
  }
  bool NextIsNumber() {
    SkipBlanks();
    return position_ < text_.size() && IsDigit(text_[position_]);
  }
  // Each dot adds half of what the previous one added, as in a score.
  double Dots() {
    double factor = 1;
    double added = 0.5;
    while (Take('.')) {
      factor += added;
      added /= 2;
    }
    return factor;
  }

 private:
  void SkipBlanks() {
    while (position_ < text_.size() && IsBlank(text_[position_])) ++position_;
  }

  std::string_view text_;
  std::size_t position_ = 0;
};

double SoundingShare(Articulation articulation) {
  switch (articulation) {
    case Articulation::kLegato: return 1.0;
    case Articulation::kStaccato: return 0.75;
    case Articulation::kNormal: break;
  }
  return 0.875;
}

class Player {
 public:
  explicit Player(const MusicState& start) : state_(start) {}

  MusicState& State() { return state_; }
  std::vector<Note>& Notes() { return notes_; }

  // `length` of a whole note.
  void PlayNote(int noteNumber, double length) {
    const double seconds = Seconds(length);
    if (noteNumber == 0) {
      Rest(length);
      return;
    }
    const double sounding = seconds * SoundingShare(state_.articulation);
    notes_.push_back({NoteFrequency(noteNumber), sounding, seconds - sounding});
  }
  void Rest(double length) { notes_.push_back({0, Seconds(length), 0}); }

 private:
  // A whole note is four quarter notes at `tempo` a minute.
  double Seconds(double length) const { return length * 4 * 60 / state_.tempo; }

  MusicState state_;
  std::vector<Note> notes_;
};

// Plays one command; false when it is not valid (nothing of it is played).
bool PlayCommand(Reader& reader, Player& player) {
  MusicState& state = player.State();
  const char command = reader.Next();
  switch (command) {
    case 'A':
    case 'B':
    case 'C':
    case 'D':
    case 'E':
    case 'F':
    case 'G': {
      int semitone = Semitone(command);
      if (reader.Take('#') || reader.Take('+')) {
        if (!HasSharp(command)) return false;
        ++semitone;
      } else if (reader.Take('-')) {
        if (!HasFlat(command)) return false;
        --semitone;
      }
      double length = state.noteLength;
      if (reader.NextIsNumber()) {
        const auto divisor = reader.Number(1, 64);
        if (!divisor) return false;
        length = 1.0 / *divisor;
      }
      length *= reader.Dots();
      player.PlayNote(state.octave * kNotesPerOctave + semitone + 1, length);
      return true;
    }
    case 'N': {
      const auto note = reader.Number(0, kHighestNote);
      if (!note) return false;
      player.PlayNote(*note, state.noteLength * reader.Dots());
      return true;
    }
    case 'P': {
      const auto divisor = reader.Number(1, 64);
      if (!divisor) return false;
      player.Rest(reader.Dots() / *divisor);
      return true;
    }
    case 'L': {
      const auto divisor = reader.Number(1, 64);
      if (!divisor) return false;
      state.noteLength = reader.Dots() / *divisor;
      return true;
    }
    case 'O': {
      const auto octave = reader.Number(0, 6);
      if (!octave) return false;
      state.octave = *octave;
      return true;
    }
    case 'T': {
      const auto tempo = reader.Number(32, 255);
      if (!tempo) return false;
      state.tempo = *tempo;
      return true;
    }
    case '>':
      if (state.octave < 6) ++state.octave;
      return true;
    case '<':
      if (state.octave > 0) --state.octave;
      return true;
    case 'M':
      switch (reader.Next()) {
        case 'F': state.background = false; return true;
        case 'B': state.background = true; return true;
        case 'N': state.articulation = Articulation::kNormal; return true;
        case 'L': state.articulation = Articulation::kLegato; return true;
        case 'S': state.articulation = Articulation::kStaccato; return true;
        default: return false;
      }
    default: return false;
  }
}

}  // namespace

double NoteFrequency(int noteNumber) {
  return kConcertPitch * std::exp2(static_cast<double>(noteNumber - kConcertA) / kNotesPerOctave);
}

MusicMacro ParseMusicMacro(std::string_view tune, const MusicState& start) {
  Reader reader(tune);
  Player player(start);
  MusicMacro result;
  while (!reader.AtEnd()) {
    const std::size_t commandStart = reader.Position();
    // A command that fails may have changed nothing yet: its state changes
    // come after all of its checks.
    if (!PlayCommand(reader, player)) {
      result.validLength = commandStart;
      result.wellFormed = false;
      break;
    }
  }
  if (result.wellFormed) result.validLength = tune.size();
  result.notes = std::move(player.Notes());
  result.state = player.State();
  return result;
}

}  // namespace travo::sound
