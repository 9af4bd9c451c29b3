#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/sound/deferred_speaker.h"
#include "platform/speaker.h"

namespace travo::sound {

// False when the user has switched sound off: "--no-sound" among the
// arguments (in any case), or TRAVO_SOUND set to off, no, 0 or false.
bool SoundWanted(const std::vector<std::string>& arguments, const char* environmentValue);

// The sound card where sound is wanted, made by `soundCard` at the first
// sound and falling back to `bell` where none can be made or no device opens;
// the bell alone otherwise. Either way a tone takes its time, through `wait`
// where there is no sound. `why` (when not null) says why there is no sound
// when that is known now, else is emptied.
std::unique_ptr<Speaker> MakeSpeaker(bool soundWanted, DeferredSpeaker::SoundCard soundCard,
                                     std::function<void()> bell, std::function<void(double seconds)> wait,
                                     std::string* why);

}  // namespace travo::sound
