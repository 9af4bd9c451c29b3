#pragma once

#include <functional>
#include <string_view>

#include "platform/sound/music_macro.h"
#include "platform/sound/note.h"
#include "platform/speaker.h"

namespace travo {

// Where the page's notes sound: a square wave of `frequency` Hz for `seconds`,
// starting `delaySeconds` from now (Web Audio schedules it on its own clock).
class NoteOutput {
 public:
  virtual ~NoteOutput() = default;
  virtual void Play(double delaySeconds, double frequency, double seconds) = 0;
  // Stops what sounds and what is scheduled.
  virtual void StopAll() = 0;
};

// The speaker of the page. Its queue is kept here on the program's own
// monotonic clock, so a tone takes its time whether or not the browser lets
// the page sound (no gesture yet, sound switched off): the program's timing
// counts on it. Tones, beeps and tunes share one queue as on the PC.
class WebSpeaker final : public Speaker {
 public:
  using Now = std::function<double()>;
  // Returns at a monotonic deadline; the front end's wait, which presents the
  // screen and goes on taking keys.
  using WaitUntil = std::function<void(double deadline)>;

  WebSpeaker(NoteOutput& output, Now now, WaitUntil waitUntil);

  void Beep() override;
  void Tone(int frequency, double ticks) override;
  void PlayBackground(std::string_view tune) override;
  void Silence() override;

 private:
  // Queues the note behind what is queued; returns when its sounding part ends.
  double Queue(const sound::Note& note);

  NoteOutput& output_;
  Now now_;
  WaitUntil waitUntil_;
  sound::MusicState music_;
  double queueEnd_ = 0;
};

}  // namespace travo
