#include "platform/sound/bell_speaker.h"

#include <utility>

namespace travo::sound {

BellSpeaker::BellSpeaker(std::function<void()> bell, std::function<void(double)> wait)
    : bell_(std::move(bell)), wait_(std::move(wait)) {
  music_.background = true;
}

void BellSpeaker::Beep() {
  if (bell_) bell_();
  // Two beeps in a row ring twice, and what follows a beep comes after it.
  if (wait_) wait_(kBeepSeconds);
}

void BellSpeaker::Tone(int frequency, double ticks) {
  const Note note = ToneNote(frequency, ticks);
  if (note.soundSeconds <= 0) return;
  if (note.frequency > 0 && bell_) bell_();
  if (wait_) wait_(note.soundSeconds);
}

void BellSpeaker::PlayBackground(std::string_view tune) {
  const MusicMacro macro = ParseMusicMacro(tune, music_);
  music_ = macro.state;
  bool audible = false;
  double seconds = 0;
  for (const Note& note : macro.notes) {
    audible = audible || note.frequency > 0;
    seconds += note.soundSeconds + note.silentSeconds;
  }
  if (audible && bell_) bell_();
  if (!music_.background && seconds > 0 && wait_) wait_(seconds);
}

}  // namespace travo::sound
