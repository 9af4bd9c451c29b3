#pragma once

#include "platform/display.h"
#include "platform/web/web_speaker.h"

namespace travo {

// Notes through the page's Web Audio context: an OscillatorNode of type
// "square" for each, started and stopped on the audio clock. The page keeps
// silence where the browser refuses sound or the user switched it off.
class BrowserNotes final : public NoteOutput {
 public:
  // The screen is presented before each sound starts; `display` must outlive this.
  explicit BrowserNotes(Display& display) : display_(display) {}

  void Play(double delaySeconds, double frequency, double seconds) override;
  void StopAll() override;

 private:
  Display& display_;
};

}  // namespace travo
