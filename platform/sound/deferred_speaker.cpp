#include "platform/sound/deferred_speaker.h"

#include <utility>

#include "platform/sound/bell_speaker.h"

namespace travo::sound {

DeferredSpeaker::DeferredSpeaker(SoundCard soundCard, std::function<void()> bell,
                                 std::function<void(double)> wait)
    : soundCard_(std::move(soundCard)), bell_(std::move(bell)), wait_(std::move(wait)) {}

Speaker& DeferredSpeaker::Ready() {
  if (!speaker_ && soundCard_) speaker_ = soundCard_(bell_, wait_);
  if (!speaker_) speaker_ = std::make_unique<BellSpeaker>(bell_, wait_);
  return *speaker_;
}

}  // namespace travo::sound
