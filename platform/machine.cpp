#include "platform/machine.h"

#include "platform/sound/make_speaker.h"

namespace travo {

Machine::Machine(Display& display, Keyboard& keyboard, std::function<void()> bell, bool soundWanted)
    : display_(display),
      keyboard_(keyboard),
      files_(DiskFileSystem::FromEnvironment()),
      speaker_(sound::MakeSpeaker(
          soundWanted, std::move(bell),
          [&keyboard](double seconds) { keyboard.WaitUntil(SystemClock::Monotonic() + seconds); }, nullptr)) {
}

Platform Machine::Parts() { return Platform{display_, keyboard_, clock_, *speaker_, files_, memory_}; }

}  // namespace travo
