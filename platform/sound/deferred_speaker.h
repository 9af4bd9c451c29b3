#pragma once

#include <functional>
#include <memory>
#include <string_view>

#include "platform/speaker.h"

namespace travo::sound {

// Makes the sound card's speaker at the first sound, so that nothing of it
// costs the program's start; where it cannot be made, the bell serves.
class DeferredSpeaker final : public Speaker {
 public:
  using SoundCard =
      std::function<std::unique_ptr<Speaker>(std::function<void()> bell, std::function<void(double)> wait)>;

  DeferredSpeaker(SoundCard soundCard, std::function<void()> bell, std::function<void(double)> wait);

  void Beep() override { Ready().Beep(); }
  void Tone(int frequency, double ticks) override { Ready().Tone(frequency, ticks); }
  void PlayBackground(std::string_view tune) override { Ready().PlayBackground(tune); }
  void Silence() override {
    if (speaker_) speaker_->Silence();
  }

 private:
  Speaker& Ready();

  SoundCard soundCard_;
  std::function<void()> bell_;
  std::function<void(double)> wait_;
  std::unique_ptr<Speaker> speaker_;
};

}  // namespace travo::sound
