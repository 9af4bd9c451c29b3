/*
 * Puts a front end, the POSIX parts and a speaker together into the Platform that the trainer runs
 * on. Sound and file calls go through presenting wrappers around `speaker_` and `files_`, and
 * Parts() hands out those wrappers.
 */
#include "app/machine.h"

#include <utility>

#include "app/sdl_module_loader.h"
#include "platform/sound/make_speaker.h"

namespace travo {

namespace {

std::unique_ptr<Speaker> LoadedSoundCard(std::function<void()> bell, std::function<void(double)> wait) {
  std::string why;
  const std::optional<SdlModule> module = LoadSdlModule(why);
  // When the module does not load, its reason is dropped and MakeSpeaker gets a null speaker.
  return module ? module->makeSpeaker(std::move(bell), std::move(wait)) : nullptr;
}

}  // namespace

Machine::Machine(FrontEnd& frontEnd, bool soundWanted, DiskFileSystem drives, const CodePage& page)
    : frontEnd_(frontEnd),
      page_(page),
      files_(std::move(drives)),
      speaker_(sound::MakeSpeaker(
          soundWanted, LoadedSoundCard, [&frontEnd] { frontEnd.Bell(); },
          [&frontEnd](double seconds) { frontEnd.WaitUntil(SystemClock::Monotonic() + seconds); }, nullptr)),
      presentingSpeaker_(frontEnd, *speaker_),
      presentingFiles_(frontEnd, files_) {
  // `files_` gets the same page that Parts() hands out.
  files_.UseCodePage(page);
}

Platform Machine::Parts() {
  return Platform{frontEnd_, frontEnd_, clock_, presentingSpeaker_, presentingFiles_, memory_, page_};
}

Machine::Machine(FrontEnd& frontEnd, bool soundWanted, const CodePage& page)
    : Machine(frontEnd, soundWanted, DiskFileSystem::FromEnvironment(), page) {}

}  // namespace travo
