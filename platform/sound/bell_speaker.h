#pragma once

#include <functional>
#include <string_view>

#include "platform/sound/music_macro.h"
#include "platform/speaker.h"

namespace travo::sound {

// The speaker where there is no sound: every sound is one ring of the bell it
// is given (the terminal's), and a beep or a tone still takes its time through
// `wait`, because the program's timing counts on it.
class BellSpeaker final : public Speaker {
 public:
  BellSpeaker(std::function<void()> bell, std::function<void(double seconds)> wait);

  void Beep() override;
  void Tone(int frequency, double ticks) override;
  // One ring; a tune that asks for the foreground is also waited for.
  void PlayBackground(std::string_view tune) override;
  void Silence() override {}

 private:
  std::function<void()> bell_;
  std::function<void(double)> wait_;
  MusicState music_;
};

}  // namespace travo::sound
