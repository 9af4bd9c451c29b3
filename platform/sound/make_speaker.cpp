#include "platform/sound/make_speaker.h"

#include <algorithm>
#include <string_view>
#include <utility>

#include "platform/sound/bell_speaker.h"

namespace travo::sound {

namespace {

bool SameLetters(std::string_view text, std::string_view lowerCase) {
  return std::equal(text.begin(), text.end(), lowerCase.begin(), lowerCase.end(), [](char a, char b) {
    return (a >= 'A' && a <= 'Z' ? static_cast<char>(a - 'A' + 'a') : a) == b;
  });
}

}  // namespace

bool SoundWanted(const std::vector<std::string>& arguments, const char* environmentValue) {
  for (const std::string& argument : arguments) {
    if (SameLetters(argument, "--no-sound")) return false;
  }
  if (environmentValue == nullptr) return true;
  const std::string_view value(environmentValue);
  for (const std::string_view off : {"off", "no", "0", "false"}) {
    if (SameLetters(value, off)) return false;
  }
  return true;
}

std::unique_ptr<Speaker> MakeSpeaker(bool soundWanted, DeferredSpeaker::SoundCard soundCard,
                                     std::function<void()> bell, std::function<void(double)> wait,
                                     std::string* why) {
  if (why) why->clear();
  if (!soundWanted) {
    if (why) *why = "sound switched off (--no-sound or TRAVO_SOUND=off)";
    return std::make_unique<BellSpeaker>(std::move(bell), std::move(wait));
  }
  return std::make_unique<DeferredSpeaker>(std::move(soundCard), std::move(bell), std::move(wait));
}

}  // namespace travo::sound
