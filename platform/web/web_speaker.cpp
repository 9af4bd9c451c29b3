#include "platform/web/web_speaker.h"

#include <algorithm>
#include <utility>

namespace travo {

WebSpeaker::WebSpeaker(NoteOutput& output, Now now, WaitUntil waitUntil)
    : output_(output), now_(std::move(now)), waitUntil_(std::move(waitUntil)) {
  music_.background = true;
}

double WebSpeaker::Queue(const sound::Note& note) {
  const double now = now_();
  const double start = std::max(now, queueEnd_);
  if (note.frequency > 0 && note.soundSeconds > 0)
    output_.Play(start - now, note.frequency, note.soundSeconds);
  queueEnd_ = start + note.soundSeconds + note.silentSeconds;
  return start + note.soundSeconds;
}

void WebSpeaker::Beep() { waitUntil_(Queue(sound::BeepNote())); }

void WebSpeaker::Tone(int frequency, double ticks) {
  const sound::Note note = sound::ToneNote(frequency, ticks);
  if (note.soundSeconds <= 0) return;
  waitUntil_(Queue(note));
}

void WebSpeaker::PlayBackground(std::string_view tune) {
  const sound::MusicMacro macro = sound::ParseMusicMacro(tune, music_);
  music_ = macro.state;
  double lastEnd = -1;
  for (const sound::Note& note : macro.notes) lastEnd = Queue(note);
  if (!music_.background && lastEnd >= 0) waitUntil_(lastEnd);
}

void WebSpeaker::Silence() {
  output_.StopAll();
  queueEnd_ = now_();
}

}  // namespace travo
